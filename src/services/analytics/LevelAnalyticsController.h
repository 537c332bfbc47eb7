#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/records/LevelAnalyticsData.h"

namespace EventSystem {
class EventBus;
namespace Events {
struct OnGemCollected;
struct OnAddButtonClicked;
struct OnUpgraded;
struct OnCharacterLevelUp;
} // namespace Events
} // namespace EventSystem

namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}

namespace AnalyticSystem {

// The analytics name of an upgrade: the upgrade table's ids "1", "2" and "3" are movement speed, digging speed and
// income, and the names themselves ("movementSpeed", "digSpeed", "income") stand for themselves. None for any other
// id (the spawner's "0" among them).
std::optional<std::string_view> AnalyticsUpgradeType(std::string_view upgradeId);

// The counters of the level in progress for the level summary event. Listens to the gameplay events and to the coin
// and gem balances, keeps the level's LevelAnalyticsData record, and stores it in the player data after every change,
// so the counts survive a restart in the middle of a level. The level controller opens a record (Create) when a level
// starts for the first time and empties it (Reset) once the level summary is sent.
//
// Counters saturate at the 32-bit limit; the balances are recorded as 32-bit values that saturate too, so a balance
// beyond the 32-bit range records the limit and never disturbs the balance change that was heard.
// Made once by the game scene's installer; main thread only.
class LevelAnalyticsController {
public:
    using IPlayerData = Game::Scripts::Core::Interfaces::IPlayerData;

    // Takes the record stored in playerData and subscribes at once. Both must outlive the controller, which
    // unsubscribes when it goes.
    LevelAnalyticsController(IPlayerData& playerData, EventSystem::EventBus& eventBus);
    ~LevelAnalyticsController();
    LevelAnalyticsController(const LevelAnalyticsController&) = delete;
    LevelAnalyticsController& operator=(const LevelAnalyticsController&) = delete;

    // A new record for level, started at levelStartedAt ("yyyy-MM-dd HH:mm:ss"), all counts 0; stored.
    void Create(int32_t level, std::string levelStartedAt);
    // An empty record; stored.
    void Reset();

    const ::LevelAnalyticsData& Data() const { return _levelAnalyticsData; } // the working record

private:
    void OnStoneDestruction();
    void OnUpgradePanelShown();
    void OnGemCollected(const EventSystem::Events::OnGemCollected& event);
    void OnAddButtonClicked(const EventSystem::Events::OnAddButtonClicked& event);
    void OnUpgraded(const EventSystem::Events::OnUpgraded& event);
    void OnCharacterLevelUp(const EventSystem::Events::OnCharacterLevelUp& event);
    void OnCoinChanged();
    void OnGemChanged();
    void Store();

    IPlayerData& _playerData;
    EventSystem::EventBus& _eventBus;
    ::LevelAnalyticsData _levelAnalyticsData;
};

} // namespace AnalyticSystem
