/*
 * Checks that the game panel's buff indicators follow two sources: the state saved with the
 * player, read when the panel opens, and the buff events fired while it is open. Changing the view
 * opens and closes the panel, so the order of saving, firing and changing decides what each test
 * sees.
 */
#include "ui/game/AreaBuffPanel.h"

#include <gtest/gtest.h>

#include "data/records/AreaBuffStateContainer.h"
#include "game/buffs/EffectType.h"
#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

using Game::Entities::EffectType;
using Quill::Navigation::ViewTypes;

using AreaBuffPanelTest = GameUiTest;

// The 25 is only a filler amount; the tests look at the type and at whether the buff is on.
Game::Scripts::Core::Models::AreaBuffInfo Buff(const char* id, int32_t type, bool active) {
    return {id, Game::Models::AreaBuffStats{type, 25, active}};
}

TEST_F(AreaBuffPanelTest, TheSavedLevelShowsTheBuffsThatAreOn) {
    Game::Scripts::Core::Models::AreaBuffStateContainer saved;
    saved.AreaBuffState = Game::Scripts::Core::Models::AreaBuffState{
        {Buff("0", 0, false), Buff("1", 2, true), Buff("2", 7, true)}}; // an unknown kind is ignored
    PlayerData.SetAreaBuffStateContainer(saved);

    Panels().Change(ViewTypes::GamePanel);
    EXPECT_FALSE(IsActive("MovementBuffIndicator"));
    EXPECT_FALSE(IsActive("DiggingBuffIndicator"));
    EXPECT_TRUE(IsActive("IncomeBuffIndicator"));
    // The unknown type 7 must be passed over without an error in the log.
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(AreaBuffPanelTest, ABuffSwitchingOnShowsItsIndicatorUntilTheNextOpening) {
    Panels().Change(ViewTypes::GamePanel);
    EventBus.Fire(EventSystem::Events::ActivateAreaBuff(EffectType::DiggingSpeed, 30));
    EXPECT_TRUE(IsActive("DiggingBuffIndicator"));
    EventBus.Fire(EventSystem::Events::ActivateAreaBuff(EffectType::MovementSpeed, 30));
    EXPECT_TRUE(IsActive("MovementBuffIndicator"));

    Panels().Change(ViewTypes::GamePanel); // nothing saved: a fresh level
    EXPECT_FALSE(IsActive("DiggingBuffIndicator"));
    EXPECT_FALSE(IsActive("MovementBuffIndicator"));
}

TEST_F(AreaBuffPanelTest, AClosedPanelHearsNoBuffsAndAReopenedOneHearsEachOnce) {
    Panels().Change(ViewTypes::GamePanel);
    Panels().Change(ViewTypes::MainPanel);
    // Fired while the panel is closed and not saved, so the reopened panel has no way to know of
    // it.
    EventBus.Fire(EventSystem::Events::ActivateAreaBuff(EffectType::Income, 30));
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_FALSE(IsActive("IncomeBuffIndicator"));

    // The panel opened twice: one subscription, so no handler is left behind when it closes.
    Panels().Change(ViewTypes::MainPanel);
    EventBus.Fire(EventSystem::Events::ActivateAreaBuff(EffectType::Income, 30));
    // ActiveSelf reads the indicator's own flag. The closed panel around it would make a check of
    // the whole hierarchy false even if a leftover handler had switched it on.
    EXPECT_FALSE(Find("IncomeBuffIndicator").ActiveSelf());
}

} // namespace
} // namespace UiTests
