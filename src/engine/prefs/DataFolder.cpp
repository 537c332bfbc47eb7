/*
 * Works out which folder the game's files go in and makes sure it exists. DefaultDataFolder
 * gathers the process's own values and passes them to DataFolderFor, which reads neither the
 * environment nor the disk, so the rule can be run on any values. Neither creates anything; that
 * waits for EnsureDataFolder.
 */
#include "engine/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace Engine {

namespace {

constexpr std::string_view APPLICATION_FOLDER = "glimmet";

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// The account's home folder from the password database, for processes started without HOME.
std::string AccountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An account without an entry gives a return of 0 with found left null, so both are checked.
    // pw_dir points into buffer, and returning it as a string copies it before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) {
        return {};
    }
    return found->pw_dir;
}

} // namespace

std::filesystem::path DataFolderFor(std::string_view xdgDataHome, std::string_view home) {
    const std::filesystem::path xdg(xdgDataHome);
    if (!xdgDataHome.empty() && xdg.is_absolute()) {
        return xdg / APPLICATION_FOLDER;
    }
    if (home.empty()) {
        throw PreferencesError("Cannot find a data folder: neither XDG_DATA_HOME nor HOME is set; pass a folder");
    }
    return std::filesystem::path(home) / ".local" / "share" / APPLICATION_FOLDER;
}

std::filesystem::path DefaultDataFolder() {
    std::string home(Environment("HOME"));
    if (home.empty()) {
        home = AccountHome();
    }
    return DataFolderFor(Environment("XDG_DATA_HOME"), home);
}

void EnsureDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Catches a path that exists but is no folder, even when create_directories gave no error. The
    // last !error keeps a reason set by is_directory itself.
    if (!error && !std::filesystem::is_directory(folder, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        throw PreferencesError("Cannot create the data folder \"" + folder.string() + "\": " + error.message());
    }
}

} // namespace Engine
