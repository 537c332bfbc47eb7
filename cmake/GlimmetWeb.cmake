# The web page: glimmet linked by Emscripten into build/web/page, next to the page's one HTML file (web/index.html):
#   index.html    the page: the canvas, touch, the browser's storage for the data folder
#   glimmet.js    Emscripten's loader, glimmet.wasm the game, glimmet.data the content and the font
# The page is static files; any web server serves it (scripts/web serves it locally).
function(glimmet_web_page target)
    # Emscripten puts its own old SDL headers on the system path ahead of the SDL2 that SDL2's package names, so the
    # front end names SDL2's folder first.
    get_target_property(sdl_includes SDL2::SDL2-static INTERFACE_INCLUDE_DIRECTORIES)
    list(FILTER sdl_includes INCLUDE REGEX "/SDL2$")
    target_include_directories(glimmet_frontend BEFORE PUBLIC ${sdl_includes})
    set(page ${PROJECT_BINARY_DIR}/page)
    set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${page})
    target_link_options(${target} PRIVATE
        -fexceptions
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=64MB
        -sENVIRONMENT=web
        -lidbfs.js
        # SDL's audio calls these library functions of Emscripten's from its own JavaScript (named in a file: a $ in
        # a flag does not survive the build tool's quoting).
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library_functions.json"
        "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
        "-sEXPORTED_FUNCTIONS=['_main','_glimmet_page_state','_glimmet_page_hidden']"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
        "SHELL:--preload-file ${GLIMMET_FONT_FILE}@/fonts/DejaVuSans.ttf")
    # The content is read when the page links, so a changed asset must link again.
    file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_assets} ${GLIMMET_FONT_FILE})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html ${page}/index.html
        COMMENT "The web page's HTML")
endfunction()
