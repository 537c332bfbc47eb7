/*
 * Supplies the debug panel's own actions and values and applies them to the player data, the
 * remote data and the preference store. AddOptionsTo puts in the Core, Level and Economy options,
 * whose callbacks call back into this object, while CopyDataFrom puts in the Remote ones, which
 * work straight on the remote data object. Initialize has to run before Load and the four balance
 * actions do anything, because Ready turns them away until the player data and the event bus are
 * set. Load pushes the chosen level into the player data and then announces it over the event bus.
 * ResetPrefs needs no services: it works on the process's current preference store and ends in a
 * quit.
 */
#include "ui/debug/DebugOptions.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "app/IntroSceneInstaller.h"
#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/IPlayerData.h"
#include "data/records/AreaBuffStateContainer.h"
#include "data/records/BreakableStateContainer.h"
#include "data/records/GridStateContainer.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "services/analytics/LevelAnalyticsController.h"
#include "services/remote/IEditableRemoteData.h"
#include "services/remote/IRemoteData.h"
#include "ui/debug/StoreCopy.h"

namespace Game::UI::Debug {

namespace {

using Scripts::Core::Interfaces::IEditableRemoteData;
using Scripts::Core::Interfaces::IPlayerData;
using Scripts::Core::Interfaces::IRemoteData;

constexpr const char* CORE = "Core";
constexpr const char* LEVEL = "Level";
constexpr const char* ECONOMY = "Economy";
constexpr const char* REMOTE = "Remote";
// The panel's own options use priority 0, so the Remote category sorts behind Core, Level and
// Economy, even if Initialize were to run before those are added.
constexpr int REMOTE_PRIORITY = 1;

// A double holds 2147483647 exactly, so clamping to this bound never yields a number too large for
// int32_t.
constexpr double INT_MAX_VALUE = std::numeric_limits<int32_t>::max();
constexpr DebugRange LEVEL_RANGE{DebugOptions::MIN_LEVEL, DebugOptions::MAX_LEVEL};
constexpr DebugRange AMOUNT_RANGE{0, INT_MAX_VALUE};
constexpr DebugRange LEVEL_NUMBER_RANGE{1, INT_MAX_VALUE}; // remote values that name a level
constexpr DebugRange SECONDS_RANGE{0, INT_MAX_VALUE};

// Where the process's store is kept on disk; none for a store in memory only.
Engine::SqlitePreferences* StoreWithFile() {
    // The pointer form of dynamic_cast gives null for another kind of store instead of throwing.
    // After a reset the current store is the scratch one, so this returns null from then on.
    auto* store = dynamic_cast<Engine::SqlitePreferences*>(&Engine::Preferences::Current());
    return store && store->IsPersistent() ? store : nullptr;
}

// What the game writes between a reset and the quit (the play time, say) lands here and dies with the process, so
// the store on disk stays empty for the next start. One for the process; emptied at each reset.
Engine::InMemoryPreferences& ScratchStore() {
    // A function-local static is built at the first reset and lives until the process ends, so the
    // pointer given to SetCurrent stays valid after the DebugOptions object is gone.
    static Engine::InMemoryPreferences scratch;
    return scratch;
}

} // namespace

// Keeps plain pointers to the three services and owns none of them. Calling it again points the
// Remote options at the new object, since the list replaces an option added under a name it
// already has.
void DebugOptions::Initialize(IPlayerData& playerData, IRemoteData& remoteData, EventSystem::EventBus& eventBus) {
    _playerData = &playerData;
    _remoteData = &remoteData;
    _eventBus = &eventBus;
    CopyDataFrom(remoteData);
    DependencyInjection::DependencyContainer& container = DependencyInjection::DependencyContainer::Instance();
    const std::string allLevels(Installers::IntroSceneInstaller::ALL_LEVEL_DATA_LIST);
    // The registration is checked first, so a missing list is no error: _allLevelDataList then
    // stays as it was, empty on the first call.
    if (container.IsRegistered<App::LevelDataList>(allLevels)) {
        _allLevelDataList = *container.Resolve<App::LevelDataList>(allLevels);
    }
    // Assigned directly, not through SetCurrentLevel, so PropertyChanged is not raised. No range
    // is applied either: a player at level 130 is shown as 130 until the value is set or stepped
    // through the list, which clamps it to 100.
    _currentLevel = playerData.Level();
}

void DebugOptions::CopyDataFrom(IRemoteData& other) {
    IRemoteData* source = &other;
    // Null when the remote data takes no writes. Each write function below then stays empty, which
    // is how an option is marked as read-only.
    IEditableRemoteData* editable = dynamic_cast<IEditableRemoteData*>(&other);
    // Each getter reads the object at the moment of use; a setter only where the object takes writes.
    const auto addBool = [&](const char* name, bool (IRemoteData::*get)() const,
                             void (IEditableRemoteData::*set)(bool)) {
        // The stored callbacks capture the object pointers and member pointers by value, so they
        // hold no reference to this call's locals. They do hold the raw object pointer, so the
        // remote data must outlive the options.
        std::function<void(bool)> write;
        if (editable) {
            write = [editable, set](bool value) { (editable->*set)(value); };
        }
        _host->Add(DebugOption::Bool(
            name, REMOTE, REMOTE_PRIORITY, [source, get] { return (source->*get)(); }, std::move(write)));
    };
    const auto addInt = [&](const char* name, int32_t (IRemoteData::*get)() const,
                            void (IEditableRemoteData::*set)(int32_t), DebugRange range) {
        std::function<void(int32_t)> write;
        if (editable) {
            write = [editable, set](int32_t value) { (editable->*set)(value); };
        }
        _host->Add(DebugOption::Int(
            name, REMOTE, REMOTE_PRIORITY, [source, get] { return (source->*get)(); }, std::move(write), range));
    };

    addBool("IsDebug", &IRemoteData::IsDebug, &IEditableRemoteData::SetIsDebug);
    addInt("FirstInterstitialShowLevel", &IRemoteData::FirstInterstitialShowLevel,
           &IEditableRemoteData::SetFirstInterstitialShowLevel, LEVEL_NUMBER_RANGE);
    {
        std::function<void(std::string)> write;
        if (editable) {
            write = [editable](std::string value) { editable->SetLevelOrderByID(std::move(value)); };
        }
        _host->Add(DebugOption::String(
            "LevelOrderByID", REMOTE, REMOTE_PRIORITY, [source] { return source->LevelOrderByID(); },
            std::move(write)));
    }
    addInt("LoopStartLevel", &IRemoteData::LoopStartLevel, &IEditableRemoteData::SetLoopStartLevel, LEVEL_NUMBER_RANGE);
    {
        std::function<void(float)> write;
        if (editable) {
            write = [editable](float value) { editable->SetTestFloat(value); };
        }
        // No range is given, so nothing clamps this value; a press of + takes 1.0 to 1.5, and
        // repeated presses of - go below zero.
        _host->Add(DebugOption::Float(
            "TestFloat", REMOTE, REMOTE_PRIORITY, [source] { return source->TestFloat(); }, std::move(write),
            std::nullopt, 0.5));
    }
    addBool("ShouldScaleUp", &IRemoteData::ShouldScaleUp, &IEditableRemoteData::SetShouldScaleUp);
    addBool("IsAdsEnabled", &IRemoteData::IsAdsEnabled, &IEditableRemoteData::SetIsAdsEnabled);
    addInt("InterstitialFreeTime", &IRemoteData::InterstitialFreeTime, &IEditableRemoteData::SetInterstitialFreeTime,
           SECONDS_RANGE);
    addInt("FirstInterstitialShowInterval", &IRemoteData::FirstInterstitialShowInterval,
           &IEditableRemoteData::SetFirstInterstitialShowInterval, SECONDS_RANGE);
    addInt("RewardedIntervalTime", &IRemoteData::RewardedIntervalTime, &IEditableRemoteData::SetRewardedIntervalTime,
           SECONDS_RANGE);
    addInt("InterstitialIntervalTime", &IRemoteData::InterstitialIntervalTime,
           &IEditableRemoteData::SetInterstitialIntervalTime, SECONDS_RANGE);
    addBool("IsBannerEnabled", &IRemoteData::IsBannerEnabled, &IEditableRemoteData::SetIsBannerEnabled);
}

// The callbacks capture this, so the list must not use these options once the object is destroyed.
// With all priorities equal at 0, the order of the Add calls decides the order on the panel.
void DebugOptions::AddOptionsTo(DebugOptionList& list) {
    // The note is worked out once, when the option is added, whereas ResetPrefs looks the store up
    // again when it runs.
    std::string resetNote = "the store has no file: nothing to copy";
    if (const Engine::SqlitePreferences* store = StoreWithFile()) {
        resetNote =
            "keeps a copy: " + store->FilePath().filename().string() + "." + std::string(RESET_COPY_LABEL) + "-<time>";
    }
    list.Add(DebugOption::Action(
        "ResetPrefs", CORE, 0, [this] { ResetPrefs(); }, std::move(resetNote)));
    list.Add(DebugOption::Int(
        "CurrentLevel", LEVEL, 0, [this] { return CurrentLevel(); }, [this](int32_t level) { SetCurrentLevel(level); },
        LEVEL_RANGE));
    list.Add(DebugOption::Action(
        "Load", LEVEL, 0, [this] { Load(); }, std::string(LOAD_NOTE)));
    // The step of 100 equals the starting amount, so one press of - goes from 100 to 0 and further
    // presses stay at 0.
    list.Add(DebugOption::Int(
        "CoinChangeAmount", ECONOMY, 0, [this] { return CoinChangeAmount(); },
        [this](int32_t amount) { SetCoinChangeAmount(amount); }, AMOUNT_RANGE, 100));
    list.Add(DebugOption::Action(
        "EarnCoin", ECONOMY, 0, [this] { EarnCoin(); }, "+ CoinChangeAmount"));
    list.Add(DebugOption::Action(
        "LoseCoin", ECONOMY, 0, [this] { LoseCoin(); }, "never below 0"));
    list.Add(DebugOption::Action(
        "AddCurrency", ECONOMY, 0, [this] { AddCurrency(); }, "+100,000,000 coin"));
    list.Add(DebugOption::Action(
        "AddDiamond", ECONOMY, 0, [this] { AddDiamond(); }, "+50 gems"));
}

void DebugOptions::SetCurrentLevel(int32_t level) {
    // Setting the same value again raises nothing, so a listener that writes the value back does
    // not start a loop.
    if (level == _currentLevel) {
        return;
    }
    _currentLevel = level;
    OnPropertyChanged("CurrentLevel");
}

void DebugOptions::SetCoinChangeAmount(int32_t amount) {
    if (amount == _coinChangeAmount) {
        return;
    }
    _coinChangeAmount = amount;
    OnPropertyChanged("CoinChangeAmount");
}

bool DebugOptions::Ready() const {
    // _remoteData is not checked here, as Load, its one user among the actions, copes with null by
    // treating the order as empty.
    if (_playerData && _eventBus) {
        return true;
    }
    Engine::Log::Warning(NOT_INITIALIZED);
    return false;
}

void DebugOptions::Load() {
    if (!Ready()) {
        return;
    }
    const std::string order = _remoteData ? _remoteData->LevelOrderByID() : std::string();
    if (!order.empty()) {
        // Orders from the full list taken in Initialize, not from the list in play, so a level
        // left out by an earlier order can come back. If nothing matches, only the list change is
        // skipped and the restart below still happens.
        App::LevelDataList levels = Installers::IntroSceneInstaller::OrderLevels(order, _allLevelDataList);
        if (levels.empty()) {
            // Firing an empty list would leave the game with no level to play.
            Engine::Log::Warning(std::string(NO_LEVEL_IN_ORDER) + "\"" + order + "\"");
        } else {
            _eventBus->Fire(EventSystem::Events::OnSetLevelDataList(std::move(levels)));
        }
    }

    Scripts::Core::Models::GridStateContainer grid;
    grid.GridState = Scripts::Core::Models::GridState{};
    _playerData->SetGridStateContainer(grid);
    _playerData->SetBreakableStateContainer({});
    _playerData->SetAreaBuffStateContainer({});
    DependencyInjection::DependencyContainer& container = DependencyInjection::DependencyContainer::Instance();
    // The controller is optional; without one registered, the restart goes on.
    if (container.IsRegistered<AnalyticSystem::LevelAnalyticsController>()) {
        container.Resolve<AnalyticSystem::LevelAnalyticsController>()->Reset();
    }

    // The level is stored before the event is fired because OnPrepareLevel carries no level
    // number, so listeners have to look it up.
    _playerData->SetLevel(_currentLevel);
    _eventBus->Fire(EventSystem::Events::OnPrepareLevel());
}

void DebugOptions::EarnCoin() {
    if (!Ready()) {
        return;
    }
    // mpz_class has no fixed width, so the sum cannot overflow. The check against 0 matters only
    // for a negative amount, which the panel's range excludes but a direct SetCoinChangeAmount
    // call allows: 30 with -100 gives 0, not -70.
    const mpz_class coin = _playerData->Coin() + _coinChangeAmount;
    _playerData->SetCoin(coin < 0 ? mpz_class(0) : coin);
}

void DebugOptions::LoseCoin() {
    if (!Ready()) {
        return;
    }
    const mpz_class coin = _playerData->Coin();
    const mpz_class amount = _coinChangeAmount;
    // With 250 coins, an amount of 100 leaves 150 and an amount of 400 leaves 0. The difference is
    // wrapped in mpz_class because GMP subtraction yields an expression type, and both arms of the
    // conditional need the same type.
    _playerData->SetCoin(amount > coin ? mpz_class(0) : mpz_class(coin - amount));
}

void DebugOptions::AddCurrency() {
    if (!Ready()) {
        return;
    }
    // The cast picks a constructor mpz_class has on platforms where int64_t is long long, and
    // 100,000,000 fits even a 32-bit long.
    _playerData->SetCoin(_playerData->Coin() + mpz_class(static_cast<long>(ADD_CURRENCY_AMOUNT)));
}

void DebugOptions::AddDiamond() {
    if (!Ready()) {
        return;
    }
    _playerData->SetDiamond(_playerData->Diamond() + ADD_DIAMOND_AMOUNT);
}

void DebugOptions::ResetPrefs() {
    // Taken before the switch to the scratch store, so the calls on it below still reach the store
    // being wiped.
    Engine::Preferences& store = Engine::Preferences::Current();
    if (Engine::SqlitePreferences* file = StoreWithFile()) {
        // The copy is made from the file, so pending changes must be written first. Changes still
        // unsaved afterwards mean the write failed and the copy would lack them, so the reset
        // stops.
        file->Flush(Engine::FlushReason::Save);
        if (file->HasUnsavedChanges()) {
            Engine::Log::Error("ResetPrefs: the store " + file->FilePath().string() +
                               " could not be saved, so no copy of it could be kept; nothing was deleted");
            return;
        }
        std::string error;
        const std::optional<std::filesystem::path> copy = CopyStoreBeside(file->FilePath(), RESET_COPY_LABEL, error);
        if (!copy) {
            Engine::Log::Error("ResetPrefs: " + error + "; nothing was deleted");
            return;
        }
        Engine::Log::Info("ResetPrefs: kept a copy of the store as " + copy->string());
    }
    store.DeleteAll();
    // Writes the deletion out while this store is still the current one; the switch below must not
    // come earlier.
    store.Flush(Engine::FlushReason::Save);
    ScratchStore().DeleteAll();
    // Has to precede Quit, so that what is saved during shutdown does not refill the wiped store.
    Engine::Preferences::SetCurrent(&ScratchStore());
    Engine::Log::Info("ResetPrefs: every preference is deleted; quitting");
    Engine::Application::Quit();
}

} // namespace Game::UI::Debug
