#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "core/pool/IPoolManager.h"
#include "core/pool/PoolContainer.h"
#include "core/pool/PoolManager.h"
#include "data/player/PlayerData.h"
#include "data/support/StoreTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/feedback/SoundEffectPrefabs.h"
#include "game/grid/IGrid.h"
#include "game/input/GameInput.h"
#include "game/input/IInputSystem.h"
#include "game/input/InputSystem.h"
#include "game/random/GameRandom.h"
#include "game/upgrades/CharacterPurchase.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeDataContainer.h"
#include "services/analytics/IAnalyticsManager.h"
#include "ui/game/CurrencyIconPrefabs.h"
#include "ui/game/GameSceneUi.h"
#include "ui/game/HelperExtensions.h"
#include "ui/game/IDebugPanelHost.h"
#include "ui/navigation/Navigation.h"
#include "ui/navigation/PanelManager.h"

namespace UiTests {

// Keeps the levels of the next-level presses; every other event is ignored.
class RecordingAnalytics final : public AnalyticSystem::IAnalyticsManager {
public:
    std::vector<int32_t> NextLevelPresses;
    std::vector<int32_t> SpawnedLevels;

    void SendNextLevelUIButtonPressedEvent(int32_t level) override { NextLevelPresses.push_back(level); }
    void SendSpawnedEvent(int32_t level) override { SpawnedLevels.push_back(level); }

    void SendLevelStartEvent(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void SendLevelCompletedEvent(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                 int32_t, int32_t, std::string_view, std::string_view) override {}
    void SendLevelFailEvent(int32_t) override {}
    void SendTransactionEvent(int32_t, std::string_view, int64_t, int64_t, std::string_view) override {}
    void SendInterstitialStartedEvent(int32_t) override {}
    void SendInterstitialFailedEvent(int32_t) override {}
    void SendInterstitialCompletedEvent(int32_t) override {}
    void SendRewardedAdFailedLoadingEvent(int32_t) override {}
    void SendRewardedClickedEvent(int32_t) override {}
    void SendRewardedShownEvent(int32_t) override {}
    void SendRewardedCompletedEvent(int32_t) override {}
    void SendRewardedFailedEvent(int32_t) override {}
    void SendBannerShownEvent(int32_t) override {}
    void SendMergeEvent(int32_t) override {}
};

// A grid whose only answer that matters to the UI is whether a slot is free.
class StubGrid final : public Game::Controllers::IGrid {
public:
    bool Free = true;

    const std::vector<Game::Entities::IGridSlot*>& GridSlots() const override { return _slots; }
    void Initialize(EventSystem::EventBus&, const std::optional<Game::Scripts::Core::Models::GridState>&,
                    std::vector<Game::Entities::IGridSlot*>) override {}
    bool TryGetAvailableSlot(Game::Entities::IGridSlot*& slot) const override {
        slot = nullptr;
        return false;
    }
    bool HasAvailableSlot() const override { return Free; }
    std::vector<Game::Scripts::Core::Models::SlotState> GetSlotStates() const override { return {}; }
    Game::Entities::IGridSlot* GetSlotWithId(std::string_view) const override { return nullptr; }

private:
    std::vector<Game::Entities::IGridSlot*> _slots;
};

// The upgrade table the UI tests play with: the spawner "0" at a base price of 14, movement "1" and digging "2" at
// 2, 4, 7, 11, 16 gems and income "3" at 1, 3, 6, 10, 15, the three stopping at level 6.
inline Game::Models::UpgradeDataContainer TestUpgradeTable() {
    using Game::Models::UpgradeData;
    return Game::Models::UpgradeDataContainer({
        UpgradeData{"0", "New Miner", "", UpgradeData::NO_MAX_LEVEL, {14}},
        UpgradeData{"1", "Movement Speed", "", 6, {2, 4, 7, 11, 16}},
        UpgradeData{"2", "Digging Speed", "", 6, {2, 4, 7, 11, 16}},
        UpgradeData{"3", "Income", "", 6, {1, 3, 6, 10, 15}},
    });
}

class CountingDebugHost final : public Game::UI::IDebugPanelHost {
public:
    int TriggerEnabled = 0;
    void EnableTrigger() override { ++TriggerEnabled; }
};

// What the level flow fires and the panels hear: started levels, with whether the panel manager was idle then, and
// returns to main.
struct FlowListener {
    std::vector<int32_t> StartedLevels;
    std::vector<bool> ManagerIdleAtStart;
    int ReturnsToMain = 0;

    void OnLevelStarted(const EventSystem::Events::OnLevelStarted& e) {
        StartedLevels.push_back(e.Level);
        ManagerIdleAtStart.push_back(Quill::Navigation::Navigation::Panel()->ActiveView() == nullptr);
    }
    void OnReturnToMain() { ++ReturnsToMain; }
};

// How often each event the game screen fires or hears was fired.
struct EventCounts {
    int CoinSpawned = 0;
    int CoinCollected = 0;
    int GemCollected = 0;
    int AddButtonClicked = 0;
    int SaveLevelState = 0;
    int UpgradePanelShown = 0;
    int UpgradePanelHidden = 0;
    int SettingsButtonClicked = 0;

    void OnCoinSpawned() { ++CoinSpawned; }
    void OnCoinCollected() { ++CoinCollected; }
    void OnGemCollected() { ++GemCollected; }
    void OnAddButtonClicked() { ++AddButtonClicked; }
    void OnSaveLevelState() { ++SaveLevelState; }
    void OnUpgradePanelShown() { ++UpgradePanelShown; }
    void OnUpgradePanelHidden() { ++UpgradePanelHidden; }
    void OnSettingsButtonClicked() { ++SettingsButtonClicked; }

    void ListenTo(EventSystem::EventBus& bus) {
        namespace E = EventSystem::Events;
        using EventSystem::Handler;
        bus.Subscribe<E::OnCoinSpawned>(Handler(this, &EventCounts::OnCoinSpawned));
        bus.Subscribe<E::OnCoinCollected>(Handler(this, &EventCounts::OnCoinCollected));
        bus.Subscribe<E::OnGemCollected>(Handler(this, &EventCounts::OnGemCollected));
        bus.Subscribe<E::OnAddButtonClicked>(Handler(this, &EventCounts::OnAddButtonClicked));
        bus.Subscribe<E::OnSaveLevelState>(Handler(this, &EventCounts::OnSaveLevelState));
        bus.Subscribe<E::OnUpgradePanelShown>(Handler(this, &EventCounts::OnUpgradePanelShown));
        bus.Subscribe<E::OnUpgradePanelHidden>(Handler(this, &EventCounts::OnUpgradePanelHidden));
        bus.Subscribe<E::OnSettingsButtonClicked>(Handler(this, &EventCounts::OnSettingsButtonClicked));
    }
};

// The game scene's UI over a first-run player data, with the game input's camera, receiver and input system, and
// the services the panels take from the container: the upgrade controller over TestUpgradeTable, a stub grid, the
// pools of the flying icons and the sound players, the run's random source. Touches go through the engine's input
// queue, as the headless runner sends them.
class GameUiTest : public DataTests::StoreTest {
protected:
    GameUiTest() {
        Container.Clear();
        Game::UI::HelperExtensions::SetDecimalSeparator("."); // whatever the machine's locale
        PlayerData.Init();
        Container.Register<EventSystem::EventBus>(EventBus);
        Container.Register<Game::Scripts::Core::Interfaces::IPlayerData>(PlayerData);
        Container.Register<AnalyticSystem::IAnalyticsManager>(Analytics);
        Container.Register<Game::UI::IDebugPanelHost>(DebugHost);
        Container.Register<Game::Models::UpgradeDataContainer>(Upgrades);
        UpgradeController.Initialize(PlayerData, EventBus, Upgrades);
        Container.Register(UpgradeController);
        Container.Register<Game::Controllers::IGrid>(Grid);
        Container.Register(Purchase);
        Container.Register(Random);
        Counts.ListenTo(EventBus);
        BuildPools();
        EventBus.Subscribe<EventSystem::Events::OnLevelStarted>(
            EventSystem::Handler(&Flow, &FlowListener::OnLevelStarted));
        EventBus.Subscribe<EventSystem::Events::OnReturnToMain>(
            EventSystem::Handler(&Flow, &FlowListener::OnReturnToMain));

        Engine::Camera& camera = Game::Input::BuildGameCamera(World);
        Engine::UI::EventTrigger& receiver = Game::Input::BuildPointerReceiver(World);
        Container.Register<Game::Input::IInputSystem>(Game::Input::BuildInputSystem(World, camera, receiver));
        Ui = Game::UI::BuildGameSceneUi(World);
    }
    ~GameUiTest() override {
        Container.Clear();
        Game::UI::HelperExtensions::SetDecimalSeparator(std::nullopt);
    }

    void BuildPools() {
        Game::UI::CurrencyIconPrefabs::Register();
        Game::Entities::SoundEffectPrefabs::Register();
        PoolSystem::PoolContainer pools;
        pools.PoolDataList = {{"coin", Game::UI::CurrencyIconPrefabs::COIN_ICON_PREFAB},
                              {"diamond", Game::UI::CurrencyIconPrefabs::GEM_ICON_PREFAB},
                              {"sfx", Game::Entities::SoundEffectPrefabs::SOUND_EFFECT_PREFAB}};
        Engine::GameObject& object = World.CreateGameObject("PoolManager", nullptr, false);
        Pools = &object.AddComponent<PoolSystem::PoolManager>(std::vector<PoolSystem::PoolContainer>{pools});
        object.SetActive(true);
        Container.Register<PoolSystem::IPoolManager>(*Pools);
    }

    Quill::Navigation::PanelManager& Panels() { return *Quill::Navigation::Navigation::Panel(); }
    // The text of the label with that name, as the headless runner dumps it.
    std::string TextOf(std::string_view name) {
        const Engine::UI::Text* text = Find(name).GetComponent<Engine::UI::Text>();
        return text ? text->GetText() : std::string("<no label>");
    }

    void Frame(float seconds = 0.05f) { World.Step(seconds); }
    // Frames of 0.05 s until seconds have passed.
    void Wait(float seconds) {
        for (float passed = 0; passed < seconds - 1e-4f; passed += 0.05f) {
            Frame();
        }
    }

    Engine::GameObject& Find(std::string_view name) {
        Engine::GameObject* object = World.ActiveScene().Find(name);
        if (!object) {
            ADD_FAILURE() << "no object named " << name;
            throw std::runtime_error("missing object");
        }
        return *object;
    }
    Engine::UI::Rect ScreenRect(std::string_view name) {
        return Find(name).GetComponent<Engine::UI::RectTransform>()->ScreenRect();
    }
    // A press and release at a screen point within one frame.
    void TapAt(Engine::Vector2 screen) {
        World.GetInput().QueuePointerDown(screen);
        World.GetInput().QueuePointerUp(screen);
        Frame();
    }
    // A tap in the middle of the named element, as the headless runner taps by name.
    void Tap(std::string_view name) { TapAt(ScreenRect(name).Center()); }
    bool IsActive(std::string_view name) { return Find(name).ActiveInHierarchy(); }

    DependencyInjection::DependencyContainer& Container = DependencyInjection::DependencyContainer::Instance();
    Game::Scripts::Core::Models::PlayerData PlayerData;
    EventSystem::EventBus EventBus;
    RecordingAnalytics Analytics;
    CountingDebugHost DebugHost;
    Game::Models::UpgradeDataContainer Upgrades = TestUpgradeTable();
    Game::Controllers::UpgradeController UpgradeController;
    StubGrid Grid;
    Game::Controllers::CharacterPurchase Purchase{PlayerData, EventBus, UpgradeController, Upgrades, Grid};
    Game::GameRandom Random{7};
    PoolSystem::PoolManager* Pools = nullptr;
    FlowListener Flow;
    EventCounts Counts;
    Engine::World World; // last, so it goes first: its objects let go of the services above
    Game::UI::GameSceneUi Ui;
};

} // namespace UiTests
