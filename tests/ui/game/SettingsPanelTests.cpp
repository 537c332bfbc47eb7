/*
 * Opens the game panel, which carries the settings, then taps their buttons and checks what is
 * visible, what the player data stores and whether sounds start. The tutorial step decides whether
 * the settings button shows at all, so it is set before the panel opens. Tapping that button
 * switches the extended part on or off at once, while the background's height follows over about
 * half a second. The toggles lie in the extended part, so the tests open it before they tap them.
 */
#include "ui/game/SettingsPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "core/pool/Pool.h"
#include "engine/audio/AudioSynthesizer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/feedback/SoundEffect.h"
#include "game/feedback/SoundEffectContainer.h"
#include "game/feedback/SoundEffectSpawner.h"
#include "game/feedback/SoundKeys.h"
#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

using Quill::Navigation::ViewTypes;

class SettingsPanelTest : public GameUiTest {
protected:
    // The default step of 7 is past step four, so the settings button is there to be tapped.
    void Open(int32_t tutorialStep = 7) {
        PlayerData.SetTutorialStep(tutorialStep);
        Panels().Change(ViewTypes::GamePanel);
        Frame();
    }
    float BackgroundHeight() { return Find("SettingsBackground").GetComponent<Engine::UI::RectTransform>()->Size().y; }
    std::string IconSprite() { return Find("SettingsIcon").GetComponent<Engine::UI::Image>()->Sprite(); }
};

TEST_F(SettingsPanelTest, TheSettingsButtonWaitsForTheTutorialToPassStepFour) {
    Open(2);
    EXPECT_FALSE(IsActive("SettingsButton"));
    EXPECT_TRUE(Ui.settingsPanel->IsListening());
    // No frame runs between this write and the checks: the panel reacts to the change itself, and
    // stops listening once the button is shown.
    PlayerData.SetTutorialStep(5);
    EXPECT_TRUE(IsActive("SettingsButton"));
    EXPECT_FALSE(Ui.settingsPanel->IsListening());
}

TEST_F(SettingsPanelTest, TheButtonOpensAndClosesTheExtendedSettings) {
    Open();
    EXPECT_FALSE(IsActive("ExtendedSettingsPanel"));
    EXPECT_EQ("icon_settings", IconSprite());
    EXPECT_FLOAT_EQ(130.0f, BackgroundHeight());

    Tap("SettingsButton");
    EXPECT_TRUE(IsActive("ExtendedSettingsPanel"));
    EXPECT_EQ("icon_settings_pressed", IconSprite());
    EXPECT_EQ(1, Counts.SettingsButtonClicked);
    // Halfway through the growth the height must lie strictly between its two ends, which rules
    // out a jump.
    Wait(0.25f);
    EXPECT_GT(BackgroundHeight(), 130.0f);
    EXPECT_LT(BackgroundHeight(), 520.0f);
    Wait(0.3f);
    EXPECT_FLOAT_EQ(520.0f, BackgroundHeight()); // room for the three toggles

    Tap("SettingsButton");
    // The extended part is hidden at once, while the background still needs its half second to
    // shrink.
    EXPECT_FALSE(IsActive("ExtendedSettingsPanel"));
    EXPECT_EQ("icon_settings", IconSprite());
    Wait(0.55f);
    EXPECT_FLOAT_EQ(130.0f, BackgroundHeight());
    EXPECT_EQ(2, Counts.SettingsButtonClicked);
}

// The reopen closes the settings and leaves them not active, so one click opens them again.
TEST_F(SettingsPanelTest, AfterTheGamePanelReopensOneClickOpensTheSettings) {
    Open();
    Tap("SettingsButton");
    Wait(0.6f);
    // The game panel is already open, so this change reopens it. The height must be back at 130 at
    // once, with no shrinking to wait for.
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_FALSE(IsActive("ExtendedSettingsPanel"));
    EXPECT_FALSE(Ui.settingsPanel->IsSettingsActive());
    EXPECT_FLOAT_EQ(130.0f, BackgroundHeight());

    Frame();
    EXPECT_FLOAT_EQ(130.0f, BackgroundHeight()); // no flash back to where it was before the reopen
    // Had the settings still counted as active after the reopen, this click would have closed them
    // instead.
    Tap("SettingsButton");
    EXPECT_TRUE(IsActive("ExtendedSettingsPanel"));
    Wait(0.6f);
    EXPECT_FLOAT_EQ(520.0f, BackgroundHeight());
}

TEST_F(SettingsPanelTest, EachToggleStoresItsSettingAtEveryClickAndShowsOffOnlyWhileOff) {
    Open();
    Tap("SettingsButton");
    struct Toggle {
        const char* Name;
        const char* OffImage;
        // A pointer to the getter lets the same steps run for both settings, called on the
        // fixture's player data.
        bool (Game::Scripts::Core::Models::PlayerData::*Setting)() const;
    };
    using Data = Game::Scripts::Core::Models::PlayerData;
    for (const Toggle toggle : {Toggle{"SoundButton", "SoundOffImage", &Data::SoundEnabled},
                                Toggle{"HapticButton", "HapticOffImage", &Data::HapticEnabled}}) {
        SCOPED_TRACE(toggle.Name);
        EXPECT_TRUE((PlayerData.*toggle.Setting)());
        EXPECT_FALSE(IsActive(toggle.OffImage));
        Tap(toggle.Name);
        EXPECT_FALSE((PlayerData.*toggle.Setting)());
        EXPECT_TRUE(IsActive(toggle.OffImage));
        Tap(toggle.Name);
        EXPECT_TRUE((PlayerData.*toggle.Setting)());
        EXPECT_FALSE(IsActive(toggle.OffImage));
    }
}

TEST_F(SettingsPanelTest, TheSoundToggleSilencesTheSoundEffects) {
    Engine::SoundDescription pick;
    pick.Name = "pick";
    pick.Layers.push_back(Engine::SoundLayer{});
    // Declared before the spawner, which is given its address, so that it is destroyed after the
    // spawner.
    Game::Models::SoundEffectContainer sounds;
    sounds.soundEffectDictionary().Set(std::string(Game::Models::SoundKeys::MinerHit),
                                       Engine::AudioSynthesizer::Synthesize(pick));
    Game::Controllers::SoundEffectSpawner spawner(&sounds, &PlayerData, &EventBus, Pools);
    spawner.Initialize();
    auto& players = *Container.Resolve<PoolSystem::Pool<Game::Entities::SoundEffect>>("sfx");

    Open();
    Tap("SettingsButton");
    // The first hit is fired with sound on, which proves that the event does start a player.
    // Otherwise the unchanged count after muting would show nothing.
    EventBus.Fire(EventSystem::Events::OnMinerHit());
    EXPECT_EQ(1u, players.ActiveCount());

    Tap("SoundButton");
    EXPECT_FALSE(PlayerData.SoundEnabled());
    EventBus.Fire(EventSystem::Events::OnMinerHit());
    EXPECT_EQ(1u, players.ActiveCount()); // the one playing finishes; nothing new starts

    Tap("SoundButton");
    EventBus.Fire(EventSystem::Events::OnMinerHit());
    // The first sound is still playing, so the new one makes two.
    EXPECT_EQ(2u, players.ActiveCount());
}

} // namespace
} // namespace UiTests
