/*
 * Builds the swapped asset folder in three layers: links to the base folder's top-level entries, a
 * real Data folder filled with links to the base's Data entries, and links to the replacement
 * folders under the names left out of Data. Each step throws on failure, and the object owns the
 * temporary folder from construction until its destructor removes it.
 */
#include "tools/sim/AssetOverlay.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Game::Sim {

namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& folder, const std::string& what) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw std::runtime_error(what + ": folder not found: " + folder.string());
    }
    // Absolute, because a relative link target would be resolved from the folder the link stands
    // in, not from the working directory.
    return fs::absolute(folder, error);
}

void Link(const fs::path& target, const fs::path& link) {
    std::error_code error;
    fs::create_directory_symlink(target, link, error);
    if (error) {
        fs::create_symlink(target, link, error);
    }
    if (error) {
        throw std::runtime_error("cannot link " + link.string() + " to " + target.string() + ": " + error.message());
    }
}

// Links every entry of from into to but the ones named skipA and skipB.
void LinkEntries(const fs::path& from, const fs::path& to, const std::string& skipA, const std::string& skipB) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const std::string name = entry.path().filename().string();
        if (name != skipA && name != skipB) {
            Link(entry.path(), to / name);
        }
    }
    if (error) {
        throw std::runtime_error("cannot list " + from.string() + ": " + error.message());
    }
}

} // namespace

AssetOverlay::AssetOverlay(const fs::path& base, const std::optional<fs::path>& tables,
                           const std::optional<fs::path>& levels) {
    // All the folders are checked before the temporary one is made, so a wrong path leaves nothing
    // to remove.
    const fs::path root = FolderOf(base, "--assets");
    const std::optional<fs::path> tablesFolder = tables ? std::optional(FolderOf(*tables, "--tables")) : std::nullopt;
    const std::optional<fs::path> levelsFolder = levels ? std::optional(FolderOf(*levels, "--levels")) : std::nullopt;
    std::error_code error;
    // mkdtemp writes the final name over the X characters, so the string must be modifiable and
    // holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path(error) / "glimmet-sim-assets-XXXXXX").string();
    if (error || !mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary assets folder");
    }
    _root = pattern;
    // The destructor does not run for an object whose constructor throws, so a half-built folder
    // is removed here.
    try {
        // Data is made as a real folder: were it a link, the entries added to it below would land
        // in the base folder.
        LinkEntries(root, _root, "Data", "");
        fs::create_directory(_root / "Data");
        if (fs::is_directory(root / "Data", error)) {
            LinkEntries(root / "Data", _root / "Data", tablesFolder ? "Tables" : "", levelsFolder ? "Levels" : "");
        }
        if (tablesFolder) {
            Link(*tablesFolder, _root / "Data" / "Tables");
        }
        if (levelsFolder) {
            Link(*levelsFolder, _root / "Data" / "Levels");
        }
    } catch (...) {
        fs::remove_all(_root, error);
        throw;
    }
}

AssetOverlay::~AssetOverlay() {
    std::error_code error;
    fs::remove_all(_root, error); // the links, not what they point to
}

} // namespace Game::Sim
