#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/GameConfig.h"
#include "engine/core/ListenerList.h"
#include "ui/debug/DebugOption.h"

namespace EventSystem {
class EventBus;
} // namespace EventSystem

namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
class IRemoteData;
} // namespace Game::Scripts::Core::Interfaces

namespace Game::UI::Debug {

// The options of the debug panel: jump to a level, change the balances, wipe the saved data, and edit the remote
// values live. One per debug panel host, made with it; Initialize ties it to the game's services once they are
// registered (until then only ResetPrefs and the two values work; the other actions log a warning and do nothing).
//
//   "Core"     ResetPrefs                      keeps a copy of the store, deletes every preference, quits
//   "Level"    CurrentLevel (1 to 100), Load   restart at CurrentLevel, with the level order rebuilt
//   "Economy"  CoinChangeAmount, EarnCoin, LoseCoin (never below 0), AddCurrency, AddDiamond
//   "Remote"   one value per remote value, read and written on the remote data at the moment of use
class DebugOptions final : public IDebugOptionContainer {
public:
    static constexpr int32_t MIN_LEVEL = 1;
    static constexpr int32_t MAX_LEVEL = 100;
    static constexpr int32_t ADD_DIAMOND_AMOUNT = 50;
    static constexpr int64_t ADD_CURRENCY_AMOUNT = 100'000'000;
    static constexpr std::string_view RESET_COPY_LABEL = "reset"; // the copy is "<store file>.reset-<time>"
    static constexpr std::string_view RESET_NOTE = "keeps a copy: <store>.reset-<time>";
    static constexpr std::string_view LOAD_NOTE = "restarts CurrentLevel from its start";
    static constexpr std::string_view NOT_INITIALIZED =
        "DebugOptions: the game's services are not there yet; the action does nothing";
    static constexpr std::string_view NO_LEVEL_IN_ORDER =
        "DebugOptions: the level order names no level there is; the level list is kept: ";

    // The options are added to host: the panel's own ones at once, the "Remote" ones by Initialize. The host outlives
    // this object.
    explicit DebugOptions(DebugOptionList& host) : _host(&host) {}

    // Keeps the services, adds the "Remote" options for remoteData, takes the list of every level asset from the
    // dependency container ("AllLevelDataList"; none leaves Load with the current level list), and sets CurrentLevel
    // to the player's level. The services outlive this object.
    void Initialize(Scripts::Core::Interfaces::IPlayerData& playerData,
                    Scripts::Core::Interfaces::IRemoteData& remoteData, EventSystem::EventBus& eventBus);
    bool IsInitialized() const { return _playerData != nullptr; }
    // Adds a "Remote" option for every remote value of other, in sort priority 1. They are written through
    // IEditableRemoteData when other is one; otherwise they can only be read.
    void CopyDataFrom(Scripts::Core::Interfaces::IRemoteData& other);

    void AddOptionsTo(DebugOptionList& list) override;

    int32_t CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int32_t level);
    int32_t CoinChangeAmount() const { return _coinChangeAmount; }
    void SetCoinChangeAmount(int32_t amount);

    // Rebuilds the level list from the remote order (when it names any level; an empty order keeps the list), makes
    // CurrentLevel the player's level and prepares it. The level starts from its beginning: the saved grid, stone and
    // area-buff state and the level's analytics record belong to the level left, and are cleared first.
    void Load();
    void EarnCoin();
    // Never below 0: taking more than the balance leaves 0.
    void LoseCoin();
    void AddCurrency();
    void AddDiamond();
    // Flushes the store and keeps a copy of its file beside it, deletes every preference, and asks the application
    // to quit, so that the next start is a first run. Whatever the game stores after that, until it has quit, goes
    // to a scratch store in memory and is lost with it. When the copy cannot be made nothing is deleted and the game
    // goes on (an error line says why). A store without a file (in memory) is wiped without a copy.
    void ResetPrefs();

    // Raised with the property's name when CurrentLevel or CoinChangeAmount changes.
    Engine::ListenerList<std::string_view> PropertyChanged;

private:
    void OnPropertyChanged(std::string_view propertyName) { PropertyChanged.Invoke(propertyName); }
    bool Ready() const;

    DebugOptionList* _host;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    Scripts::Core::Interfaces::IRemoteData* _remoteData = nullptr;
    EventSystem::EventBus* _eventBus = nullptr;
    App::LevelDataList _allLevelDataList;
    int32_t _currentLevel = 1;
    int32_t _coinChangeAmount = 100;
};

} // namespace Game::UI::Debug
