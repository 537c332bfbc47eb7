#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/player/PlayerData.h"
#include "data/support/StoreTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/input/GameInput.h"
#include "game/input/IInputSystem.h"
#include "game/input/InputSystem.h"
#include "services/analytics/IAnalyticsManager.h"
#include "ui/game/GameSceneUi.h"
#include "ui/game/IDebugPanelHost.h"
#include "ui/navigation/Navigation.h"
#include "ui/navigation/PanelManager.h"

namespace UiTests {

// Keeps the levels of the next-level presses; every other event is ignored.
class RecordingAnalytics final : public AnalyticSystem::IAnalyticsManager {
public:
    std::vector<int32_t> NextLevelPresses;

    void SendNextLevelUIButtonPressedEvent(int32_t level) override { NextLevelPresses.push_back(level); }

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
    void SendSpawnedEvent(int32_t) override {}
    void SendMergeEvent(int32_t) override {}
};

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

// The game scene's UI over a first-run player data, with the game input's camera, receiver and input system, and
// the services the panels take from the container. Touches go through the engine's input queue, as the headless
// runner sends them.
class GameUiTest : public DataTests::StoreTest {
protected:
    GameUiTest() {
        Container.Clear();
        PlayerData.Init();
        Container.Register<EventSystem::EventBus>(EventBus);
        Container.Register<Game::Scripts::Core::Interfaces::IPlayerData>(PlayerData);
        Container.Register<AnalyticSystem::IAnalyticsManager>(Analytics);
        Container.Register<Game::UI::IDebugPanelHost>(DebugHost);
        EventBus.Subscribe<EventSystem::Events::OnLevelStarted>(
            EventSystem::Handler(&Flow, &FlowListener::OnLevelStarted));
        EventBus.Subscribe<EventSystem::Events::OnReturnToMain>(
            EventSystem::Handler(&Flow, &FlowListener::OnReturnToMain));

        Engine::Camera& camera = Game::Input::BuildGameCamera(World);
        Engine::UI::EventTrigger& receiver = Game::Input::BuildPointerReceiver(World);
        Container.Register<Game::Input::IInputSystem>(Game::Input::BuildInputSystem(World, camera, receiver));
        Ui = Game::UI::BuildGameSceneUi(World);
    }
    ~GameUiTest() override { Container.Clear(); }

    Quill::Navigation::PanelManager& Panels() { return *Quill::Navigation::Navigation::Panel(); }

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
    FlowListener Flow;
    Engine::World World; // last, so it goes first: its objects let go of the services above
    Game::UI::GameSceneUi Ui;
};

} // namespace UiTests
