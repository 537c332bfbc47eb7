/*
 * Sends queued pointer events through overlapping images and checks who receives them. The
 * receivers of RoutingScene write to one shared log, so a test compares a list of strings that
 * shows both the taker and the order. A press goes to the topmost raycast target under it and
 * climbs from there to a parent that listens; the drags and the release then follow that press. A
 * press that hits no target goes to the world receiver. The final test compares the canvas raycast
 * with a plain search of the graphics in drawing order.
 */
#include "engine/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::FULL_SCREEN;
using Testing::Layout;
using Testing::MakeCanvas;
using Testing::MakeImage;

// Under this point lie the cover, the badge, the panel and the background, from front to back.
constexpr Vector2 CENTRE{540, 960};
constexpr Vector2 CORNER{20, 20};        // on the background only
constexpr Vector2 PANEL_EDGE{540, 1100}; // on the panel, off its badge and the cover

// Up leaves the switch for the final return, so the function yields a value on each path while the
// switch still names each phase.
const char* PhaseName(PointerPhase phase) {
    switch (phase) {
    case PointerPhase::Down:
        return "down";
    case PointerPhase::Drag:
        return "drag";
    case PointerPhase::Up:
        break;
    }
    return "up";
}

// A canvas with a full-screen background receiver, a panel with a badge image on it (the badge has no listeners
// of its own), and a cover drawn over the panel's middle. Every receiver writes "<name> <phase>" to the log.
struct RoutingScene {
    // Comes first because the canvas and the images below are created in it during member
    // initialisation.
    World world;
    std::vector<std::string> log;
    Canvas& canvas = MakeCanvas(world);
    Image& background = MakeImage(canvas.GetGameObject(), "Background", FULL_SCREEN);
    Image& panel =
        MakeImage(canvas.GetGameObject(), "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400}});
    Image& badge =
        MakeImage(panel.GetGameObject(), "Badge", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}});
    Image& cover =
        MakeImage(canvas.GetGameObject(), "Cover", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200}});

    RoutingScene() {
        // Transparent but still a raycast target: the taps on the corner expect it to answer.
        background.SetColor(Color::Clear());
        Listen(background, "background");
        Listen(panel, "panel");
        Listen(cover, "cover");
        // Logs in the same form as the triggers, so a press that slips past the UI shows up in the
        // compared list.
        world.GetSystem<PointerRouter>().SetWorldReceiver(
            [this](const PointerEvent& e) { log.push_back(std::string("world ") + PhaseName(e.Phase)); });
    }

    EventTrigger& Listen(Graphic& graphic, const std::string& name) {
        auto& trigger = graphic.GetGameObject().AddComponent<EventTrigger>();
        // Takes the name by copy, since the listeners outlive this call and its argument may be a
        // temporary.
        auto write = [this, name](const PointerEvent& e) { log.push_back(name + " " + PhaseName(e.Phase)); };
        trigger.OnPointerDown().AddListener(write);
        trigger.OnDrag().AddListener(write);
        trigger.OnPointerUp().AddListener(write);
        return trigger;
    }

    // Queues press and release for a single step, and clears the log first so that the result
    // holds this tap alone.
    std::vector<std::string> Tap(Vector2 at) {
        log.clear();
        world.GetInput().QueuePointerDown(at);
        world.GetInput().QueuePointerUp(at);
        world.Step(1.0f / 60);
        return log;
    }
};

using Strings = std::vector<std::string>;

// Arrange changes a fresh scene before one tap at CENTRE. Expected is the whole log, so an empty
// list means that neither a receiver nor the world heard the tap.
struct TakerCase {
    const char* Name;
    void (*Arrange)(RoutingScene&);
    Strings Expected;
};

// The rows peel the scene from the front. With the cover out of the way the badge is hit and its
// parent, the panel, answers; without the panel the background does, and without that the world.
// Disabling a trigger differs from disabling an image, since the image still stops the press.
const TakerCase TAKERS[] = {
    {"the last drawn target wins", [](RoutingScene&) {}, {"cover down", "cover up"}},
    {"an image that is no raycast target lets the press through to what lies under it, and a bare image gives the "
     "press to its parent's receiver",
     [](RoutingScene& s) { s.cover.SetRaycastTarget(false); },
     {"panel down", "panel up"}},
    {"a hidden cover takes nothing",
     [](RoutingScene& s) { s.cover.GetGameObject().SetActive(false); },
     {"panel down", "panel up"}},
    {"a disabled image takes nothing", [](RoutingScene& s) { s.cover.SetEnabled(false); }, {"panel down", "panel up"}},
    {"a group that lets pointers through",
     [](RoutingScene& s) { s.cover.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
     {"panel down", "panel up"}},
    {"a hidden panel hides its badge too",
     [](RoutingScene& s) {
         // The cover has to go too, or it would take the tap and the hidden panel would not
         // matter.
         s.cover.SetRaycastTarget(false);
         s.panel.GetGameObject().SetActive(false);
     },
     {"background down", "background up"}},
    {"with no live receiver at or above the hit the press is still kept from what lies behind",
     [](RoutingScene& s) {
         s.cover.SetRaycastTarget(false);
         // The badge is still hit, but nothing above it in the hierarchy listens. The background
         // is a sibling of the panel, not a parent, so it gets nothing.
         s.panel.GetComponent<EventTrigger>()->SetEnabled(false);
     },
     {}},
    {"open ground goes to the world",
     [](RoutingScene& s) {
         // Clears the targets from front to back; the badge needs no line because it goes with its
         // panel.
         s.cover.SetRaycastTarget(false);
         s.panel.GetGameObject().SetActive(false);
         s.background.SetRaycastTarget(false);
     },
     {"world down", "world up"}},
    {"a disabled canvas takes nothing",
     [](RoutingScene& s) { s.canvas.SetEnabled(false); },
     {"world down", "world up"}},
};

TEST(PointerRouter, TopmostActiveRaycastTargetTakesThePress) {
    for (const TakerCase& row : TAKERS) {
        SCOPED_TRACE(row.Name);
        RoutingScene scene;
        row.Arrange(scene);
        EXPECT_EQ(row.Expected, scene.Tap(CENTRE));
    }
}

TEST(PointerRouter, PressesAwayFromTheMiddleFindWhatIsThere) {
    RoutingScene scene;
    EXPECT_EQ((Strings{"background down", "background up"}), scene.Tap(CORNER));
    EXPECT_EQ((Strings{"panel down", "panel up"}), scene.Tap(PANEL_EDGE));
}

TEST(PointerRouter, HigherSortOrderCanvasesComeFirstThenLaterOnes) {
    RoutingScene scene;
    Canvas& top = MakeCanvas(scene.world, "Top", 5);
    scene.Listen(MakeImage(top.GetGameObject(), "Top image", FULL_SCREEN), "top");
    Canvas& low = MakeCanvas(scene.world, "Low", -1); // made last, but sorted under
    scene.Listen(MakeImage(low.GetGameObject(), "Low image", FULL_SCREEN), "low");
    EXPECT_EQ((Strings{"top down", "top up"}), scene.Tap(CENTRE));

    top.SetSortOrder(0); // ties go to the canvas enabled later: the first canvas was enabled before "Top"
    EXPECT_EQ((Strings{"top down", "top up"}), scene.Tap(CENTRE));
    // Now below the first canvas at 0 and also below "Low" at -1, so the cover is in front again.
    top.SetSortOrder(-2);
    EXPECT_EQ((Strings{"cover down", "cover up"}), scene.Tap(CENTRE));
}

TEST(PointerRouter, DragsAndReleaseFollowTheirPressWhereverTheyLand) {
    RoutingScene scene;
    Input& input = scene.world.GetInput();
    input.QueuePointerDown(CENTRE);
    // The corner lies on the background, which must stay out of the log because the cover took the
    // press.
    input.QueuePointerDrag(CORNER);
    input.QueuePointerUp(CORNER);
    scene.world.Step(1.0f / 60);
    EXPECT_EQ((Strings{"cover down", "cover drag", "cover up"}), scene.log);

    // Makes the corner open ground, so that the next press belongs to the world.
    scene.background.SetRaycastTarget(false);
    scene.log.clear();
    input.QueuePointerDown(CORNER); // the world's press keeps its drags even over the UI
    input.QueuePointerDrag(CENTRE);
    input.QueuePointerUp(CENTRE);
    scene.world.Step(1.0f / 60);
    EXPECT_EQ((Strings{"world down", "world drag", "world up"}), scene.log);
}

TEST(PointerRouter, EachPointerKeepsItsOwnPress) {
    RoutingScene scene;
    scene.background.SetRaycastTarget(false);
    Input& input = scene.world.GetInput();
    input.SetMultiTouchEnabled(true);
    // The arguments after the position are the button and the pointer id: pointer 0 presses the
    // cover and pointer 1 the world.
    input.QueuePointerDown(CENTRE, 0, 0);
    input.QueuePointerDown(CORNER, 0, 1);
    // The pointers end up in each other's places, so routing by position or by the latest press
    // would pick the wrong receiver.
    input.QueuePointerDrag(CENTRE, 0, 1);
    input.QueuePointerUp(CORNER, 0, 0);
    input.QueuePointerUp(CENTRE, 0, 1);
    scene.world.Step(1.0f / 60);
    EXPECT_EQ((Strings{"cover down", "world down", "world drag", "cover up", "world up"}), scene.log);
}

TEST(PointerRouter, ABareImageBlocksTheWorld) {
    RoutingScene scene;
    scene.background.SetRaycastTarget(false);
    // Drawn last and over the whole screen, with no trigger on it or on the canvas that holds it.
    MakeImage(scene.canvas.GetGameObject(), "Blocker", FULL_SCREEN);
    EXPECT_EQ(Strings{}, scene.Tap(CORNER));
}

TEST(PointerRouter, AReceiverThatHidesItselfOnPressGetsNoRelease) {
    RoutingScene scene;
    // Runs after the scene's own listener, so "cover down" is logged before the cover hides. The
    // release waits in the same step and is routed with the cover already hidden.
    scene.cover.GetComponent<EventTrigger>()->OnPointerDown().AddListener(
        [&scene](const PointerEvent&) { scene.cover.GetGameObject().SetActive(false); });
    EXPECT_EQ((Strings{"cover down"}), scene.Tap(CENTRE)); // the release belonged to the cover, not to the world
    EXPECT_EQ((Strings{"panel down", "panel up"}), scene.Tap(CENTRE));
}

TEST(PointerRouter, RaycastReportsTheGraphicThatWouldTakeAPress) {
    RoutingScene scene;
    PointerRouter& router = scene.world.GetSystem<PointerRouter>();
    EXPECT_EQ(&scene.cover, router.Raycast(CENTRE));
    EXPECT_EQ(&scene.panel, router.Raycast(PANEL_EDGE));
    scene.background.SetRaycastTarget(false);
    EXPECT_EQ(nullptr, router.Raycast(CORNER));
}

// What a hit test over the draw list finds: its last entry that blocks raycasts, is a target and holds the point.
const Graphic* LastDrawnTaker(const Canvas& canvas, Vector2 screen) {
    const std::vector<GraphicVisit> visits = canvas.CollectGraphics();
    // Walks backwards, so the first match is the graphic drawn last. This simple search is the
    // yardstick for RaycastTopmost below.
    for (auto visit = visits.rbegin(); visit != visits.rend(); ++visit) {
        if (visit->BlocksRaycasts && visit->Target->RaycastTarget() && visit->Frame.Quad().Contains(screen)) {
            return visit->Target;
        }
    }
    return nullptr;
}

TEST(PointerRouter, TheRaycastOfACanvasMeetsTheLastDrawnTakerOfItsDrawList) {
    struct Extra {
        const char* Name;
        void (*Arrange)(RoutingScene&);
    };
    // Reuses the arrangements of the taker table and drops their expected logs, as this test
    // compares two answers for the same point instead.
    std::vector<Extra> rows;
    for (const TakerCase& row : TAKERS) {
        rows.push_back({row.Name, row.Arrange});
    }
    const Extra extras[] = {
        {"a group on a parent lets its children's pointers through",
         [](RoutingScene& s) { s.panel.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }},
        {"a child reaching out of its parent, drawn after it",
         [](RoutingScene& s) {
             // The badge is centred at x 540, so the flag spans x 765 to 915, past the panel's
             // right edge at 740. A search that skipped children outside their parent's rect would
             // miss it.
             MakeImage(s.badge.GetGameObject(), "Flag",
                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {150, 90}});
         }},
        {"two graphics on one object, the later drawn over the earlier",
         [](RoutingScene& s) { s.cover.GetGameObject().AddComponent<Image>(); }},
        {"a canvas below the panel is its own, not the outer one's",
         [](RoutingScene& s) {
             GameObject& inner = Testing::MakeElement(s.panel.GetGameObject(), "Inner", FULL_SCREEN);
             inner.AddComponent<Canvas>();
             MakeImage(inner, "InnerImage", FULL_SCREEN);
         }},
        {"a group and a cover marked for destroy no longer count",
         [](RoutingScene& s) {
             CanvasGroup& group = s.panel.GetGameObject().AddComponent<CanvasGroup>();
             group.SetBlocksRaycasts(false);
             // The world is not stepped after these calls, so the search and the raycast both run
             // while the objects are merely marked.
             s.world.Destroy(group);
             s.world.Destroy(s.cover);
         }},
        {"a hidden sibling drawn last",
         [](RoutingScene& s) {
             MakeImage(s.canvas.GetGameObject(), "Hidden", FULL_SCREEN).GetGameObject().SetActive(false);
         }},
    };
    rows.insert(rows.end(), std::begin(extras), std::end(extras));
    for (const Extra& row : rows) {
        SCOPED_TRACE(row.Name);
        RoutingScene scene;
        row.Arrange(scene);
        // 24 columns by 43 rows give 1032 points. The step of 45 is half the height of the flag,
        // the thinnest graphic here, so the grid cannot pass between its edges.
        for (float x = 10; x < 1080; x += 45) {
            for (float y = 10; y < 1920; y += 45) {
                const Vector2 at{x, y};
                // Pointers are compared, so two graphics on one object count as different answers.
                // A mismatch ends the test at the first such point, and the message gives its
                // position.
                ASSERT_EQ(LastDrawnTaker(scene.canvas, at), scene.canvas.RaycastTopmost(at)) << x << ", " << y;
            }
        }
    }
}

} // namespace
} // namespace Engine::UI
