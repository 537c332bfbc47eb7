// The tutorial in a running game: the hints it shows, the time it freezes and the stored step, through real taps,
// and what a player who closed the game in the middle of it finds on the next start.

#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "core/di/DependencyContainer.h"
#include "data/player/IPlayerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "engine/ui/RectTransform.h"
#include "ui/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialOverlay.h"

namespace Game::UI {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class TutorialSessionTest : public ::testing::Test {
protected:
    void Start() {
        App::GameOptions options;
        options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
        options.store = &Store;
        options.tutorial = true;
        Session.Start(options);
        for (int i = 0; i < 120 && !Session.GameScene(); ++i) {
            Session.Frame(FRAME);
        }
        ASSERT_NE(Session.GameScene(), nullptr);
        Run(0.3f); // past the level start
    }
    void TearDown() override { Session.Quit(); }

    void Run(float seconds) {
        for (float passed = 0; passed < seconds; passed += FRAME) {
            Session.Frame(FRAME);
        }
    }
    const TutorialOverlay& Overlay() { return *Session.GameScene()->tutorial.overlay; }
    int StoredStep() {
        return DependencyInjection::DependencyContainer::Instance()
            .Resolve<Scripts::Core::Interfaces::IPlayerData>()
            ->TutorialStep();
    }
    float TimeScale() { return Session.World().GetTime().TimeScale(); }
    void Tap(std::string_view name) {
        Engine::GameObject* object = Session.World().ActiveScene().Find(name);
        ASSERT_NE(object, nullptr) << name;
        const Engine::Vector2 at = object->GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center();
        Session.World().GetInput().QueuePointerDown(at);
        Session.World().GetInput().QueuePointerUp(at);
        Session.Frame(FRAME);
    }

    Engine::InMemoryPreferences Store;
    App::GameSession Session;
};

TEST_F(TutorialSessionTest, FirstStartPointsAtTheSpawnerWithTimeFrozenAndABuyMovesOnHalfASecondLater) {
    Start();
    EXPECT_EQ(StoredStep(), 0);
    EXPECT_EQ(Overlay().ShownText(), TutorialController::SPAWN_TEXT);
    EXPECT_TRUE(Overlay().IsHandShown());
    EXPECT_TRUE(Overlay().IsBlocking());
    EXPECT_EQ(TimeScale(), 0);

    Tap("SpawnerButton");
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(Overlay().IsHandShown());
    Run(0.4f);
    EXPECT_EQ(StoredStep(), 0);
    Run(0.2f);
    EXPECT_EQ(StoredStep(), 1);
    EXPECT_EQ(Overlay().ShownText(), TutorialController::PLACE_TEXT);
    EXPECT_FALSE(Overlay().IsBlocking());
    EXPECT_TRUE(Overlay().IsBottomBlockerShown());
    EXPECT_EQ(TimeScale(), 1);
}

// The hand is drawn beside the frame, not inside it, so it has to be moved along whenever the frame moves: in the
// middle of the place gesture the frame has left its start and the hand's fingertip is still on it.
TEST_F(TutorialSessionTest, TheHandStaysOnTheFrameWhileAGestureMovesIt) {
    Start();
    Tap("SpawnerButton");
    Run(0.6f);
    ASSERT_EQ(StoredStep(), 1);
    const Engine::Vector2 start = Overlay().FrameScreenPosition();
    Engine::GameObject* hand = Session.World().ActiveScene().Find("TutorialHand");
    ASSERT_NE(hand, nullptr);
    const auto* handRect = hand->GetComponent<Engine::UI::RectTransform>();

    Run(TutorialOverlay::MOVE_PAUSE_SECONDS + 0.3f); // into the move
    const Engine::Vector2 moving = Overlay().FrameScreenPosition();
    EXPECT_GT((moving - start).Magnitude(), 1.0f);
    EXPECT_NEAR(handRect->ScreenPosition().x, moving.x, 0.01f);
    EXPECT_NEAR(handRect->ScreenPosition().y, moving.y, 0.01f);
}

TEST_F(TutorialSessionTest, AGameClosedWhileFrozenStartsAgainWithTimeRunningUntilTheHintIsBack) {
    Start();
    ASSERT_EQ(TimeScale(), 0);
    Session.Quit();
    Start();
    EXPECT_EQ(StoredStep(), 0);
    EXPECT_EQ(Overlay().ShownText(), TutorialController::SPAWN_TEXT); // the hint that goes with the freeze
    Tap("SpawnerButton");
    EXPECT_EQ(TimeScale(), 1);
}

// Closed with the upgrade hint up: the upgrade panel is shut on the next start, so the hint first points at the
// button that opens it, with time running, and the frozen hint comes back once the panel is open.
TEST_F(TutorialSessionTest, ResumedAtTheUpgradeStepThePanelIsOpenedFirstWithTimeRunning) {
    Store.SetInt("TutorialStep", 6);
    Store.SetInt("Level", 2);
    Store.SetString("Diamond", "5");
    Start();
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Overlay().ShownText(), TutorialController::OPEN_UPGRADES_TEXT);

    Tap("UpgradeButton");
    EXPECT_EQ(Overlay().ShownText(), TutorialController::UPGRADE_TEXT);
    EXPECT_EQ(TimeScale(), 0);
    Tap("IncomeUpgradeButton");
    EXPECT_EQ(TimeScale(), 1);
    Run(0.3f);
    EXPECT_EQ(StoredStep(), 7);
    EXPECT_EQ(Overlay().ShownText(), TutorialController::CLOSE_UPGRADES_TEXT);
    Tap("BackButton");
    EXPECT_FALSE(Overlay().IsHandShown());
    EXPECT_EQ(StoredStep(), 7);
    EXPECT_EQ(TimeScale(), 1);
}

} // namespace
} // namespace Game::UI
