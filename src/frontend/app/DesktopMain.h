#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Frontend {

// The whole of glimmet: args are the arguments after the program name; out receives the usage, the dumps of a
// script and the bench figures, err the messages. Returns the exit status: 0 done, 1 a step failed or no window
// opened, 2 a bad argument or file. Tests call this in the process; the program's main does nothing else.
int RunDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace Frontend
