#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
class ParticleEffect;
} // namespace Engine

namespace DependencyInjection {
class SceneContext;
} // namespace DependencyInjection

namespace EventSystem {
class EventBus;
namespace Events {
struct OnLevelStarted;
struct OnLevelCompleted;
struct OnLevelFailed;
struct OnDisposeCurrentLevel;
struct OnSaveLevelState;
struct OnSetLevelDataList;
} // namespace Events
} // namespace EventSystem

namespace LevelSystem {
struct LevelData;
class LevelLoader;
} // namespace LevelSystem

namespace PoolSystem {
class IPoolManager;
} // namespace PoolSystem

namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
class IRemoteData;
} // namespace Game::Scripts::Core::Interfaces

namespace AnalyticSystem {
class IAnalyticsManager;
class LevelAnalyticsController;
} // namespace AnalyticSystem

namespace Game::Models {
class EconomyContainer;
} // namespace Game::Models

namespace Game::Entities {
class IGridSlot;
class ILane;
class IBreakable;
class IAreaBuff;
class EndStone;
} // namespace Game::Entities

namespace Game::Controllers {

class IGrid;
class ILaneController;
class IBreakableController;
class IAreaBuffController;

// Runs the life of a level: picks the asset for the player's level number, builds it from the pools, hands the saved
// level state to the four gameplay controllers, saves that state while the level is played, and ends the level
// (analytics, the cleared state, the end effects, the level-end panel). Everything it does is started by an event.
// One per game scene, wired with the scene (context, loader, end effects); the game controller calls Init once.
//
// Level data the game should never see is reported in one error line and survived: an empty level list, or an asset
// the loader refuses (a broken entry, a level without an end stone), builds no level, and the game goes on without
// one until the next preparation. Should a level without an end stone ever be built, it is played without panning
// and only the debug keys end it.
class LevelController final : public Engine::Component {
public:
    static constexpr float LEVEL_STARTED_DELAY = 0.1f;       // seconds of real time from a level's load to its start
    static constexpr float LEVEL_END_PANEL_DELAY = 0.5f;     // seconds of real time from a win to the level-end panel
    static constexpr float END_PARTICLES_CAMERA_OFFSET = 16; // end effects play this far ahead of the camera

    static constexpr std::string_view EMPTY_LEVEL_LIST = "LevelController: the level list is empty; no level to play";
    static constexpr std::string_view NO_END_STONE = "LevelController: level has no end stone; it cannot be won: ";
    static constexpr std::string_view LOAD_FAILED = "LevelController: level did not load: ";

    // The local time as analytics writes it, "yyyy-MM-dd HH:mm:ss".
    using TimeStampClock = std::function<std::string()>;

    LevelController() = default;
    LevelController(DependencyInjection::SceneContext* sceneContext, LevelSystem::LevelLoader* levelLoader,
                    std::vector<Engine::ParticleEffect*> endGameParticles = {});
    ~LevelController() override;

    // Keeps the four controllers, resolves the scene's services through the context and subscribes to the level
    // events. Once.
    void Init(IGrid& grid, ILaneController& laneController, IBreakableController& breakableController,
              IAreaBuffController& areaBuffController);

    // The 0-based position in a list of levelCount levels that the player's level number plays, with the list
    // looping from loopStartLevel (1-based) once it has been played through; none for an empty list. A loop start
    // beyond the list, or below 1, loops over the whole list; a level number below 1 plays the first level.
    static std::optional<size_t> LevelIndexFor(int32_t level, size_t levelCount, int32_t loopStartLevel);

    // The local time analytics records are stamped with (the wall clock unless set; a simulation sets its own).
    void SetTimeStampClock(TimeStampClock clock) { _timeStampClock = std::move(clock); }
    static std::string LocalTimeStamp();

    // The level built last and its root, or none (before the first level, after a failed load or a dispose).
    const LevelSystem::LevelData* CurrentLevelData() const {
        return CurrentLevelObject() ? _currentLevelData : nullptr;
    }
    Engine::GameObject* CurrentLevelObject() const { return _currentLevelObject.Get(); }
    bool IsLevelCompleted() const { return isLevelCompleted; }
    const std::vector<const LevelSystem::LevelData*>& LevelDataList() const { return _levelDataList; }

    // What the loader listed for the level built last.
    const std::vector<Entities::IGridSlot*>& GridSlots() const { return _gridSlots; }
    const std::vector<Entities::ILane*>& Lanes() const { return _lanes; }
    const std::vector<Entities::IBreakable*>& Breakables() const { return _breakables; }
    const std::vector<Entities::IAreaBuff*>& AreaBuffs() const { return _areaBuffs; }
    Entities::EndStone* EndStone() const { return _endStone; }

protected:
    void Update() override; // the debug keys
    void OnDestroy() override;

private:
    void OnLevelStarted(const EventSystem::Events::OnLevelStarted& event);
    void OnLevelCompleted(const EventSystem::Events::OnLevelCompleted& event);
    void OnLevelFailed(const EventSystem::Events::OnLevelFailed& event);
    void OnDisposeCurrentLevel(const EventSystem::Events::OnDisposeCurrentLevel& event);
    void PrepareLevel();
    void OnSaveLevelState(const EventSystem::Events::OnSaveLevelState& event);
    void OnSetLevelDataList(const EventSystem::Events::OnSetLevelDataList& event);
    void OnReturnToMain();

    void DisposeLevel();
    void AnnounceLevelStart();
    void ShowLevelEndPanel(bool isSuccess);
    void PlayEndGameParticles();
    int32_t LoopStartLevel() const;
    std::string TimeStamp() const { return _timeStampClock ? _timeStampClock() : LocalTimeStamp(); }
    void Unsubscribe();

    Engine::Handle<DependencyInjection::SceneContext> _sceneContext;
    Engine::Handle<LevelSystem::LevelLoader> _levelLoader;
    std::vector<Engine::Handle<Engine::ParticleEffect>> endGameParticles;
    IGrid* _grid = nullptr;
    IBreakableController* _breakableController = nullptr;
    ILaneController* _laneController = nullptr;
    std::vector<const LevelSystem::LevelData*> _levelDataList; // in play order; the assets outlive the list
    EventSystem::EventBus* _eventBus = nullptr;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    Scripts::Core::Interfaces::IRemoteData* _remoteData = nullptr;
    AnalyticSystem::IAnalyticsManager* _analyticsManager = nullptr;
    PoolSystem::IPoolManager* _poolManager = nullptr;
    Models::EconomyContainer* _economyContainer = nullptr;
    IAreaBuffController* _areaBuffController = nullptr;
    AnalyticSystem::LevelAnalyticsController* _levelAnalyticsController = nullptr;
    Engine::Handle<Engine::GameObject> _currentLevelObject;
    bool isLevelCompleted = false;

    const LevelSystem::LevelData* _currentLevelData = nullptr;
    std::vector<Entities::IGridSlot*> _gridSlots;
    std::vector<Entities::ILane*> _lanes;
    std::vector<Entities::IBreakable*> _breakables;
    std::vector<Entities::IAreaBuff*> _areaBuffs;
    Entities::EndStone* _endStone = nullptr; // pooled, so it outlives the level; none when the level has none
    TimeStampClock _timeStampClock;
    bool _subscribed = false;
};

} // namespace Game::Controllers
