#pragma once

#include <gmpxx.h>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "ui/game/UpgradeButton.h"

namespace Game::Controllers {
class CharacterPurchase;
} // namespace Game::Controllers

namespace Game::UI {

class ButtonClickAnimation;

// The button that buys a new character with coin. Its price follows the characters bought since the level began
// (SpawnerCount): the first is free, then the spawner upgrade's first price × 1.27ⁿ, a flat 8000 from the 29th on
// (Controllers::SpawnerPriceFor); it is shown in the compact format, with no "MAX" and no level fill. It is
// clickable while the grid has a free slot and the coin covers the price.
//
// A press is the game's one character purchase (Controllers::CharacterPurchase, from the dependency container): it
// pays through the upgrade controller, asks the character spawner for the new character and stores both at once.
// The button only follows: every OnUpgraded of the spawner entry refreshes its price, whoever bought. Completing a
// level starts the count over (the purchase resets it; the button shows the first price again).
class SpawnerButton final : public UpgradeButton {
public:
    static constexpr float INCREASE_MULTIPLIER = 1.27f;
    static constexpr std::string_view NO_PURCHASE = "SpawnerButton: no character purchase is registered";

    explicit SpawnerButton(std::string id = std::string(SPAWNER_UPGRADE_ID), ButtonClickAnimation* animation = nullptr);

    // The coin price of the next character.
    mpz_class GetCost();
    float IncreaseMultiplier() const { return increaseMultiplier; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnCoinChanged() override;
    void OnDiamondChanged() override {}
    void OnUpgradeHappened(const EventSystem::Events::OnUpgraded& obj) override;
    void UpdateUi(const Models::UpgradeState& upgradeState) override;
    void OnButtonClicked() override;

private:
    Controllers::CharacterPurchase* Purchase() const; // the game's purchase, when registered
    void GridCheck();
    void OnSaveLevelState(const EventSystem::Events::OnSaveLevelState& e);
    void OnLevelCompleted(const EventSystem::Events::OnLevelCompleted& e);

    Engine::Handle<ButtonClickAnimation> animation;
    float increaseMultiplier = 1;
    bool _listeningToSaves = false;
    bool _listeningToCompletion = false;
};

} // namespace Game::UI
