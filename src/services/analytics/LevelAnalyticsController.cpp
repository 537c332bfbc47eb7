/*
 * Keeps the working record of the level in progress up to date from gameplay events and balance
 * changes, and writes it to the player data as it changes. The constructor loads the stored record
 * and then makes eight subscriptions, which the destructor undoes one for one. Event handlers
 * mostly add one to a counter, while the balance handlers read the current value from the player
 * data. Create and Reset replace the record as a whole, and handlers running afterwards carry on
 * from the new one.
 */
#include "services/analytics/LevelAnalyticsController.h"

#include <exception>
#include <limits>
#include <utility>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/BigInt.h"
#include "data/Notification.h"
#include "data/player/IPlayerData.h"
#include "data/player/PrefKeys.h"
#include "data/records/UpgradeState.h"
#include "data/records/UpgradeTypes.h"
#include "data/stats/BaseStat.h"
#include "engine/core/Log.h"

namespace AnalyticSystem {

namespace {

using EventSystem::Handler;
namespace Events = EventSystem::Events;
using Game::Models::UpgradeTypes;
using Game::Scripts::Core::Models::PrefKeys;
using PlayerDataSystem::ChangeListener;

// Stops at 2147483647, since going one further would overflow a signed integer, which is undefined
// behaviour in C++.
void Increment(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) {
        ++counter;
    }
}

} // namespace

// Matching is exact and case-sensitive. The result refers to the UpgradeTypes constant and not to
// upgradeId, so it stays usable after the caller's id text is gone.
std::optional<std::string_view> AnalyticsUpgradeType(std::string_view upgradeId) {
    if (upgradeId == "1" || upgradeId == UpgradeTypes::MovementSpeed) {
        return UpgradeTypes::MovementSpeed;
    }
    if (upgradeId == "2" || upgradeId == UpgradeTypes::DigSpeed) {
        return UpgradeTypes::DigSpeed;
    }
    if (upgradeId == "3" || upgradeId == UpgradeTypes::Income) {
        return UpgradeTypes::Income;
    }
    return std::nullopt;
}

// The stored record is copied in before the first subscription, so a handler never works on an
// unloaded record. The handlers hold this object's address, which is why the class cannot be
// copied.
LevelAnalyticsController::LevelAnalyticsController(IPlayerData& playerData, EventSystem::EventBus& eventBus)
    : _playerData(playerData), _eventBus(eventBus), _levelAnalyticsData(playerData.LevelAnalyticsData()) {
    using C = LevelAnalyticsController;
    _eventBus.Subscribe<Events::OnStoneDestruction>(Handler(this, &C::OnStoneDestruction));
    _eventBus.Subscribe<Events::OnUpgradePanelShown>(Handler(this, &C::OnUpgradePanelShown));
    _eventBus.Subscribe<Events::OnGemCollected>(Handler(this, &C::OnGemCollected));
    _eventBus.Subscribe<Events::OnAddButtonClicked>(Handler(this, &C::OnAddButtonClicked));
    _eventBus.Subscribe<Events::OnUpgraded>(Handler(this, &C::OnUpgraded));
    _eventBus.Subscribe<Events::OnCharacterLevelUp>(Handler(this, &C::OnCharacterLevelUp));
    _playerData[PrefKeys::Coin].Changed.Subscribe(ChangeListener(this, &C::OnCoinChanged));
    _playerData[PrefKeys::Diamond].Changed.Subscribe(ChangeListener(this, &C::OnGemChanged));
}

// Each line mirrors one in the constructor. A subscription added there needs its partner here, or
// a later event would call into a destroyed object.
LevelAnalyticsController::~LevelAnalyticsController() {
    using C = LevelAnalyticsController;
    _eventBus.Unsubscribe<Events::OnStoneDestruction>(Handler(this, &C::OnStoneDestruction));
    _eventBus.Unsubscribe<Events::OnUpgradePanelShown>(Handler(this, &C::OnUpgradePanelShown));
    _eventBus.Unsubscribe<Events::OnGemCollected>(Handler(this, &C::OnGemCollected));
    _eventBus.Unsubscribe<Events::OnAddButtonClicked>(Handler(this, &C::OnAddButtonClicked));
    _eventBus.Unsubscribe<Events::OnUpgraded>(Handler(this, &C::OnUpgraded));
    _eventBus.Unsubscribe<Events::OnCharacterLevelUp>(Handler(this, &C::OnCharacterLevelUp));
    _playerData[PrefKeys::Coin].Changed.Unsubscribe(ChangeListener(this, &C::OnCoinChanged));
    _playerData[PrefKeys::Diamond].Changed.Unsubscribe(ChangeListener(this, &C::OnGemChanged));
}

// Starting from a fresh record keeps counts of the previous level out of the new one. Store comes
// last so that the level and start time are saved together. The balances in the record start at 0
// and are filled in by later change notifications.
void LevelAnalyticsController::Create(int32_t level, std::string levelStartedAt) {
    _levelAnalyticsData = ::LevelAnalyticsData{};
    _levelAnalyticsData.level = level;
    _levelAnalyticsData.levelStartedAt = std::move(levelStartedAt);
    Store();
}

void LevelAnalyticsController::Reset() {
    _levelAnalyticsData = ::LevelAnalyticsData{};
    _playerData.SetLevelAnalyticsData(::LevelAnalyticsData{});
}

void LevelAnalyticsController::OnStoneDestruction() {
    Increment(_levelAnalyticsData.brokenGlimmetsAmount);
    Store();
}

void LevelAnalyticsController::OnUpgradePanelShown() {
    Increment(_levelAnalyticsData.upgradeButtonPressCount);
    Store();
}

void LevelAnalyticsController::OnGemCollected(const Events::OnGemCollected&) {
    _levelAnalyticsData.collectedGemCount = PlayerDataSystem::SaturatingToInt32(_playerData.Diamond());
    Store();
}

void LevelAnalyticsController::OnAddButtonClicked(const Events::OnAddButtonClicked&) {
    Increment(_levelAnalyticsData.spawnCount);
    Store();
}

void LevelAnalyticsController::OnUpgraded(const Events::OnUpgraded& event) {
    // An event without an upgrade state is dropped before its id is read; nothing is counted or
    // stored.
    if (!event.UpgradeState) {
        return;
    }
    const std::optional<std::string_view> type = AnalyticsUpgradeType(event.UpgradeState->id);
    // Ids outside the three tracked upgrades, such as "0", leave the record untouched and cause no
    // write.
    if (!type) {
        return;
    }
    // AnalyticsUpgradeType returns only three names, so the last branch can only be income. A
    // fourth name added there would be counted as income until it gets a branch here.
    if (*type == UpgradeTypes::MovementSpeed) {
        Increment(_levelAnalyticsData.movementSpeedUpgradeCount);
    } else if (*type == UpgradeTypes::DigSpeed) {
        Increment(_levelAnalyticsData.diggingSpeedUpgradeCount);
    } else {
        Increment(_levelAnalyticsData.incomeUpgradeCount);
    }
    Store();
}

void LevelAnalyticsController::OnCharacterLevelUp(const Events::OnCharacterLevelUp&) {
    Increment(_levelAnalyticsData.mergeCount);
    Store();
}

// The balance listeners run inside the balance's own change notification, which stops at the first listener that
// throws: a failure here is logged and kept from the code that changed the balance.
void LevelAnalyticsController::OnCoinChanged() {
    try {
        const mpz_class coin = _playerData.Coin();
        // Keeps the highest balance seen since the record began: 50, then 80, then 30 leaves 80,
        // and only the two rises are stored. The comparison uses the full mpz_class value, and
        // narrowing happens afterwards, so a huge balance cannot wrap to a small or negative
        // number before it is compared.
        if (coin > _levelAnalyticsData.coinAmount) {
            _levelAnalyticsData.coinAmount = PlayerDataSystem::SaturatingToInt32(coin);
            Store();
        }
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("LevelAnalyticsController: could not record the coin balance: ") + error.what());
    }
}

void LevelAnalyticsController::OnGemChanged() {
    try {
        // Unlike the coin amount, this follows the balance down as well as up: 50 and then 20
        // records 20.
        _levelAnalyticsData.gemAmount = PlayerDataSystem::SaturatingToInt32(_playerData.Diamond());
        Store();
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("LevelAnalyticsController: could not record the gem balance: ") + error.what());
    }
}

// Hands over the complete record, not just the changed field. An exception from here passes out of
// the gameplay event handlers, while the two balance listeners catch and log it.
void LevelAnalyticsController::Store() {
    _playerData.SetLevelAnalyticsData(_levelAnalyticsData);
}

} // namespace AnalyticSystem
