# Warnings as errors on our own code; third-party headers come in as system headers.
function(glimmet_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
