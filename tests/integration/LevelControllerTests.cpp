// The level flow of the real game scene: which asset a level number plays, the delays of the level start and the
// level-end panel in real time, the state a win clears and keeps, the debug keys, and level data that should never
// occur (an empty list, a level without an end stone, a broken asset), which the game reports and survives.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "IntegrationTest.h"
#include "core/events/Events.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "levels/data/LevelData.h"
#include "ui/game/LevelEndPanel.h"
#include "ui/navigation/Navigation.h"
#include "ui/navigation/PanelManager.h"

namespace Game::Integration {
namespace {

namespace Events = EventSystem::Events;
using Controllers::LevelController;

// One row of the table: the three arguments of LevelIndexFor in order, then the expected answer.
// The answer is counted from 1 so that it reads like a level number, while the function returns an
// index from 0.
struct IndexCase {
    int32_t level;
    size_t count;
    int32_t loopStart;
    std::optional<size_t> position; // 1-based, none for no level
};

TEST(LevelChoice, TheListIsPlayedOnceThenLoopsFromTheLoopStartLevel) {
    // With 14 levels and a loop start of 2, the loop holds 13 levels (2 to 14): level 15 plays 2,
    // level 27 plays 14 and level 28 is back at 2. A loop start outside the list (20, 0, -5)
    // counts as 1, so 15 plays 1 and 29 does again. A loop start of 14 repeats the last level.
    // Level numbers below 1 play the first level, and an empty list gives none.
    const IndexCase CASES[] = {
        {1, 14, 2, 1},   {14, 14, 2, 14},  {15, 14, 2, 2},  {16, 14, 2, 3},   {27, 14, 2, 14},  {28, 14, 2, 2},
        {15, 14, 20, 1}, {28, 14, 20, 14}, {29, 14, 20, 1}, {15, 14, 14, 14}, {99, 14, 14, 14}, {15, 14, 0, 1},
        {16, 14, -5, 2}, {0, 14, 2, 1},    {-3, 14, 2, 1},  {1, 1, 2, 1},     {7, 1, 1, 1},     {3, 0, 2, std::nullopt},
    };
    for (const IndexCase& row : CASES) {
        SCOPED_TRACE("level " + std::to_string(row.level) + " of " + std::to_string(row.count) + ", loop from " +
                     std::to_string(row.loopStart));
        const std::optional<size_t> index = LevelController::LevelIndexFor(row.level, row.count, row.loopStart);
        // Presence is compared first, and a mismatch ends the test, so the dereferences below have
        // a value on both sides.
        ASSERT_EQ(row.position.has_value(), index.has_value());
        if (index) {
            EXPECT_EQ(*row.position, *index + 1);
        }
    }
}

// The key of the open panel, or an empty string while there is no panel manager, so a comparison
// fails with a readable message instead of dereferencing null.
std::string OpenPanel() {
    Quill::Navigation::PanelManager* panels = Quill::Navigation::Navigation::Panel();
    return panels ? panels->ActiveViewKey() : std::string();
}

int EventCount(GameplayFixture& game, const std::string& name) {
    int count = 0;
    for (const AnalyticSystem::AnalyticsEvent& event : game.Analytics().Events()) {
        count += event.Name == name ? 1 : 0;
    }
    return count;
}

TEST(LevelFlowTiming, TheLevelStartsAndTheLevelEndPanelOpensInRealTimeEvenWithTheGameFrozen) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    int started = 0;
    // Subscribed after the constructor has already run past the first level's start, so the count
    // covers the level loaded below.
    game.Bus().Subscribe<Events::OnLevelStarted>(EventSystem::ParameterlessHandler([&] { ++started; }));
    // At time scale 0 a delay measured in game time would not end, so the start and the panel
    // below can come only from real-time delays.
    game.World().GetTime().SetTimeScale(0);

    game.LoadLevel(2);
    // The start is due 0.1 s after the load. Five frames stop short of it and seven pass it, which
    // avoids the sixth, where rounding would decide.
    game.Frames(5); // 0.083 s
    EXPECT_EQ(0, started);
    game.Frames(2); // 0.117 s
    EXPECT_EQ(1, started);
    EXPECT_EQ(1, EventCount(game, "level_started"));

    int opened = 0;
    ASSERT_NE(nullptr, game.Scene().ui.levelEndPanel);
    // The id is kept to remove the listener at the end: it writes to a local that is destroyed
    // before the game is.
    const Engine::ListenerId listener = game.Scene().ui.levelEndPanel->Opened().AddListener([&] { ++opened; });
    game.Bus().Fire(Events::OnLevelCompleted());
    game.Frames(29); // 0.483 s
    EXPECT_EQ("GamePanel", OpenPanel());
    game.Frames(2); // 0.517 s
    EXPECT_EQ("LevelEndPanel", OpenPanel());
    // Long enough to show that the panel does not open a second time.
    game.Step(3);
    EXPECT_EQ(1, opened);
    game.Scene().ui.levelEndPanel->Opened().RemoveListener(listener);
    EXPECT_EQ(1, EventCount(game, "level_completed"));
    ExpectQuiet(log);
}

TEST(LevelFlowEnd, AWinClearsTheLevelAndTheCoinButKeepsDiamondsUpgradesAndTheLevelNumber) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    SetUpgradeLevel(game, "2", 3);
    game.PlayerData().SetCoin(500);
    game.PlayerData().SetDiamond(42);
    game.LoadLevel(2);
    // Puts a character on the grid, so that the checks after the win have something to find
    // cleared.
    ASSERT_NE(nullptr, game.Buy());
    game.Step(0.2f);
    const int savesBefore = game.SaveCount();

    // No frame runs between this and the checks, so the state must be cleared within Fire itself.
    game.Bus().Fire(Events::OnLevelCompleted());
    EXPECT_EQ(0, game.Coin());
    EXPECT_EQ(42, game.PlayerData().Diamond().get_si());
    EXPECT_EQ(2, game.PlayerData().Level());
    EXPECT_EQ(3, game.Upgrades().GetUpgradeState("2")->level);
    EXPECT_EQ(0, game.PlayerData().SpawnerCount()) << "the next level's first character is free again";
    // The grid state stays present with an empty slot list, whereas the stone and area buff states
    // are absent altogether.
    const auto grid = game.PlayerData().GridStateContainer().GridState;
    ASSERT_TRUE(grid.has_value());
    EXPECT_TRUE(grid->slotStates.empty());
    EXPECT_FALSE(game.PlayerData().BreakableStateContainer().BreakableState.has_value());
    EXPECT_FALSE(game.PlayerData().AreaBuffStateContainer().AreaBuffState.has_value());

    // A hit or a drop after the win (a miner still at work, a finger on the board) saves nothing.
    game.Bus().Fire(Events::OnSaveLevelState());
    // The fixture skips its count while the level is completed, so this shows the completed flag
    // still set; the two checks below show that the stored state was not written again.
    EXPECT_EQ(savesBefore, game.SaveCount());
    EXPECT_TRUE(game.PlayerData().GridStateContainer().GridState->slotStates.empty());
    EXPECT_FALSE(game.PlayerData().BreakableStateContainer().BreakableState.has_value());

    game.LoadLevel(3); // the continue path: saving resumes in the next level
    game.Bus().Fire(Events::OnSaveLevelState());
    EXPECT_EQ(savesBefore + 1, game.SaveCount());
    ExpectQuiet(log);
}

TEST(LevelFlowDebugKeys, AFailsDCompletesRRebuildsAndCDisposes) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    game.LoadLevel(3);
    Engine::Input& input = game.World().GetInput();

    input.QueueKeyDown(Engine::KeyCode::R);
    // The key is queued but not handled until the next frame, so this is still the old level's
    // root. Afterwards it is compared by address and not dereferenced.
    Engine::GameObject* before = game.LevelRoot();
    game.Frames(1);
    ASSERT_NE(nullptr, game.LevelRoot());
    EXPECT_NE(before, game.LevelRoot()) << "R builds the level anew";
    EXPECT_EQ("3", game.Level().CurrentLevelData()->id);

    input.QueueKeyDown(Engine::KeyCode::A);
    game.Frames(1);
    EXPECT_EQ(1, EventCount(game, "level_failed"));
    EXPECT_EQ("LevelEndPanel", OpenPanel()) << "a failed level shows the panel at once";
    EXPECT_FALSE(game.IsLevelCompleted());

    input.QueueKeyDown(Engine::KeyCode::D);
    game.Frames(1);
    EXPECT_EQ(1, game.LevelCompletedCount());
    EXPECT_TRUE(game.IsLevelCompleted());

    input.QueueKeyDown(Engine::KeyCode::C);
    game.Frames(1);
    EXPECT_EQ(nullptr, game.LevelRoot());
    EXPECT_EQ(nullptr, game.Level().CurrentLevelData());
    // Longer than the delay between a win and its panel, so what the D key left pending also falls
    // due with no level built.
    game.Step(1); // frames go on without a level
    ExpectQuiet(log);
}

TEST(LevelFlowBadData, AnEmptyLevelListIsOneErrorAndTheGameRunsOn) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    // A copy, because the event below replaces the controller's list and the test puts the real
    // one back at the end.
    const std::vector<const LevelSystem::LevelData*> levels = game.Level().LevelDataList();
    game.Bus().Fire(Events::OnSetLevelDataList({}));
    // Fired directly because LoadLevel throws when no level was built, which is the expected
    // result here.
    game.Bus().Fire(Events::OnPrepareLevel());
    EXPECT_EQ(nullptr, game.LevelRoot());
    EXPECT_EQ(std::vector<std::string>{std::string(LevelController::EMPTY_LEVEL_LIST)},
              log.Messages(Engine::LogLevel::Error));
    game.Step(1);

    game.Bus().Fire(Events::OnSetLevelDataList(levels));
    game.LoadLevel(4);
    EXPECT_EQ("4", game.Level().CurrentLevelData()->id);
}

TEST(LevelFlowBadData, ALevelWithoutAnEndStoneIsOneErrorAndTheGameRunsOn) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    const std::vector<const LevelSystem::LevelData*> levels = game.Level().LevelDataList();
    // Edited as a copy, so the loaded level data stays intact for the reload below. The game
    // receives a pointer to this local, which must therefore outlive its use.
    LevelSystem::LevelData level = *levels.at(1);
    std::erase_if(level.ObjectInstanceDataList,
                  [](const LevelSystem::ObjectInstanceData& object) { return object.templateId == "end_stone"; });
    int loaded = 0;
    game.Bus().Subscribe<Events::OnLevelLoaded>(EventSystem::ParameterlessHandler([&] { ++loaded; }));
    game.Bus().Fire(Events::OnSetLevelDataList({&level}));
    // In a list of one, level 2 comes back to the single entry, whatever the loop start.
    game.PlayerData().SetLevel(2);
    game.Bus().Fire(Events::OnPrepareLevel());

    EXPECT_EQ(nullptr, game.LevelRoot());
    EXPECT_EQ(0, loaded);
    ASSERT_EQ(1u, log.Count(Engine::LogLevel::Error));
    const std::string error = log.Messages(Engine::LogLevel::Error)[0];
    // Position 0 means the message begins with the general text; the specific reason may stand
    // anywhere in it.
    EXPECT_EQ(0u, error.find(LevelController::LOAD_FAILED)) << error;
    EXPECT_NE(std::string::npos, error.find("no end stone")) << error;
    game.Step(1);

    game.Bus().Fire(Events::OnSetLevelDataList(levels));
    game.LoadLevel(2);
    EXPECT_NE(nullptr, game.EndStone());
}

TEST(LevelFlowBadData, AnAssetThatDoesNotLoadIsReportedAndTheNextLevelBuildsAsUsual) {
    Engine::CapturingLogSink log;
    GameplayFixture game;
    const std::vector<const LevelSystem::LevelData*> levels = game.Level().LevelDataList();
    LevelSystem::LevelData broken = *levels.at(0);
    // Each isLocked field gets a JSON string where a flag belongs: well-formed JSON of the wrong
    // type. Had no field matched, the level would load and the error count below would fail.
    for (LevelSystem::ObjectInstanceData& object : broken.ObjectInstanceDataList) {
        for (LevelSystem::InstanceFieldData& field : object.InstanceFieldDataContainer.InstanceFieldDataList) {
            if (field.fieldName == "isLocked") {
                field.fieldJsonValue = "\"not a flag\"";
            }
        }
    }
    game.Bus().Fire(Events::OnSetLevelDataList({&broken}));
    game.Bus().Fire(Events::OnPrepareLevel());
    ASSERT_EQ(1u, log.Count(Engine::LogLevel::Error));
    EXPECT_EQ(0u, log.Messages(Engine::LogLevel::Error)[0].find(LevelController::LOAD_FAILED));
    EXPECT_EQ(nullptr, game.LevelRoot());
    game.Step(0.5f);

    game.Bus().Fire(Events::OnSetLevelDataList(levels));
    game.LoadLevel(1);
    ASSERT_NE(nullptr, game.LevelRoot());
    // Twelve slots of the 3 × 4 grid plus the slot of the one lane.
    EXPECT_EQ(13u, game.Slots().size());
}

} // namespace
} // namespace Game::Integration
