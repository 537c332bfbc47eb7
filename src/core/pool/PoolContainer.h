#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PoolSystem {

// One entry of a pool container: a pool keyed by TemplateId, building instances of the prefab named Template.
struct PoolData {
    std::string TemplateId;
    std::string Template; // prefab name; its item type comes from PoolTemplates
    bool operator==(const PoolData&) const = default;
};

// A pool container asset: the pools of one part of the game, as JSON under assets/Data/Pools:
//     { "PoolDataList": [ { "TemplateId": "miner", "Template": "Miner" }, ... ] }
// Pools start empty and grow on demand, so an entry needs no sizes. A missing list is an empty one.
struct PoolContainer {
    static constexpr std::string_view FOLDER = "Data/Pools";

    std::vector<PoolData> PoolDataList;

    // None, with error naming what is wrong ("PoolDataList[2].TemplateId: expected non-empty text"), when text is not
    // a pool container.
    static std::optional<PoolContainer> FromJson(std::string_view text, std::string& error);
    // Makes FromJson the Resources loader of .json pool containers.
    static void RegisterLoader();
    // Every container of the folder, in file name order (registering the loader when there is none); files that do
    // not parse are reported with their path and skipped.
    static std::vector<PoolContainer> LoadAll(std::string_view folder = FOLDER);

    bool operator==(const PoolContainer&) const = default;
};

} // namespace PoolSystem
