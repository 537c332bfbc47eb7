/*
 * Drives the haptics controller with bus events and compares the vibrations a recording device has
 * noted. The fixture makes that device the current one for the whole process, so the controller
 * finds it without being handed it. Whether events get through depends on the haptics setting in
 * the player data, which the tests change before and after Initialize.
 */
#include "game/feedback/TapticController.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/events/EventBus.h"
#include "data/player/PlayerData.h"
#include "data/support/StoreTest.h"
#include "engine/haptics/RecordingHaptics.h"

namespace GameTests {
namespace {

namespace Events = EventSystem::Events;
using Engine::HapticKind;

class TapticControllerTest : public DataTests::StoreTest {
protected:
    TapticControllerTest() {
        PlayerData.Init();
        Engine::Haptics::SetCurrent(&Motor);
    }
    // Clears the global pointer before Motor is destroyed, so it is not left pointing at a dead
    // object.
    ~TapticControllerTest() override { Engine::Haptics::SetCurrent(nullptr); }

    void PlayTheThreeEvents() {
        Bus.Fire(Events::OnCharacterSpawn(nullptr, nullptr, nullptr));
        Bus.Fire(Events::OnCharacterLevelUp());
        Bus.Fire(Events::OnLevelCompleted());
    }

    Game::Scripts::Core::Models::PlayerData PlayerData;
    EventSystem::EventBus Bus;
    Engine::RecordingHaptics Motor;
    // Declared last and so destroyed first, while the player data and bus it was given still
    // exist.
    Game::Controllers::TapticController Taptic;
};

TEST_F(TapticControllerTest, LaunchesMergesAndWonLevelsVibrateEachTime) {
    Taptic.Initialize(&PlayerData, &Bus);
    PlayTheThreeEvents();
    Bus.Fire(Events::OnCharacterSpawn(nullptr, nullptr, nullptr)); // no throttling
    EXPECT_EQ((std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::HeavyImpact, HapticKind::Success,
                                       HapticKind::MediumImpact}),
              Motor.Recorded());
}

TEST_F(TapticControllerTest, WithHapticsOffNothingVibratesUntilTheyAreOnAgain) {
    Taptic.Initialize(&PlayerData, &Bus);
    PlayerData.SetHapticEnabled(false);
    PlayTheThreeEvents();
    EXPECT_TRUE(Motor.Recorded().empty());

    PlayerData.SetHapticEnabled(true);
    // Setting the same value again must not subscribe a second time; the single event below may
    // leave just one entry.
    PlayerData.SetHapticEnabled(true);
    Bus.Fire(Events::OnCharacterSpawn(nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<HapticKind>{HapticKind::MediumImpact}), Motor.Recorded());
}

TEST_F(TapticControllerTest, HapticsStoredOffKeepItStillFromTheStart) {
    // Set before Initialize, which has to read the stored value, as no change follows to tell it.
    PlayerData.SetHapticEnabled(false);
    Taptic.Initialize(&PlayerData, &Bus);
    EXPECT_FALSE(Taptic.IsListening());
    PlayTheThreeEvents();
    EXPECT_TRUE(Motor.Recorded().empty());
}

TEST_F(TapticControllerTest, DisposeAndASecondInitializeLeaveOneSubscriptionOrNone) {
    Taptic.Initialize(&PlayerData, &Bus);
    Taptic.Initialize(&PlayerData, &Bus);
    Bus.Fire(Events::OnCharacterLevelUp());
    EXPECT_EQ(1u, Motor.Recorded().size());

    Taptic.Dispose();
    // Switching off and on would bring the subscriptions back if Dispose had kept watching the
    // setting. The count of 1 is the level-up from before.
    PlayerData.SetHapticEnabled(false);
    PlayerData.SetHapticEnabled(true);
    PlayTheThreeEvents();
    EXPECT_EQ(1u, Motor.Recorded().size());
}

} // namespace
} // namespace GameTests
