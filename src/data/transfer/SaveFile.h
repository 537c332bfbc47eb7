#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "data/transfer/SaveFormat.h"

namespace Engine {
class Preferences;
} // namespace Engine

namespace PlayerDataSystem::Transfer {

// A save file on disk (SaveTransfer's form). Both return false with one line in error naming the file and what was
// wrong.
//
// WriteSaveFile writes the store's save to file through a temporary beside it, renamed over file once complete, so a
// failed write never leaves half a file under the name.
bool WriteSaveFile(const Engine::Preferences& store, const std::filesystem::path& file, std::string& error);
// ReadSaveFile reads and checks the whole file (SaveTransfer::ReadSave); nothing is written anywhere.
std::optional<SaveEntries> ReadSaveFile(const std::filesystem::path& file, std::string& error);

// The settings' two buttons: export the save to, and import it from, FILE_NAME in the session's data folder. An
// import replaces the whole save, so it waits for a moment between frames: the button only checks the file and asks;
// the session takes the request after the frame, stops the game (whose last writes go to the old save), replaces the
// store and starts again. The last result line is kept here, across that restart, for the settings to show.
class SaveTransferDesk {
public:
    static constexpr std::string_view FILE_NAME = "glimmet-save.json";

    // A session starts over the data folder; empty: a store without a folder, where both buttons say so. Forgets
    // any request and result of an earlier session.
    static void Open(std::filesystem::path folder);
    static std::filesystem::path File(); // empty without a folder

    // Writes the process's store to File(); the result line, also kept as Result().
    static std::string Export();
    // Reads and checks File(); a good save is kept as the request the session takes. The result line, kept too.
    static std::string RequestImport();
    static std::optional<SaveEntries> TakeRequest();

    static void SetResult(std::string line);
    static const std::string& Result();
};

} // namespace PlayerDataSystem::Transfer
