/*
 * Exercises a manager that shows one content at a time: Open refuses while another is open, Change
 * closes first and then opens, and CloseActiveContent closes without a successor. Each test reads
 * the outcome from the journal of open and close events, from ActiveView and from the captured
 * log. ManualAnimation holds an opening or closing until the test finishes it, so the states in
 * between can be checked. FadeAnimation covers the same path with tweens and world frames.
 */
#include "ui/navigation/PanelManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/TypeName.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/support/NavigationTestSupport.h"

namespace UiTests {
namespace {

using Quill::Navigation::PanelManager;

const std::string NO_ACTIVE = "There is not an active content!";

// The error names the class of the open content, not its key, so it reads the same whether A or B
// is open.
std::string ActiveContentError() {
    return "There is an active content with name: " + Engine::TypeName<RecordingPanel>();
}

class PanelManagerTest : public ManagerTest<PanelManager> {
protected:
    PanelManagerTest() : A(Add("A")), B(Add("B")) {}

    RecordingPanel& A;
    RecordingPanel& B;
};

TEST_F(PanelManagerTest, OpenWhileAContentIsOpenIsRefusedAndTheFirstStaysOpen) {
    // A refusal returns false, logs an error and leaves the journal without a trace of B.
    EXPECT_TRUE(Subject->Open("A"));
    EXPECT_FALSE(Subject->Open("B"));

    EXPECT_TRUE(Log.Contains(ActiveContentError()));
    EXPECT_EQ("A", ActiveName());
    EXPECT_TRUE(IsShown(A));
    EXPECT_FALSE(IsShown(B));
    EXPECT_EQ((Journal{"open:A"}), Events);
}

TEST_F(PanelManagerTest, OpenByKeyHandsTheContentPlainParamsForThatKey) {
    ASSERT_TRUE(Subject->Open("A"));

    ASSERT_TRUE(A.LastParams);
    EXPECT_EQ("A", A.LastParams->Key());
    // Without an animation the content is shown within the call to Open.
    EXPECT_EQ(nullptr, A.LastParams->GetViewAnimation());
    EXPECT_EQ("A", Subject->ActiveViewKey());
}

TEST_F(PanelManagerTest, UnknownKeysOpenNothingAndSayNothing) {
    EXPECT_FALSE(Subject->Open("Missing"));
    EXPECT_FALSE(Subject->Open(Params("Missing")));
    // Starts out pointing at A, to prove that a failed lookup resets it to null.
    ContentBase* found = &A;
    EXPECT_FALSE(Subject->TryGetContent("Missing", found));
    EXPECT_EQ(nullptr, found);

    EXPECT_EQ(nullptr, Subject->ActiveView());
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(PanelManagerTest, ChangeWithNothingOpenOpens) {
    EXPECT_TRUE(Subject->Change("B"));
    EXPECT_EQ("B", ActiveName());
    EXPECT_EQ((Journal{"open:B"}), Events);
}

TEST_F(PanelManagerTest, ChangeClosesTheOpenContentBeforeOpeningTheNext) {
    Subject->Open("A");
    EXPECT_TRUE(Subject->Change(Params("B")));

    EXPECT_EQ((Journal{"open:A", "close:A", "open:B"}), Events);
    EXPECT_FALSE(IsShown(A));
    EXPECT_EQ("B", ActiveName());
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(PanelManagerTest, ChangeToAnUnknownKeyClosesTheOpenContentAndLeavesNothingOpen) {
    Subject->Open("A");
    // The open content is closed even though the new key leads nowhere, and it is not reopened. A
    // caller that passes a wrong key ends up with an empty manager.
    EXPECT_FALSE(Subject->Change("Missing"));

    EXPECT_FALSE(IsShown(A));
    EXPECT_EQ(nullptr, Subject->ActiveView());
    EXPECT_EQ((Journal{"open:A", "close:A"}), Events);
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(PanelManagerTest, ChangeToTheOpenKeyClosesAndReopensTheSameContent) {
    Subject->Open("A");
    EXPECT_TRUE(Subject->Change("A"));

    // Naming the open key is no shortcut: the content goes through a full close and open.
    EXPECT_EQ((Journal{"open:A", "close:A", "open:A"}), Events);
    EXPECT_EQ(&A, Subject->ActiveView());
    EXPECT_TRUE(IsShown(A));

    // Still heard once: a later close of A idles the manager, and only once.
    Subject->CloseActiveContent();
    EXPECT_EQ(nullptr, Subject->ActiveView());
    EXPECT_EQ((Journal{"open:A", "close:A", "open:A", "close:A"}), Events);
}

TEST_F(PanelManagerTest, CloseActiveContentWithNothingOpenLogsAndChangesNothing) {
    Subject->CloseActiveContent();

    // Compares the whole list, so a second error would fail the test as well.
    EXPECT_EQ((std::vector<std::string>{NO_ACTIVE}), Log.Messages(Engine::LogLevel::Error));
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(nullptr, Subject->ActiveView());
}

TEST_F(PanelManagerTest, AContentClosedByItselfIdlesItsManager) {
    Subject->Open("A");
    A.Close(); // a panel that closes itself, as the main panel does on a touch

    // The manager was not asked to close anything, so it must have heard of the close from the
    // content.
    EXPECT_EQ(nullptr, Subject->ActiveView());
    EXPECT_TRUE(Subject->Open("B"));
}

TEST_F(PanelManagerTest, AnAnimatedOpeningShowsTheContentOnlyWhenTheAnimationCompletes) {
    auto animation = std::make_shared<ManualAnimation>(A);
    ASSERT_TRUE(Subject->Open(Params("A", animation)));

    // The animation starts on a hidden content, and the open event waits for its completion.
    EXPECT_FALSE(animation->ActiveWhenOpeningStarted);
    EXPECT_FALSE(IsShown(A));
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(&A, Subject->ActiveView()); // open from the start, so a second Open is refused meanwhile

    animation->FinishOpening();
    EXPECT_TRUE(IsShown(A));
    EXPECT_EQ((Journal{"open:A"}), Events);
}

TEST_F(PanelManagerTest, ChangeWhileTheOpenContentClosesWithAnAnimationIsRefused) {
    auto animation = std::make_shared<ManualAnimation>(A);
    Subject->Open(Params("A", animation));
    animation->FinishOpening();

    // Change starts the closing and then tries to open B at once. A still counts as open while it
    // animates, so B is refused and not remembered: after the animation ends nothing is open, and
    // the caller has to ask again.
    EXPECT_FALSE(Subject->Change("B"));

    EXPECT_TRUE(animation->IsClosing());
    EXPECT_TRUE(animation->ActiveWhenClosingStarted);
    EXPECT_TRUE(Log.Contains(ActiveContentError()));
    EXPECT_FALSE(IsShown(B));
    EXPECT_EQ(&A, Subject->ActiveView());

    animation->FinishClosing();
    EXPECT_FALSE(IsShown(A));
    EXPECT_EQ(nullptr, Subject->ActiveView());
    EXPECT_TRUE(Subject->Open("B"));
}

TEST_F(PanelManagerTest, AContentClosesWithTheAnimationItOpenedWithAndThenWithoutOne) {
    auto animation = std::make_shared<ManualAnimation>(A);
    Subject->Open(Params("A", animation));
    animation->FinishOpening();
    Subject->CloseActiveContent();
    EXPECT_EQ(1, animation->ClosingCalls);
    EXPECT_TRUE(IsShown(A)); // still closing
    animation->FinishClosing();
    // The finished close drops the animation. The second round therefore opens and closes at once,
    // and the call counts stay at 1.
    EXPECT_EQ(nullptr, A.CurrentViewAnimation());

    Subject->Open("A");
    EXPECT_TRUE(IsShown(A));
    Subject->CloseActiveContent();
    EXPECT_FALSE(IsShown(A));
    EXPECT_EQ(1, animation->OpeningCalls);
    EXPECT_EQ(1, animation->ClosingCalls);
    EXPECT_EQ((Journal{"open:A", "close:A", "open:A", "close:A"}), Events);
}

// The base close forgets the content at once; its animation ends after another content was opened.
TEST_F(PanelManagerTest, AnAnimatedCloseEndingLateLeavesTheNewerContentOpen) {
    auto animation = std::make_shared<ManualAnimation>(A);
    Subject->Open(Params("A", animation));
    animation->FinishOpening();
    Subject->CloseActiveContent();
    EXPECT_EQ(nullptr, Subject->ActiveView());
    ASSERT_TRUE(Subject->Open("B"));

    // A's late completion must hide A without clearing the active content, which is B by now.
    animation->FinishClosing();

    EXPECT_FALSE(IsShown(A));
    EXPECT_EQ(&B, Subject->ActiveView());
    EXPECT_TRUE(IsShown(B));
    Subject->CloseActiveContent(); // B is still heard
    EXPECT_EQ(nullptr, Subject->ActiveView());
    EXPECT_TRUE(Log.Entries().empty());
}

// Reopened while its old close still animates: the old close ends by hiding it, and the manager follows.
TEST_F(PanelManagerTest, AContentReopenedDuringItsAnimatedCloseIsForgottenWhenThatCloseEnds) {
    auto animation = std::make_shared<ManualAnimation>(A);
    Subject->Open(Params("A", animation));
    animation->FinishOpening();
    Subject->CloseActiveContent();
    // Accepted because CloseActiveContent has already forgotten A, although its closing animation
    // is still pending.
    ASSERT_TRUE(Subject->Open("A"));

    animation->FinishClosing();

    EXPECT_FALSE(IsShown(A));
    // Had the manager kept A as its active content, the next Open would be refused over a content
    // nobody can see.
    EXPECT_EQ(nullptr, Subject->ActiveView());
    EXPECT_TRUE(Subject->Open("B"));
}

TEST_F(PanelManagerTest, ToggleBlockerShowsAndHidesTheFirstChild) {
    Subject->ToggleBlocker(true);
    EXPECT_TRUE(Blocker->ActiveSelf());
    Subject->ToggleBlocker(false);
    EXPECT_FALSE(Blocker->ActiveSelf());
    EXPECT_FALSE(IsShown(A)); // the contents after it are left alone
}

TEST(PanelManagerBlocker, AManagerWithoutChildrenIgnoresToggleBlocker) {
    Engine::World world;
    Engine::GameObject& object = world.CreateGameObject("Manager");
    PanelManager& manager = object.AddComponent<PanelManager>();
    manager.ToggleBlocker(true);
    // There is no first child to switch, and the call must not create one.
    EXPECT_EQ(0u, object.GetTransform().ChildCount());
}

TEST_F(PanelManagerTest, ADestroyedOpenContentReadsAsNone) {
    Subject->Open("A");
    World.Destroy(A.GetGameObject());
    World.Step(0.016f);

    EXPECT_EQ(nullptr, Subject->ActiveView());
    // A destroyed content gives the same answers as an unknown key: a null view, an empty key and
    // a failed Open without a log entry.
    EXPECT_EQ("", Subject->ActiveViewKey());
    ContentBase* found = nullptr;
    EXPECT_FALSE(Subject->TryGetContent("A", found));
    EXPECT_FALSE(Subject->Open("A"));
    EXPECT_TRUE(Subject->Open("B"));
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(PanelManagerTest, AnAnimationOutlivingItsContentOrManagerCompletesQuietly) {
    auto animation = std::make_shared<ManualAnimation>(A);
    auto closingB = std::make_shared<ManualAnimation>(B);
    Subject->Open(Params("A", animation));
    animation->FinishOpening();
    Subject->CloseActiveContent();
    Subject->Open(Params("B", closingB));
    closingB->FinishOpening();
    // At this point both closings are pending, one for each content.
    Subject->CloseActiveContent();

    World.Destroy(A.GetGameObject());
    World.Destroy(Subject->GetGameObject()); // takes B along, as its child
    World.Step(0.016f);

    // The shared pointers keep the animations alive after the objects are gone, and Content reads
    // as null from then on.
    EXPECT_EQ(nullptr, animation->Content());
    animation->FinishClosing();
    closingB->FinishClosing();
    // The late completions record no close event, since no content is left to close.
    EXPECT_EQ((Journal{"open:A", "open:B"}), Events);
}

// An animation driven by tweens: a fade of the content's canvas group over FADE seconds each way.
class FadeAnimation final : public ViewAnimation {
public:
    static constexpr float FADE = 0.3f;
    explicit FadeAnimation(ContentBase& content) : ViewAnimation(content) {}

    // An opening starts with the content inactive, so it is activated here. Alpha goes to 0 before
    // the tween starts, so the fade begins from nothing.
    void AnimateOpening(Completion onComplete) override {
        Engine::UI::CanvasGroup* group = Group();
        group->GetGameObject().SetActive(true);
        group->SetAlpha(0);
        Fade(*group, 1, std::move(onComplete));
    }
    // Leaves the object active at alpha 0; hiding it is the work of the completion callback.
    void AnimateClosing(Completion onComplete) override { Fade(*Group(), 0, std::move(onComplete)); }

private:
    // The content must carry a CanvasGroup before an animation starts, which is why the test below
    // adds one first.
    Engine::UI::CanvasGroup* Group() const { return Content()->GetComponent<Engine::UI::CanvasGroup>(); }
    static void Fade(Engine::UI::CanvasGroup& group, float to, Completion done) {
        // Both lambdas hold the group by reference, so it has to exist for as long as the tween
        // calls them.
        Engine::Tweens::To([&group] { return group.Alpha(); }, [&group](float a) { group.SetAlpha(a); }, to, FADE)
            .SetTarget(&group)
            .SetUnscaledTime()
            .OnComplete(std::move(done));
    }
};

TEST_F(PanelManagerTest, ATweenedFadeClosesTheContentOnTheFrameItEnds) {
    A.GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
    Subject->Open(Params("A", std::make_shared<FadeAnimation>(A)));
    // Four frames make 0.4 s, which is past the 0.3 s fade, so A is fully open.
    for (int frame = 0; frame < 4; ++frame) {
        World.Step(0.1f);
    }
    EXPECT_EQ((Journal{"open:A"}), Events);

    EXPECT_FALSE(Subject->Change("B")); // refused while A fades out
    World.Step(0.1f);
    World.Step(0.1f);
    // Only 0.2 s of the 0.3 s fade have passed.
    EXPECT_TRUE(IsShown(A));
    World.Step(0.1f);
    // The frame before brings the sum to about 0.3 s; this one goes past it, so the result does
    // not hang on float rounding.
    World.Step(0.05f);

    EXPECT_FALSE(IsShown(A));
    EXPECT_EQ(nullptr, Subject->ActiveView());
    // The same call that was refused during the fade now finds nothing open.
    EXPECT_TRUE(Subject->Change("B"));
    EXPECT_EQ((Journal{"open:A", "close:A", "open:B"}), Events);
}

} // namespace
} // namespace UiTests
