#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "levels/data/BaseLevelData.h"
#include "levels/data/ObjectInstanceData.h"
#include "util/json/JsonFields.h"

namespace LevelSystem {

// The resource folder of the level assets ("Data/Levels" is assets/Data/Levels).
inline constexpr std::string_view LevelsResourcesPath = "Data/Levels";

// A level asset: the objects the level places, in the order they are loaded (and numbered, kind by kind).
struct LevelData : BaseLevelData {
    std::vector<ObjectInstanceData> ObjectInstanceDataList;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("id", &LevelData::id),
                          Field("ObjectInstanceDataList", &LevelData::ObjectInstanceDataList)};
    }
    bool operator==(const LevelData&) const = default;

    // None, with error naming what is wrong ("ObjectInstanceDataList[3].uniqueId: expected a string"), when text is
    // not a level asset. A level needs a non-empty id, the name the level order knows it by.
    static std::optional<LevelData> FromJson(std::string_view text, std::string& error);
    // Makes FromJson the Resources loader of .json level assets.
    static void RegisterLoader();
    // Every level asset of the folder in file name order ("10.json" before "2.json"), registering the loader when
    // there is none; files that do not parse are reported with their path and skipped.
    static std::vector<LevelData> LoadAll(std::string_view folder = LevelsResourcesPath);
};

} // namespace LevelSystem
