#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Game::Sim {

// An asset folder that is the shipped one with its tables or its level assets swapped for other folders, so a
// changed copy can be played without touching the shipped files: a temporary folder of links to everything in the
// base folder, with Data/Tables or Data/Levels linking to the given folders instead. Removed (the links only) when
// the overlay is destroyed.
class AssetOverlay {
public:
    // Throws std::runtime_error naming the folder when the base or a replacement is not a folder, or the overlay
    // cannot be made.
    AssetOverlay(const std::filesystem::path& base, const std::optional<std::filesystem::path>& tables,
                 const std::optional<std::filesystem::path>& levels);
    ~AssetOverlay();
    AssetOverlay(const AssetOverlay&) = delete;
    AssetOverlay& operator=(const AssetOverlay&) = delete;

    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

} // namespace Game::Sim
