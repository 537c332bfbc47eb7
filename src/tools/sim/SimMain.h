#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/Script.h"

namespace Game::Sim {

class SimGame;

// The whole of glimmet-sim: args are the arguments after the program name, out receives the dumps and the summary,
// err the messages. Returns the exit status: 0 done, 1 a step failed, 2 a bad argument or file. Tests call this in
// the process, the program's main does nothing else.
int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A script file's steps; none after one message on err, starting with program ("glimmet-sim: "), naming the file
// and what is wrong.
std::optional<std::vector<Step>> LoadScript(const std::filesystem::path& file, std::ostream& err,
                                            std::string_view program);

// Starts game and runs the steps in order, the dumps going to out; a failure is one message on err, starting with
// program. Returns the exit status: 0 done, 1 a step failed (or the game scene did not start), 2 a folder or file
// the session cannot use. The game is left running where the steps left it.
int PlayScript(SimGame& game, const std::vector<Step>& steps, std::ostream& out, std::ostream& err,
               std::string_view program);

// Every key of the store in folder, with its value, as one JSON object in key order: integers and floats as numbers,
// strings as strings. 2 with a message on err when there is no readable store there.
int DumpPreferences(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

// The whole save of the store in folder written to file (PlayerDataSystem::Transfer::SaveTransfer's form), and the
// save in file put in place of the store's whole contents. Both print one line on out when done and return 0, or
// print one message on err and return 2: no readable store to export, a file that cannot be written, a save file
// that is not one this game takes (the store is then not even opened), a store that cannot be written.
int ExportSave(const std::filesystem::path& folder, const std::filesystem::path& file, std::ostream& out,
               std::ostream& err);
int ImportSave(const std::filesystem::path& folder, const std::filesystem::path& file, std::ostream& out,
               std::ostream& err);

} // namespace Game::Sim
