#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Game::Sim {

// The whole of glimmet-sim: args are the arguments after the program name, out receives the dumps and the summary,
// err the messages. Returns the exit status: 0 done, 1 a step failed, 2 a bad argument or file. Tests call this in
// the process, the program's main does nothing else.
int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Every key of the store in folder, with its value, as one JSON object in key order: integers and floats as numbers,
// strings as strings. 2 with a message on err when there is no readable store there.
int DumpPreferences(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

} // namespace Game::Sim
