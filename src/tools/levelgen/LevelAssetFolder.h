#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/LevelGenerator.h"

namespace Tools::LevelGen {

// The folder of committed level assets, one "<id>.json" per level.
class LevelAssetFolder {
public:
    // Writes every asset, creating the folder if needed. None on success, else the reason, naming the file.
    static std::optional<std::string> Write(const std::filesystem::path& folder, const std::vector<LevelAsset>& assets);

    // Compares the folder with the assets byte for byte. None when they match; else the first difference, in asset
    // order: "3.json: differs from the generated text at line 12", "3.json: missing"; then, in name order, a ".json"
    // file no asset accounts for: "15.json: not generated from the description".
    static std::optional<std::string> FindFirstDifference(const std::filesystem::path& folder,
                                                          const std::vector<LevelAsset>& assets);

    // ".json" files of the folder that no asset accounts for, in name order (left over from a removed level).
    static std::vector<std::string> ExtraFiles(const std::filesystem::path& folder,
                                               const std::vector<LevelAsset>& assets);

    static std::string FileName(const LevelAsset& asset) { return asset.Id + ".json"; }
};

} // namespace Tools::LevelGen
