/*
 * Checks the assembled game UI as a whole: its object tree, the registration of its views, its
 * layout on three screen sizes, the texts it draws and a full round played by taps. Objects are
 * found by name throughout, which is why one test demands that names be unique. The helpers turn
 * the tree and the draw list into plain string lists, so that a missing, extra or misplaced entry
 * fails a single comparison.
 */
#include "ui/game/GameSceneUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Text.h"
#include "ui/game/LevelEndPanel.h"
#include "ui/game/LevelEndParams.h"
#include "ui/game/MainPanel.h"
#include "ui/navigation/OverlayManager.h"
#include "ui/navigation/PopupManager.h"
#include "ui/navigation/ViewTypes.h"
#include "ui/support/GameUiFixture.h"

namespace UiTests {
namespace {

using Quill::Navigation::ContentBase;
using Quill::Navigation::Navigation;
using Quill::Navigation::ViewTypes;

using GameSceneUiTest = GameUiTest;

// Lists direct children only, in sibling order; deeper objects are left to CollectNames.
std::vector<std::string> ChildNames(const Engine::GameObject& object) {
    std::vector<std::string> names;
    const Engine::Transform& transform = object.GetTransform();
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        names.push_back(transform.GetChild(i).GetGameObject().GetName());
    }
    return names;
}

TEST_F(GameSceneUiTest, TheCanvasHoldsTheThreeLayersAndTheDebugButtonInDrawingOrder) {
    EXPECT_EQ((std::vector<std::string>{"PanelManager", "PopupManager", "OverlayManager", "DebugActivationButton"}),
              ChildNames(Find("UICanvas")));
    EXPECT_EQ((std::vector<std::string>{"PanelBlocker", "MainPanel", "GamePanel", "LevelEndPanel"}),
              ChildNames(Find("PanelManager")));
    EXPECT_EQ((std::vector<std::string>{"PopupBlocker"}), ChildNames(Find("PopupManager")));
    EXPECT_EQ((std::vector<std::string>{"OverlayBlocker"}), ChildNames(Find("OverlayManager")));

    // The static accessors must return the very managers this scene built, because other code
    // reaches the layers through them.
    EXPECT_EQ(Ui.panelManager, Navigation::Panel());
    EXPECT_EQ(Ui.popupManager, Navigation::Popup());
    EXPECT_EQ(Ui.overlayManager, Navigation::Overlay());
    EXPECT_EQ(0u, Ui.popupManager->Contents().Count());
    EXPECT_EQ(0u, Ui.overlayManager->Contents().Count());
}

TEST_F(GameSceneUiTest, ThePanelsAreRegisteredUnderTheirKeysAndStartClosedWithTheBlockersDown) {
    for (const std::string& key : {ViewTypes::MainPanel, ViewTypes::GamePanel, ViewTypes::LevelEndPanel}) {
        SCOPED_TRACE(key);
        ContentBase* content = nullptr;
        // A fatal assertion, because content stays null when the key is not found and is
        // dereferenced next.
        ASSERT_TRUE(Panels().TryGetContent(key, content));
        EXPECT_EQ(key, content->GetGameObject().GetName());
        EXPECT_FALSE(content->GetGameObject().ActiveSelf());
    }
    // An empty key stands for a layer with no open view.
    EXPECT_EQ("", Panels().ActiveViewKey());
    for (const char* blocker : {"PanelBlocker", "PopupBlocker", "OverlayBlocker"}) {
        EXPECT_FALSE(Find(blocker).ActiveSelf()) << blocker;
    }
    Panels().ToggleBlocker(true);
    EXPECT_TRUE(IsActive("PanelBlocker"));
}

TEST_F(GameSceneUiTest, TheOpenViewOfEachLayerReadsByKey) {
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_EQ("GamePanel", Navigation::Panel()->ActiveViewKey());
    // Passing a parameter object instead of a key also selects the view, here LevelEndPanel.
    Panels().Change(std::make_shared<Game::UI::LevelEndParams>(true, 0));
    EXPECT_EQ("LevelEndPanel", Navigation::Panel()->ActiveViewKey());
    EXPECT_EQ("", Navigation::Popup()->ActiveViewKey());
    EXPECT_EQ("", Navigation::Overlay()->ActiveViewKey());
}

// Laid out for a portrait 1080 x 1920 canvas that keeps its width on taller screens and its height on wider ones, so
// a landscape window shows everything at the reference proportions, the extra width at the sides.
TEST_F(GameSceneUiTest, ElementsSitWhereTheReferenceCanvasPutsThem) {
    struct Row {
        Engine::Vector2 Screen;
        const char* Name;
        Engine::UI::Rect Expected;
    };
    // Rectangles are in screen pixels with y counted upwards from the bottom. At 540 x 1170 the
    // scale is 540 / 1080 = 0.5 and the canvas is 2340 units high, so the debug button, held to
    // the top, starts at 1170 - 80 = 1090. At 1920 x 1080 the scale is 1080 / 1920 = 0.5625:
    // SpawnerButton becomes 560 × 0.5625 = 315 wide and is centred at (1920 - 315) / 2 = 802.5,
    // while UpgradeButton keeps its right margin of 40 units, or 22.5 pixels.
    const Row rows[] = {
        {{1080, 1920}, "DebugActivationButton", {0, 1760, 160, 160}},
        {{1080, 1920}, "LevelEndButton", {260, 450, 560, 180}},
        {{1080, 1920}, "LevelIndicator", {240, 1620, 600, 100}},
        {{1080, 1920}, "CoinCounter", {40, 1770, 440, 110}},
        {{1080, 1920}, "GemCounter", {700, 1770, 340, 110}},
        {{1080, 1920}, "SpawnerButton", {260, 60, 560, 200}},
        {{1080, 1920}, "UpgradeButton", {850, 70, 190, 190}},
        {{1080, 1920}, "SettingsButton", {910, 1620, 130, 130}},
        {{1080, 1920}, "UpgradeWindow", {80, 370, 920, 1180}},
        {{1080, 1920}, "BackButton", {330, 410, 420, 130}},
        {{540, 1170}, "DebugActivationButton", {0, 1090, 80, 80}},
        {{540, 1170}, "LevelEndButton", {130, 330, 280, 90}},
        {{540, 1170}, "SpawnerButton", {130, 30, 280, 100}},
        {{540, 1170}, "GemCounter", {350, 1095, 170, 55}},
        {{1920, 1080}, "DebugActivationButton", {0, 990, 90, 90}},
        {{1920, 1080}, "SpawnerButton", {802.5f, 33.75f, 315, 112.5f}},
        {{1920, 1080}, "UpgradeButton", {1790.625f, 39.375f, 106.875f, 106.875f}},
        {{1920, 1080}, "CoinCounter", {22.5f, 995.625f, 247.5f, 61.875f}},
        {{1920, 1080}, "UpgradeWindow", {701.25f, 208.125f, 517.5f, 663.75f}},
    };
    for (const Row& row : rows) {
        // The width is part of the trace because the same element appears under several screen
        // sizes.
        SCOPED_TRACE(std::string(row.Name) + " on " + std::to_string(row.Screen.x));
        World.SetScreenSize(row.Screen);
        Frame(); // the canvas looks at the screen every frame
        const Engine::UI::Rect rect = ScreenRect(row.Name);
        EXPECT_NEAR(row.Expected.X, rect.X, 0.01f);
        EXPECT_NEAR(row.Expected.Y, rect.Y, 0.01f);
        EXPECT_NEAR(row.Expected.Width, rect.Width, 0.01f);
        EXPECT_NEAR(row.Expected.Height, rect.Height, 0.01f);
    }
}

// Returns one string per drawn text item, in drawing order. The runs of an item are joined, with a
// line break run written as "\n", so a label split into several runs still compares as one text.
std::vector<std::string> DrawnTexts(Engine::World& world) {
    std::vector<std::string> texts;
    for (const Engine::UI::DrawItem& item : Engine::UI::BuildDrawList(world)) {
        if (item.Kind == Engine::UI::DrawKind::Text) {
            std::string text;
            for (const Engine::UI::TextRun& run : *item.Runs) {
                text += run.Kind == Engine::UI::TextRunKind::LineBreak ? "\n" : run.Text;
            }
            texts.push_back(text);
        }
    }
    return texts;
}

TEST_F(GameSceneUiTest, EachOpenPanelDrawsItsOwnTexts) {
    PlayerData.SetLevel(3);

    Panels().Change(ViewTypes::GamePanel);
    EXPECT_EQ((std::vector<std::string>{"0", "0", "Level 3", "NEW MINER", "0"}), DrawnTexts(World));
    PlayerData.SetTutorialStep(7);
    PlayerData.SetCoin(1500);
    // Reopening shows the stored balance at once; without it the coin label would still be
    // counting up towards 1500.
    Panels().Change(ViewTypes::GamePanel);
    EXPECT_EQ((std::vector<std::string>{"1.5K", "0", "Level 3", "NEW MINER", "0", "UPGRADE"}), DrawnTexts(World));

    // The 120 appears in none of the drawn texts, and the whole-list comparison also proves that
    // the game panel's texts are gone.
    Panels().Change(std::make_shared<Game::UI::LevelEndParams>(true, 120));
    EXPECT_EQ((std::vector<std::string>{"LEVEL 3", "COMPLETED", "NEXT"}), DrawnTexts(World));
    Panels().Change(std::make_shared<Game::UI::LevelEndParams>(false, 0));
    EXPECT_EQ((std::vector<std::string>{"LEVEL 3", "FAILED", "NEXT"}), DrawnTexts(World));

    Panels().Change(ViewTypes::MainPanel);
    EXPECT_EQ((std::vector<std::string>{"TAP TO START"}), DrawnTexts(World));
}

// Walks depth first from the given object, itself included, without looking at whether objects are
// active, so closed panels are covered too.
void CollectNames(const Engine::Transform& transform, std::vector<std::string>& names) {
    names.push_back(transform.GetGameObject().GetName());
    for (size_t i = 0; i < transform.ChildCount(); ++i) {
        CollectNames(transform.GetChild(i), names);
    }
}

// The headless runner taps buttons and reads labels by name, shown or hidden.
TEST_F(GameSceneUiTest, EveryObjectOfTheUiHasANameOfItsOwn) {
    std::vector<std::string> names;
    CollectNames(Find("UICanvas").GetTransform(), names);
    // Sorting brings equal names next to each other, which is what adjacent_find needs to detect a
    // repeat.
    std::sort(names.begin(), names.end());
    const auto repeated = std::adjacent_find(names.begin(), names.end());
    // The streamed message is evaluated only when the expectation fails, and then repeated points
    // at a real element; on success it equals end() and is not dereferenced.
    EXPECT_EQ(names.end(), repeated) << *repeated;
    // Guards against passing on a nearly empty tree, where no name could repeat.
    EXPECT_GT(names.size(), 80u);
}

// The whole round as the level flow and the headless runner drive it: start on a touch, end, next.
TEST_F(GameSceneUiTest, ALevelPlayedThroughThePanels) {
    Panels().Change(ViewTypes::MainPanel);
    Frame();
    TapAt({540, 1000});
    // Stops the test if the touch started nothing, since the remaining steps presuppose a started
    // level.
    ASSERT_EQ((std::vector<int32_t>{1}), Flow.StartedLevels);
    Panels().Change(ViewTypes::GamePanel);

    Panels().Change(std::make_shared<Game::UI::LevelEndParams>(true, 0));
    Wait(1.0f);
    Tap("LevelEndButton");

    EXPECT_EQ(2, PlayerData.Level());
    EXPECT_EQ(1, Flow.ReturnsToMain);
    // The press is reported with the level just finished, 1, although the stored level has already
    // moved on to 2.
    EXPECT_EQ((std::vector<int32_t>{1}), Analytics.NextLevelPresses);
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

} // namespace
} // namespace UiTests
