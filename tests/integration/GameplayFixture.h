#pragma once

// The game scene's gameplay, put together the way the scene's installer, the game controller and the level
// controller put it together, over one engine world driven frame by frame: the tests of whole play sessions and the
// level-frame benchmark run on it. No test framework here, so the benchmark can include it too.
//
// What it stands in for: the level controller's level preparation (recycle the old level, build the asset from the
// pools, hand the saved state to the four gameplay controllers, announce the level) and its saving of the level
// state, and the spawner button's purchase (price, payment, OnAddButtonClicked). Everything else is the game's own
// code: player data over an in-memory store, the pools of assets/Data/Pools, the tables of assets/Data/Tables, the
// upgrade controller, the spawners, the game's random source, the camera and the player's hand, driven through the
// engine's input queue.

#ifndef GLIMMET_SOURCE_DIR
#error "GLIMMET_SOURCE_DIR must name the source tree (the test and benchmark programs define it)"
#endif

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/pool/IPoolManager.h"
#include "core/pool/PoolContainer.h"
#include "core/pool/PoolManager.h"
#include "data/PrefsManager.h"
#include "data/player/IPlayerData.h"
#include "data/player/PlayerData.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "engine/resources/Resources.h"
#include "game/buffs/AreaBuffController.h"
#include "game/buffs/AreaBuffSpawner.h"
#include "game/buffs/BuffPrefabs.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/characters/CharacterSpawner.h"
#include "game/characters/MinerCharacter.h"
#include "game/grid/GridController.h"
#include "game/feedback/SoundEffectPrefabs.h"
#include "game/grid/GridPrefabs.h"
#include "game/grid/IGridSlot.h"
#include "game/input/GameInput.h"
#include "game/input/IInputSystem.h"
#include "game/input/InputSystem.h"
#include "game/input/Player.h"
#include "game/input/Selector.h"
#include "game/lanes/Lane.h"
#include "game/lanes/LaneController.h"
#include "game/lanes/LanePrefabs.h"
#include "game/lanes/MinerSpawner.h"
#include "game/random/GameRandom.h"
#include "game/stones/BreakableController.h"
#include "game/stones/EndStone.h"
#include "game/stones/StonePrefabs.h"
#include "game/stones/StoneSpawner.h"
#include "game/tables/GameTables.h"
#include "game/upgrades/SpawnerPrice.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeDataContainer.h"
#include "levels/LevelLoader.h"
#include "levels/data/LevelData.h"
#include "levels/objects/LevelObjectPrefabs.h"
#include "ui/game/CurrencyIconPrefabs.h"

namespace Game::Integration {

// One game scene over a fresh world. Only one may be alive at a time: it fills the process-wide dependency container
// and makes its store the current preferences; both are emptied again when it goes. A second fixture over the same
// store after the first is gone is a restart of the game.
class GameplayFixture {
public:
    static constexpr float FRAME = 1.0f / 60.0f;                 // seconds of one simulated frame
    static constexpr int DRAG_STEPS = 4;                         // drag events between press and release
    static constexpr int FRAMES_PER_DRAG = 3;                    // enough for the mover's fixed steps to follow
    static constexpr const char* SPAWNER_UPGRADE = "0";          // the spawner button's upgrade entry
    static constexpr const char* LEVELS_FOLDER = "Data/Levels/"; // level assets, "<number>.json"

    using IPlayerData = Game::Scripts::Core::Interfaces::IPlayerData;

    // store: the preferences to play on, kept by the caller and outliving the fixture; none for a store of its own.
    // Throws std::runtime_error when a table asset does not load.
    explicit GameplayFixture(Engine::Preferences* store = nullptr) {
        Engine::Resources::SetRoot(GLIMMET_SOURCE_DIR "/assets");
        LevelSystem::LevelData::RegisterLoader();
        Engine::Preferences::SetCurrent(store ? store : &_ownStore);
        PlayerDataSystem::PrefsManager::ClearRegistry();
        _playerData.Init();
        auto& container = DependencyInjection::DependencyContainer::Instance();
        container.Clear();
        _world = std::make_unique<Engine::World>();

        // Every template the pool containers name, before the pool manager builds its pools.
        LevelSystem::LevelObjectPrefabs::Register();
        Entities::GridPrefabs::Register();
        Entities::CharacterPrefabs::Register();
        Entities::LanePrefabs::Register();
        Entities::StonePrefabs::Register();
        Entities::BuffPrefabs::Register();
        Entities::SoundEffectPrefabs::Register();
        UI::CurrencyIconPrefabs::Register();

        container.Register<IPlayerData>(_playerData);
        Engine::GameObject& pools = _world->CreateGameObject("PoolManager", nullptr, false);
        _pools = &pools.AddComponent<PoolSystem::PoolManager>(PoolSystem::PoolContainer::LoadAll());
        container.Register<PoolSystem::PoolManager>(*_pools);
        container.Register<PoolSystem::IPoolManager>(*_pools);
        pools.SetActive(true);
        container.Register<EventSystem::EventBus>(_bus);
        container.Register<GameRandom>(_random);

        std::optional<Models::GameTables> tables = Models::GameTables::Load();
        std::optional<Models::UpgradeDataContainer> upgrades = Models::UpgradeDataContainer::Load();
        if (!tables || !upgrades) {
            throw std::runtime_error("GameplayFixture: the tables under assets/Data/Tables did not load");
        }
        _tables = std::move(*tables);
        _upgradeData = std::move(*upgrades);
        container.Register<Models::CharacterStatContainer>(_tables.Characters);
        container.Register<Models::BreakableStatContainer>(_tables.Breakables);
        container.Register<Models::AreaBuffStatContainer>(_tables.AreaBuffs);
        container.Register<Models::EconomyContainer>(_tables.Economy);
        container.Register<Models::UpgradeDataContainer>(_upgradeData);
        Controllers::UpgradeController::EnsureStates(_playerData, _upgradeData);
        _upgradeController.Initialize(_playerData, _bus, _upgradeData);
        container.Register<Controllers::UpgradeController>(_upgradeController);

        container.Register<Controllers::IGrid>(_grid);
        container.Register<Controllers::IBreakableController>(_breakableController);
        container.Register<Controllers::ILaneController>(_laneController);
        container.Register<Controllers::IAreaBuffController>(_areaBuffController);

        _camera = &Input::BuildGameCamera(*_world);
        _input = Input::BuildGameInput(*_world, *_camera);
        container.Register<Input::IInputSystem>(*_input.inputSystem);
        _loader = &_world->CreateGameObject("LevelLoader").AddComponent<LevelSystem::LevelLoader>();

        _characterSpawner.emplace(&_tables.Characters, &_grid, &_bus, _pools);
        _minerSpawner.emplace(&_bus, _pools);
        _stoneSpawner.emplace(&_tables.Breakables, &_breakableController, &_bus, _pools);
        _areaBuffSpawner.emplace(&_bus, _pools);
        _characterSpawner->Initialize();
        _minerSpawner->Initialize();
        _stoneSpawner->Initialize();
        _areaBuffSpawner->Initialize();
        _input.player->Initialize();

        _bus.Subscribe<EventSystem::Events::OnPrepareLevel>(EventSystem::Handler(this, &GameplayFixture::PrepareLevel));
        _bus.Subscribe<EventSystem::Events::OnSaveLevelState>(
            EventSystem::Handler(this, &GameplayFixture::OnSaveLevelState));
        _bus.Subscribe<EventSystem::Events::OnLevelCompleted>(
            EventSystem::Handler(this, &GameplayFixture::OnLevelCompleted));
        _bus.Subscribe<EventSystem::Events::OnUpgraded>(EventSystem::Handler(this, &GameplayFixture::OnUpgraded));
    }

    ~GameplayFixture() {
        _characterSpawner.reset();
        _minerSpawner.reset();
        _stoneSpawner.reset();
        _areaBuffSpawner.reset();
        _world.reset(); // scene objects unsubscribe from the bus, which outlives them
        DependencyInjection::DependencyContainer::Instance().Clear();
        PlayerDataSystem::PrefsManager::ClearRegistry();
        Engine::Preferences::SetCurrent(nullptr);
    }

    GameplayFixture(const GameplayFixture&) = delete;
    GameplayFixture& operator=(const GameplayFixture&) = delete;

    // Plays level `number` (asset Data/Levels/<number>.json) as the game controller asks for the next level: the
    // player's level number is set and OnPrepareLevel fired, on which the old level's objects go back to their
    // pools, its root is destroyed, the asset is built and the controllers take the saved state of the player data
    // (grid, stones, lanes, area buffs, in that order); then OnLevelLoaded(number, end stone z) and OnLevelStarted.
    // Throws std::runtime_error naming the level when the asset is missing or broken or has no end stone.
    void LoadLevel(int32_t number) {
        _playerData.SetLevel(number);
        _loadError.reset();
        _bus.Fire(EventSystem::Events::OnPrepareLevel());
        if (_loadError) {
            throw std::runtime_error(*_loadError);
        }
    }

    // Frames of FRAME seconds until seconds have passed.
    void Step(float seconds) { _world->Run(seconds, FRAME); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _world->Step(FRAME);
        }
    }
    // Frames until condition holds, at most maxSeconds of them; whether it held.
    template <typename Condition>
    bool StepUntil(Condition condition, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += FRAME) {
            if (condition()) {
                return true;
            }
            _world->Step(FRAME);
        }
        return condition();
    }

    // The next character's price, as the spawner button shows it.
    int64_t SpawnerPrice() const {
        const Models::UpgradeData* spawner = _upgradeData.GetUpgradeData(SPAWNER_UPGRADE);
        const int32_t base = spawner && !spawner->cost.empty() ? spawner->cost.front() : 0;
        return Controllers::SpawnerPriceFor(_playerData.SpawnerCount(), base);
    }

    // The spawner button's press: when the grid has a free ordinary slot and the coin covers the price, the upgrade
    // controller takes the price and announces the purchase, which the button answers with OnAddButtonClicked and
    // the character spawner with a level-1 character. The character bought, or none when the press did nothing.
    Entities::MinerCharacter* Buy() {
        Entities::IGridSlot* slot = nullptr;
        if (!_grid.TryGetAvailableSlot(slot) || !_upgradeController.IsAffordableFloat(mpz_class(SpawnerPrice()))) {
            return nullptr;
        }
        _upgradeController.UpgradeSpawnButton(SPAWNER_UPGRADE, mpz_class(SpawnerPrice()));
        return CharacterOn(*slot);
    }

    // A finger pressed on the character standing at `from` (the middle of its pick box), dragged over the board to
    // the point `to` and lifted there, through the engine's input queue at the main camera's screen projection of
    // those points, with frames between the events for the mover to follow.
    void Drag(Engine::Vector3 from, Engine::Vector3 to) {
        Engine::Input& input = _world->GetInput();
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
        const Engine::Vector3 screen = _camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // The level built last, as the loader listed it.
    const std::vector<Entities::IGridSlot*>& Slots() const { return _slots; }
    const std::vector<Entities::ILane*>& LaneList() const { return _lanes; }
    const std::vector<Entities::IBreakable*>& BreakableList() const { return _breakables; }
    const std::vector<Entities::IAreaBuff*>& AreaBuffList() const { return _areaBuffs; }
    Entities::EndStone* EndStone() const { return _endStone; }
    Engine::GameObject* LevelRoot() const { return _loader->CurrentLevelObject(); }

    Entities::IGridSlot* SlotWithId(const std::string& id) const { return _grid.GetSlotWithId(id); }
    Entities::Lane& LaneAt(size_t index) const { return dynamic_cast<Entities::Lane&>(*_lanes.at(index)); }
    Entities::IGridSlot& LaneSlot(size_t index) const { return _lanes.at(index)->GetGridSlot(); }
    static Engine::Vector3 SlotPosition(Entities::IGridSlot& slot) { return slot.Transform().Position(); }
    static Entities::MinerCharacter* CharacterOn(const Entities::IGridSlot& slot) {
        return dynamic_cast<Entities::MinerCharacter*>(slot.GridItem());
    }

    Engine::World& World() { return *_world; }
    EventSystem::EventBus& Bus() { return _bus; }
    IPlayerData& PlayerData() { return _playerData; }
    const Models::GameTables& Tables() const { return _tables; }
    Controllers::GridController& Grid() { return _grid; }
    Controllers::BreakableController& Breakables() { return _breakableController; }
    Controllers::LaneController& Lanes() { return _laneController; }
    Controllers::AreaBuffController& AreaBuffs() { return _areaBuffController; }
    Controllers::UpgradeController& Upgrades() { return _upgradeController; }
    Controllers::CharacterSpawner& CharacterSpawner() { return *_characterSpawner; }
    PoolSystem::PoolManager& Pools() { return *_pools; }
    Engine::Camera& Camera() { return *_camera; }
    Input::Selector& Selector() { return *_input.selector; }

    int64_t Coin() const { return _playerData.Coin().get_si(); }
    int LevelCompletedCount() const { return _levelCompletedCount; }
    int SaveCount() const { return _saveCount; } // level states written (not the skipped ones)
    bool IsLevelCompleted() const { return _isLevelCompleted; }

private:
    const LevelSystem::LevelData* FindLevel(int32_t number) {
        auto found = _levels.find(number);
        if (found == _levels.end()) {
            std::optional<LevelSystem::LevelData> level = Engine::Resources::Load<LevelSystem::LevelData>(
                std::string(LEVELS_FOLDER) + std::to_string(number) + ".json");
            if (!level) {
                return nullptr; // Resources said why
            }
            found = _levels.emplace(number, std::move(*level)).first;
        }
        return &found->second;
    }

    void PrepareLevel() {
        if (Engine::GameObject* old = _loader->CurrentLevelObject()) {
            _pools->RecycleAll();
            _world->Destroy(*old);
        }
        const int32_t number = _playerData.Level();
        const LevelSystem::LevelData* level = FindLevel(number);
        if (!level) {
            _loadError = "GameplayFixture: level " + std::to_string(number) + " did not load";
            return;
        }
        try {
            _loader->LoadLevel(*_pools, *level, _slots, _lanes, _breakables, _areaBuffs, _endStone);
        } catch (const LevelSystem::LevelLoadError& error) {
            _loadError = error.what();
            return;
        }
        _isLevelCompleted = false; // continuing to a level clears the flag in the game too
        _grid.Initialize(_bus, _playerData.GridStateContainer().GridState, _slots);
        _breakableController.Initialize(_bus, _playerData.BreakableStateContainer().BreakableState, _breakables);
        _laneController.Initialize(_bus, _lanes);
        _areaBuffController.Initialize(_bus, _playerData.AreaBuffStateContainer().AreaBuffState, _areaBuffs);
        if (!_endStone) {
            _loadError = "GameplayFixture: level " + std::to_string(number) + " has no end stone";
            return;
        }
        _bus.Fire(EventSystem::Events::OnLevelLoaded(number, _endStone->GetTransform().Position().z));
        // The game waits 0.1 s of real time; nothing here listens, so the start follows at once.
        _bus.Fire(EventSystem::Events::OnLevelStarted(_playerData.Level()));
    }

    // Grid, stones, area buffs, each only when its controller has something to say.
    void OnSaveLevelState(const EventSystem::Events::OnSaveLevelState&) {
        if (_isLevelCompleted) {
            return;
        }
        if (auto slots = _grid.GetSlotStates(); !slots.empty()) {
            Game::Scripts::Core::Models::GridStateContainer grid = _playerData.GridStateContainer();
            grid.GridState = Game::Scripts::Core::Models::GridState{std::move(slots)};
            _playerData.SetGridStateContainer(grid);
        }
        if (auto stones = _breakableController.GetStoneStates(); !stones.empty()) {
            Game::Scripts::Core::Models::BreakableStateContainer breakables = _playerData.BreakableStateContainer();
            breakables.BreakableState = Game::Scripts::Core::Models::BreakableState{std::move(stones)};
            _playerData.SetBreakableStateContainer(breakables);
        }
        if (auto buffs = _areaBuffController.GetAreaBuffStates(); !buffs.empty()) {
            Game::Scripts::Core::Models::AreaBuffStateContainer areaBuffs = _playerData.AreaBuffStateContainer();
            areaBuffs.AreaBuffState = Game::Scripts::Core::Models::AreaBuffState{std::move(buffs)};
            _playerData.SetAreaBuffStateContainer(areaBuffs);
        }
        ++_saveCount;
    }

    // The next level starts with an empty grid, fresh stones and buffs, no coin and the spawner's first price.
    void OnLevelCompleted(const EventSystem::Events::OnLevelCompleted&) {
        ++_levelCompletedCount;
        _isLevelCompleted = true;
        Game::Scripts::Core::Models::GridStateContainer grid;
        grid.GridState = Game::Scripts::Core::Models::GridState{};
        _playerData.SetGridStateContainer(grid);
        _playerData.SetBreakableStateContainer({});
        _playerData.SetAreaBuffStateContainer({});
        _playerData.SetCoin(0);
        _playerData.SetSpawnerCount(0);
    }

    // The spawner button hears its own purchase and asks for the character.
    void OnUpgraded(const EventSystem::Events::OnUpgraded& upgraded) {
        if (upgraded.UpgradeState && upgraded.UpgradeState->id == SPAWNER_UPGRADE) {
            _bus.Fire(EventSystem::Events::OnAddButtonClicked());
        }
    }

    Engine::InMemoryPreferences _ownStore;
    Game::Scripts::Core::Models::PlayerData _playerData;
    EventSystem::EventBus _bus;
    GameRandom _random; // the default seed, so every run rolls the same gems
    Models::GameTables _tables;
    Models::UpgradeDataContainer _upgradeData;
    Controllers::UpgradeController _upgradeController;
    Controllers::GridController _grid;
    Controllers::BreakableController _breakableController;
    Controllers::LaneController _laneController;
    Controllers::AreaBuffController _areaBuffController;
    std::unique_ptr<Engine::World> _world;
    PoolSystem::PoolManager* _pools = nullptr;
    Engine::Camera* _camera = nullptr;
    Input::GameInputObjects _input;
    LevelSystem::LevelLoader* _loader = nullptr;
    std::optional<Controllers::CharacterSpawner> _characterSpawner;
    std::optional<Controllers::MinerSpawner> _minerSpawner;
    std::optional<Controllers::StoneSpawner> _stoneSpawner;
    std::optional<Controllers::AreaBuffSpawner> _areaBuffSpawner;
    std::map<int32_t, LevelSystem::LevelData> _levels; // assets read so far, by level number

    std::vector<Entities::IGridSlot*> _slots;
    std::vector<Entities::ILane*> _lanes;
    std::vector<Entities::IBreakable*> _breakables;
    std::vector<Entities::IAreaBuff*> _areaBuffs;
    Entities::EndStone* _endStone = nullptr;
    std::optional<std::string> _loadError;
    bool _isLevelCompleted = false;
    int _levelCompletedCount = 0;
    int _saveCount = 0;
};

} // namespace Game::Integration
