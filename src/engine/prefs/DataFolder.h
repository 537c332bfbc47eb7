#pragma once

#include <filesystem>
#include <string_view>

namespace Engine {

// The folder the game keeps its files in unless told otherwise: $XDG_DATA_HOME/glimmet, or ~/.local/share/glimmet
// when XDG_DATA_HOME is unset, empty or relative (relative values are ignored, as the XDG base directory rules say).
// Throws PreferencesError when there is no home folder to fall back on.
std::filesystem::path DefaultDataFolder();

// The same rule over given values, an empty view standing for an unset variable.
std::filesystem::path DataFolderFor(std::string_view xdgDataHome, std::string_view home);

// Creates folder, with its parents, when it is missing. Throws PreferencesError naming the folder and the reason when
// it cannot be made or is not a folder.
void EnsureDataFolder(const std::filesystem::path& folder);

} // namespace Engine
