#pragma once

#include <cstdint>
#include <string_view>

namespace EventSystem {
class EventBus;
namespace Events {
struct OnLevelCompleted;
struct OnPrepareLevel;
} // namespace Events
} // namespace EventSystem

namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
} // namespace Game::Scripts::Core::Interfaces

namespace Game::Models {
class UpgradeDataContainer;
} // namespace Game::Models

namespace Game::Controllers {

class IGrid;
class UpgradeController;

// The purchase of a new character, as the spawner button makes it: the price from the purchases made since the level
// began, the coin payment through the upgrade controller, then OnAddButtonClicked (the character spawner puts a
// level-1 character on the first free slot), OnSaveLevelState (the paid coin is stored at once, so the character is
// stored with it) and the spawned analytics event. Completing a level starts the price
// over. The button draws itself around this: its label is Price(), its clickable state CanBuy(), its press Buy().
//
// Made and registered by the game scene's installer; the services it links to outlive it.
class CharacterPurchase {
public:
    static constexpr std::string_view SPAWNER_UPGRADE_ID = "0"; // the upgrade table entry purchases are made under

    CharacterPurchase(Scripts::Core::Interfaces::IPlayerData& playerData, EventSystem::EventBus& eventBus,
                      UpgradeController& upgradeController, const Models::UpgradeDataContainer& upgradeDataContainer,
                      IGrid& grid);
    ~CharacterPurchase();
    CharacterPurchase(const CharacterPurchase&) = delete;
    CharacterPurchase& operator=(const CharacterPurchase&) = delete;

    // The coin price of the next character.
    int64_t Price() const;
    // The level is being played (not between its end and the next level), the grid has a free ordinary slot and the
    // coin covers the price.
    bool CanBuy() const;
    // Buys one character when CanBuy; false, with nothing paid or fired, when not.
    bool Buy();

private:
    void OnLevelCompleted(const EventSystem::Events::OnLevelCompleted& event);
    void OnPrepareLevel(const EventSystem::Events::OnPrepareLevel& event);

    Scripts::Core::Interfaces::IPlayerData& _playerData;
    EventSystem::EventBus& _eventBus;
    UpgradeController& _upgradeController;
    const Models::UpgradeDataContainer& _upgradeDataContainer;
    IGrid& _grid;
    bool _levelEnded = false; // from the end stone's fall until the next level is prepared
};

} // namespace Game::Controllers
