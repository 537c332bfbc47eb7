/*
 * Checks how popups take turns: Register opens a popup when none is open and queues it otherwise,
 * and the end of a close opens the next one in order of registration. The journal shows the order
 * of openings and closings, while QueuedCount shows how many still wait. CloseActiveContent is
 * what moves the line on, at once or after the closing animation.
 */
#include "ui/navigation/PopupManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/support/NavigationTestSupport.h"

namespace UiTests {
namespace {

using Quill::Navigation::PopupManager;

class PopupManagerTest : public ManagerTest<PopupManager> {
protected:
    // First is kept as a reference because tests animate or destroy it; the others are reached by
    // key.
    PopupManagerTest() : First(Add<RecordingPopup>("First")) {
        for (const char* key : {"Second", "Third", "Fourth"}) {
            Add<RecordingPopup>(key);
        }
    }

    RecordingPopup& First;
};

TEST_F(PopupManagerTest, PopupsRegisteredWhileOneIsOpenOpenOneAtATimeInOrder) {
    Subject->Register("First");
    Subject->Register("Second");
    Subject->Register(Params("Third"));
    Subject->Register("Fourth");
    // Four were registered and one of them is open, so three wait.
    EXPECT_EQ(3u, Subject->QueuedCount());
    EXPECT_EQ("First", ActiveName());

    for (const char* next : {"Second", "Third", "Fourth"}) {
        // Without an animation, the close and the next opening both happen inside this call, with
        // no world frame in between.
        Subject->CloseActiveContent();
        EXPECT_EQ(next, ActiveName());
    }
    Subject->CloseActiveContent();

    EXPECT_EQ("none", ActiveName());
    EXPECT_EQ((Journal{"open:First", "close:First", "open:Second", "close:Second", "open:Third", "close:Third",
                       "open:Fourth", "close:Fourth"}),
              Events);
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(PopupManagerTest, TheNextPopupWaitsForTheAnimatedCloseToFinish) {
    auto animation = std::make_shared<ManualAnimation>(First);
    Subject->Register(Params("First", animation));
    animation->FinishOpening();
    Subject->Register("Second");

    Subject->CloseActiveContent();
    // The popup keeps its place until the animation ends, so two dialogs do not overlap.
    EXPECT_EQ("First", ActiveName()); // still the open one while it animates
    EXPECT_EQ(1u, Subject->QueuedCount());

    // Completes First's close and opens Second in the same call.
    animation->FinishClosing();
    EXPECT_EQ("Second", ActiveName());
    EXPECT_EQ(0u, Subject->QueuedCount());
    EXPECT_EQ((Journal{"open:First", "close:First", "open:Second"}), Events);
}

TEST_F(PopupManagerTest, APopupUnderAnUnknownKeyIsDroppedNotQueued) {
    Subject->Register("First");
    Subject->Register("Missing");
    Subject->Register(Params("Missing"));
    // The key is checked on registration, so a bad one does not sit in the queue until its turn.
    EXPECT_EQ(0u, Subject->QueuedCount());

    Subject->CloseActiveContent();
    EXPECT_EQ("none", ActiveName());
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(PopupManagerTest, CloseActiveContentWithNoPopupOpenLogs) {
    Subject->CloseActiveContent();
    EXPECT_EQ((std::vector<std::string>{"There is not an active content!"}), Log.Messages(Engine::LogLevel::Error));
    EXPECT_TRUE(Events.empty());
}

// A panel registered with the popup manager is no dialog of its: the manager does not close it.
TEST_F(PopupManagerTest, OnlyAPopupCountsAsTheOpenDialog) {
    RecordingPanel& panel = Add<RecordingPanel>("Panel");
    // Open accepts the panel, but CloseActiveContent looks for an open popup and reports an error
    // instead of closing it.
    ASSERT_TRUE(Subject->Open("Panel"));

    Subject->CloseActiveContent();

    EXPECT_TRUE(Log.Contains("There is not an active content!"));
    EXPECT_TRUE(IsShown(panel));
}

TEST_F(PopupManagerTest, ADestroyedPopupLetsTheNextRegisteredOneOpenAtOnce) {
    Subject->Register("First");
    // First goes away without a close, so no close event moves the line on. The next Register has
    // to notice by itself that nothing is open.
    World.Destroy(First.GetGameObject());
    World.Step(0.016f);

    Subject->Register("Second");
    EXPECT_EQ("Second", ActiveName());
    EXPECT_EQ(0u, Subject->QueuedCount());
}

} // namespace
} // namespace UiTests
