#pragma once

namespace Game::UI {

// The templates of the flying currency icons (assets/Data/Pools/Ui.json): "FlyingCoin" under the template id "coin"
// and "FlyingGem" under "diamond", each a small UI picture ("icon_coin", "icon_gem") that takes no touches, handed out
// as a BasicPoolObject.
class CurrencyIconPrefabs {
public:
    CurrencyIconPrefabs() = delete;

    static constexpr const char* COIN_ICON_PREFAB = "FlyingCoin";
    static constexpr const char* GEM_ICON_PREFAB = "FlyingGem";
    static constexpr float ICON_SIZE = 80; // canvas units

    // Registers both prefabs with their pool item type. Safe to call again.
    static void Register();
};

} // namespace Game::UI
