#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/upgrades/UpgradeData.h"
#include "util/json/JsonFields.h"

namespace Game::Models {

// The upgrade table asset (Data/Tables/UpgradeData.json), entries in editor order. The ids are "0" the spawner,
// "1" movement speed, "2" digging speed and "3" income. Registered in the dependency container by the game scene's
// installer, which owns it for the life of the process.
class UpgradeDataContainer {
public:
    static constexpr std::string_view ASSET_PATH = "Data/Tables/UpgradeData.json";
    // The ids the game looks up, with what each upgrade does.
    static constexpr std::pair<std::string_view, std::string_view> REQUIRED_UPGRADES[] = {
        {"0", "the spawner"}, {"1", "movement speed"}, {"2", "digging speed"}, {"3", "income"}};

    UpgradeDataContainer() = default;
    explicit UpgradeDataContainer(std::vector<UpgradeData> entries) : _upgradeDataDictionary(std::move(entries)) {}

    const std::vector<UpgradeData>& UpgradeDataDictionary() const { return _upgradeDataDictionary; }
    // The first entry with the id, or none; valid while the container lives unchanged.
    const UpgradeData* GetUpgradeData(std::string_view id) const;

    // Why the asset cannot be used, or none: a table without entries; an entry whose id an earlier entry has (it
    // could never be looked up), whose maxLevel is neither -1 (no maximum) nor 1 or more, without prices (the
    // spawner's base price is its first price) or with a negative price (a purchase would pay the player); a table
    // without one of the REQUIRED_UPGRADES. Entries are named by their place and id, "_upgradeDataDictionary[2]
    // (id "2") has maxLevel 0; it must be 1 or more, or -1 for no maximum".
    std::optional<std::string> FindFault() const;

    // Registers the asset's loader with Resources (replacing any); Load does it too.
    static void RegisterLoader();
    // The table from an asset path under the Resources root; none when the file is missing, does not parse or has
    // a fault, which Resources reports once with the file's path and the reason.
    static std::optional<UpgradeDataContainer> Load(std::string_view path = ASSET_PATH);

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("_upgradeDataDictionary", &UpgradeDataContainer::_upgradeDataDictionary)};
    }

private:
    std::vector<UpgradeData> _upgradeDataDictionary;
};

} // namespace Game::Models
