#pragma once

// The real game, started as every front end starts it (App::GameSession: the intro scene, the game scene, the first
// level), over an in-memory store and driven frame by frame: the tests of whole play sessions and the level-frame
// benchmark run on it. No test framework here, so the benchmark can include it too.
//
// What it adds to the game: a way to jump to a level (the player's level number set, then what the level-end
// panel's button fires), a finger that drags characters between world points through the engine's input queue, and
// direct handles on the scene's controllers and the built level.

#ifndef GLIMMET_SOURCE_DIR
#error "GLIMMET_SOURCE_DIR must name the source tree (the test and benchmark programs define it)"
#endif

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "app/GameScenes.h"
#include "app/GameSession.h"
#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/pool/PoolManager.h"
#include "data/player/IPlayerData.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "game/buffs/AreaBuffController.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/characters/CharacterSpawner.h"
#include "game/characters/MinerCharacter.h"
#include "game/grid/GridController.h"
#include "game/grid/IGridSlot.h"
#include "game/input/Selector.h"
#include "game/lanes/Lane.h"
#include "game/lanes/LaneController.h"
#include "game/stones/BreakableController.h"
#include "game/stones/EndStone.h"
#include "game/tables/GameTables.h"
#include "game/upgrades/CharacterPurchase.h"
#include "game/upgrades/UpgradeController.h"
#include "levels/LevelController.h"
#include "levels/LevelLoader.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Game::Integration {

// One game over a fresh world. Only one may be alive at a time (the game's registries are the process's); a second
// fixture over the same store after the first is gone is a restart of the game.
class GameplayFixture {
public:
    static constexpr float FRAME = 1.0f / 60.0f;       // seconds of one simulated frame
    static constexpr int DRAG_STEPS = 4;               // drag events between press and release
    static constexpr int FRAMES_PER_DRAG = 3;          // enough for the mover's fixed steps to follow
    static constexpr int STARTUP_FRAMES = 120;         // the game scene is up well within this
    static constexpr float FIRST_START_SECONDS = 0.2f; // the first level has announced its start by then

    using IPlayerData = Game::Scripts::Core::Interfaces::IPlayerData;

    // store: the preferences to play on, kept by the caller and outliving the fixture; none for a store of its own.
    // Throws std::runtime_error when the game does not come up.
    explicit GameplayFixture(Engine::Preferences* store = nullptr) {
        App::GameOptions options;
        options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
        options.store = store ? store : &_ownStore;
        options.analyticsSink = &_analytics;
        options.tutorial = false; // these sessions play as a player who finished the tutorial
        _session.Start(options);
        for (int i = 0; i < STARTUP_FRAMES && !_session.GameScene(); ++i) {
            _session.Frame(FRAME);
        }
        if (!_session.GameScene()) {
            throw std::runtime_error("GameplayFixture: the game scene did not start");
        }
        Bus().Subscribe<EventSystem::Events::OnLevelCompleted>(
            EventSystem::Handler(this, &GameplayFixture::OnLevelCompleted));
        Bus().Subscribe<EventSystem::Events::OnSaveLevelState>(
            EventSystem::Handler(this, &GameplayFixture::OnSaveLevelState));
        Step(FIRST_START_SECONDS);
    }

    ~GameplayFixture() {
        if (_session.IsRunning()) {
            Bus().Unsubscribe<EventSystem::Events::OnLevelCompleted>(
                EventSystem::Handler(this, &GameplayFixture::OnLevelCompleted));
            Bus().Unsubscribe<EventSystem::Events::OnSaveLevelState>(
                EventSystem::Handler(this, &GameplayFixture::OnSaveLevelState));
        }
        _session.Quit();
    }

    GameplayFixture(const GameplayFixture&) = delete;
    GameplayFixture& operator=(const GameplayFixture&) = delete;

    // Plays level `number` of the level list ("1" to "14" in order) as the game goes on after a level: the player's
    // level number is set and OnReturnToMain fired, on which the game controller asks for the next level (the level
    // controller recycles the old one, builds the asset and restores the saved state) and the level flow saves
    // again. OnLevelStarted follows 0.1 s later. Throws std::runtime_error when no level was built.
    void LoadLevel(int32_t number) {
        PlayerData().SetLevel(number);
        Bus().Fire(EventSystem::Events::OnReturnToMain());
        if (!LevelRoot()) {
            throw std::runtime_error("GameplayFixture: level " + std::to_string(number) + " was not built");
        }
    }

    // Frames of FRAME seconds until seconds have passed.
    void Step(float seconds) { World().Run(seconds, FRAME); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _session.Frame(FRAME);
        }
    }
    // Frames until condition holds, at most maxSeconds of them; whether it held.
    template <typename Condition>
    bool StepUntil(Condition condition, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += FRAME) {
            if (condition()) {
                return true;
            }
            _session.Frame(FRAME);
        }
        return condition();
    }

    // The next character's price, as the spawner button shows it.
    int64_t SpawnerPrice() const { return Purchase().Price(); }

    // The spawner button's press: the character bought, or none when the press did nothing (no free slot, not
    // enough coin).
    Entities::MinerCharacter* Buy() {
        Entities::IGridSlot* slot = nullptr; // where the spawner puts the bought character
        if (!Grid().TryGetAvailableSlot(slot) || !Purchase().Buy()) {
            return nullptr;
        }
        return CharacterOn(*slot);
    }

    // A finger pressed on the character standing at `from` (the middle of its pick box), dragged over the board to
    // the point `to` and lifted there, through the engine's input queue at the main camera's screen projection of
    // those points, with frames between the events for the mover to follow.
    void Drag(Engine::Vector3 from, Engine::Vector3 to) {
        Engine::Input& input = World().GetInput();
        input.QueuePointerDown(ScreenPoint(from + Entities::CharacterPrefabs::PICK_CENTER));
        Frames(1);
        for (int i = 0; i <= DRAG_STEPS; ++i) {
            const float t = static_cast<float>(i) / DRAG_STEPS;
            input.QueuePointerDrag(ScreenPoint(Engine::Vector3::Lerp(from, to, t)));
            Frames(FRAMES_PER_DRAG);
        }
        input.QueuePointerUp(ScreenPoint(to));
        Frames(1);
    }
    // The character on one slot dragged onto another.
    void Drag(Entities::IGridSlot& from, Entities::IGridSlot& to) { Drag(SlotPosition(from), SlotPosition(to)); }

    Engine::Vector2 ScreenPoint(Engine::Vector3 world) const {
        const Engine::Vector3 screen = Camera().WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // The level built last, as the loader listed it.
    const std::vector<Entities::IGridSlot*>& Slots() const { return Level().GridSlots(); }
    const std::vector<Entities::ILane*>& LaneList() const { return Level().Lanes(); }
    const std::vector<Entities::IBreakable*>& BreakableList() const { return Level().Breakables(); }
    const std::vector<Entities::IAreaBuff*>& AreaBuffList() const { return Level().AreaBuffs(); }
    Entities::EndStone* EndStone() const { return Level().EndStone(); }
    Engine::GameObject* LevelRoot() const { return Level().CurrentLevelObject(); }

    Entities::IGridSlot* SlotWithId(const std::string& id) const { return Grid().GetSlotWithId(id); }
    Entities::Lane& LaneAt(size_t index) const { return dynamic_cast<Entities::Lane&>(*LaneList().at(index)); }
    Entities::IGridSlot& LaneSlot(size_t index) const { return LaneList().at(index)->GetGridSlot(); }
    static Engine::Vector3 SlotPosition(Entities::IGridSlot& slot) { return slot.Transform().Position(); }
    static Entities::MinerCharacter* CharacterOn(const Entities::IGridSlot& slot) {
        return dynamic_cast<Entities::MinerCharacter*>(slot.GridItem());
    }

    App::GameSession& Session() { return _session; }
    const App::GameSceneObjects& Scene() const { return *_session.GameScene(); }
    Engine::World& World() const { return _session.World(); }
    EventSystem::EventBus& Bus() const { return Service<EventSystem::EventBus>(); }
    IPlayerData& PlayerData() const { return Service<IPlayerData>(); }
    const Models::GameTables& Tables() const { return *Scene().tables; }
    Controllers::LevelController& Level() const { return *Scene().levelController; }
    Controllers::GridController& Grid() const {
        return dynamic_cast<Controllers::GridController&>(Service<Controllers::IGrid>());
    }
    Controllers::BreakableController& Breakables() const {
        return dynamic_cast<Controllers::BreakableController&>(Service<Controllers::IBreakableController>());
    }
    Controllers::LaneController& Lanes() const {
        return dynamic_cast<Controllers::LaneController&>(Service<Controllers::ILaneController>());
    }
    Controllers::AreaBuffController& AreaBuffs() const {
        return dynamic_cast<Controllers::AreaBuffController&>(Service<Controllers::IAreaBuffController>());
    }
    Controllers::UpgradeController& Upgrades() const { return Service<Controllers::UpgradeController>(); }
    Controllers::CharacterPurchase& Purchase() const { return Service<Controllers::CharacterPurchase>(); }
    Controllers::CharacterSpawner& CharacterSpawner() const { return *Scene().gameController->GetCharacterSpawner(); }
    PoolSystem::PoolManager& Pools() const { return *Scene().poolManager; }
    Engine::Camera& Camera() const { return *Scene().camera; }
    Input::Selector& Selector() const { return *Scene().input.selector; }

    // The analytics service's events so far.
    AnalyticSystem::CapturingAnalyticsSink& Analytics() { return _analytics; }

    int64_t Coin() const { return PlayerData().Coin().get_si(); }
    int LevelCompletedCount() const { return _levelCompletedCount; }
    int SaveCount() const { return _saveCount; } // level states written (not the skipped ones)
    bool IsLevelCompleted() const { return Level().IsLevelCompleted(); }

private:
    template <typename T>
    static T& Service() {
        T* service = DependencyInjection::DependencyContainer::Instance().Resolve<T>();
        if (!service) {
            throw std::runtime_error("GameplayFixture: the game registered no such service");
        }
        return *service;
    }

    void OnLevelCompleted(const EventSystem::Events::OnLevelCompleted&) { ++_levelCompletedCount; }
    // Runs after the level controller's own handler, which skips the save of a won level.
    void OnSaveLevelState(const EventSystem::Events::OnSaveLevelState&) {
        if (!Level().IsLevelCompleted()) {
            ++_saveCount;
        }
    }

    Engine::InMemoryPreferences _ownStore;
    AnalyticSystem::CapturingAnalyticsSink _analytics; // declared before the session, which sends to it
    App::GameSession _session;
    int _levelCompletedCount = 0;
    int _saveCount = 0;
};

} // namespace Game::Integration
