#pragma once

#include <memory>

#include "app/GameConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace DependencyInjection {
class SceneContext;
} // namespace DependencyInjection

namespace EventSystem {
class EventBus;
namespace Events {
struct OnLevelLoaded;
struct OnReturnToMain;
} // namespace Events
} // namespace EventSystem

namespace PoolSystem {
class IPoolManager;
} // namespace PoolSystem

namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
class IRemoteData;
} // namespace Game::Scripts::Core::Interfaces

namespace Game::Ads {
class IAdManager;
} // namespace Game::Ads

namespace Game::Input {
class Player;
} // namespace Game::Input

namespace Game::Controllers {

class AreaBuffSpawner;
class CharacterSpawner;
class IAreaBuffController;
class IBreakableController;
class IGrid;
class ILaneController;
class LevelController;
class MinerSpawner;
class SoundEffectSpawner;
class StoneSpawner;
class TapticController;

// Wires the gameplay once the game scene's services are registered: makes the spawners that turn spawn events into
// pooled objects, initialises the player's hand and the level controller, hands over the level list and asks for the
// first level, which is built before Init returns. From then on it shows the banner on every level load and, when
// the player continues after a level, asks for an interstitial and prepares the next level.
//
// Without an ad manager (the game scene started on its own) there are no ads to ask for; the next level still comes.
class GameController final : public Engine::Component {
public:
    GameController() = default;
    GameController(DependencyInjection::SceneContext* sceneContext, LevelController* levelController);
    ~GameController() override;

    // Once, from the game scene's installer.
    void Init(App::GameConfig gameConfig);

    CharacterSpawner* GetCharacterSpawner() const { return _characterSpawner.get(); }

protected:
    void OnDestroy() override;

private:
    void OnLevelLoaded(const EventSystem::Events::OnLevelLoaded& event);
    void OnReturnToMain(const EventSystem::Events::OnReturnToMain& event);
    void Dispose();

    Engine::Handle<DependencyInjection::SceneContext> _sceneContext;
    Engine::Handle<LevelController> _levelController;
    Input::Player* _player = nullptr;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    Scripts::Core::Interfaces::IRemoteData* _remoteData = nullptr;
    PoolSystem::IPoolManager* _poolManager = nullptr;
    EventSystem::EventBus* _eventBus = nullptr;
    IGrid* _grid = nullptr;
    ILaneController* _laneController = nullptr;
    IBreakableController* _breakableController = nullptr;
    IAreaBuffController* _areaBuffController = nullptr;
    Ads::IAdManager* _adManager = nullptr; // none when the game scene started without the intro scene
    std::unique_ptr<CharacterSpawner> _characterSpawner;
    std::unique_ptr<MinerSpawner> _minerSpawner;
    std::unique_ptr<StoneSpawner> _stoneSpawner;
    std::unique_ptr<AreaBuffSpawner> _areaBuffSpawner;
    std::unique_ptr<TapticController> _tapticController;
    std::unique_ptr<SoundEffectSpawner> _soundEffectSpawner;
    bool _subscribed = false;
};

} // namespace Game::Controllers
