/*
 * Moves a save between the preferences and a file, and keeps the desk state that the screen and
 * the importer share. An export runs at once and writes the file. An import is only read and
 * parsed here; the entries then wait in the desk until TakeRequest hands them over, and SetResult
 * can replace the line shown. Open has to name the folder first, since without one both directions
 * fail with a message.
 */
#include "data/transfer/SaveFile.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "data/transfer/SaveTransfer.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace PlayerDataSystem::Transfer {

namespace {

struct DeskState {
    std::filesystem::path Folder;
    std::optional<SaveEntries> Request;
    std::string Result;
};

// One state for the whole process, built on first use; the static desk methods all work on it.
DeskState& Desk() {
    static DeskState state;
    return state;
}

// The line for the screen: the file by its name, the folder being known (the log has the whole path).
std::string OnScreen(std::string line, const std::filesystem::path& file) {
    const std::string path = file.string();
    // The search resumes after the inserted name, so a name containing the path cannot be matched
    // again. The path must not be empty, as an empty one matches everywhere and the loop would not
    // end; both callers return earlier in that case.
    for (size_t at = line.find(path); at != std::string::npos; at = line.find(path, at)) {
        line.replace(at, path.size(), SaveTransferDesk::FILE_NAME);
        at += SaveTransferDesk::FILE_NAME.size();
    }
    return line;
}

} // namespace

bool WriteSaveFile(const Engine::Preferences& store, const std::filesystem::path& file, std::string& error) {
    std::string text;
    try {
        text = SaveTransfer::ExportText(store);
    } catch (const std::exception& failure) { // a store that cannot list its keys, a version that is not one
        error = "cannot export the save: " + std::string(failure.what());
        return false;
    }
    // The text goes to a neighbouring ".part" file first, so a failed write leaves an earlier save
    // under the final name intact.
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffered text, so a late error such as a full disk shows in the
        // stream state tested next.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "cannot write " + file.string();
            return false;
        }
    }
    std::error_code renameError;
    // Replaces an existing file of that name; being in the same folder, the temporary needs no
    // copy across file systems.
    std::filesystem::rename(temporary, file, renameError);
    if (renameError) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        error = "cannot write " + file.string() + ": " + renameError.message();
        return false;
    }
    return true;
}

std::optional<SaveEntries> ReadSaveFile(const std::filesystem::path& file, std::string& error) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
        error = "no save file at " + file.string();
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit on buffer, not on in, so it passes this test and is left to
    // ReadSave to judge.
    if (!in || in.bad()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::string reason;
    std::optional<SaveEntries> entries = SaveTransfer::ReadSave(buffer.str(), reason);
    if (!entries) {
        error = file.string() + ": " + reason;
    }
    return entries;
}

void SaveTransferDesk::Open(std::filesystem::path folder) {
    // Opening again also drops a waiting import and the last result line.
    Desk() = DeskState{std::move(folder), std::nullopt, std::string()};
}

std::filesystem::path SaveTransferDesk::File() {
    return Desk().Folder.empty() ? std::filesystem::path() : Desk().Folder / FILE_NAME;
}

std::string SaveTransferDesk::Export() {
    const std::filesystem::path file = File();
    if (file.empty()) {
        SetResult("Export failed: this game has no data folder");
        return Result();
    }
    std::string error;
    if (!WriteSaveFile(Engine::Preferences::Current(), file, error)) {
        Engine::Log::Error("Save export: " + error);
        SetResult("Export failed: " + OnScreen(error, file));
        return Result();
    }
    Engine::Log::Info("Save export: wrote " + file.string());
    SetResult("Save exported to " + std::string(FILE_NAME));
    return Result();
}

std::string SaveTransferDesk::RequestImport() {
    const std::filesystem::path file = File();
    if (file.empty()) {
        SetResult("Import failed: this game has no data folder");
        return Result();
    }
    std::string error;
    std::optional<SaveEntries> entries = ReadSaveFile(file, error);
    if (!entries) {
        Engine::Log::Error("Save import refused, the save is unchanged: " + error);
        SetResult("Import failed: " + OnScreen(error, file));
        return Result();
    }
    // Replaces a request nobody has taken yet; a failed read returns above and leaves such a
    // request waiting.
    Desk().Request = std::move(entries);
    SetResult("Importing " + std::string(FILE_NAME) + "...");
    return Result();
}

std::optional<SaveEntries> SaveTransferDesk::TakeRequest() {
    std::optional<SaveEntries> request = std::move(Desk().Request);
    // A moved-from optional still counts as holding a value, so without the reset the next call
    // would return a hollow request.
    Desk().Request.reset();
    return request;
}

void SaveTransferDesk::SetResult(std::string line) {
    Desk().Result = std::move(line);
}

const std::string& SaveTransferDesk::Result() {
    return Desk().Result;
}

} // namespace PlayerDataSystem::Transfer
