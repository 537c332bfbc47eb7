// Health bars are placed again only when something their placement is made from changed; these cases change one
// such thing after the bars have settled (a few quiet frames) and check that every bar still sits over its stone,
// and that bars nothing touched did not move at all.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/stones/HealthBarAnchor.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

// Length of the step handed to World::Step by Frames; Frames(3), for example, advances the scene
// by 3/60 s, or 0.05 s.
constexpr float FRAME = 1.0f / 60;

// Stones as the prefabs build them: each with a canvas child holding the bar, the anchor on the canvas object.
struct Stones {
    // Non-owning pointers to what the constructor created in the world. ExpectOver reads Root and
    // Bar from here rather than from the anchor, so a case that gives the anchor another target or
    // bar must change these as well.
    struct Stone {
        Engine::Transform* Root;
        Engine::GameObject* CanvasObject;
        Engine::UI::RectTransform* Bar;
        Game::Entities::HealthBarAnchor* Anchor;
    };

    // Must stay the first member: the initializers below run in declaration order and create their
    // objects in this world.
    Engine::World world;
    Engine::GameObject& cameraObject = world.CreateGameObject("camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    // Common parent of the stones, so that a case can change all their world positions without
    // writing to any stone.
    Engine::Transform& lane = world.CreateGameObject("lane").GetTransform();
    std::vector<Stone> stones;

    // Builds the scene but steps no frame. Each test calls Frames before its first change, so that
    // the bars have settled and a later placement can only come from that change.
    explicit Stones(int count) {
        cameraObject.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
        cameraObject.GetTransform().SetPosition({0, 10, -16});
        cameraObject.GetTransform().SetEulerAngles({35, 0, 0});
        for (int i = 0; i < count; ++i) {
            Engine::Transform& root = world.CreateGameObject("stone " + std::to_string(i), &lane).GetTransform();
            // Gives each stone its own sideways position and depth: stone 0 is at (-1.5, 0, 6) and
            // stone 3 at (1.5, 0, 9). A bar placed over the wrong stone therefore fails the check.
            root.SetLocalPosition({static_cast<float>(i) - 1.5f, 0, 6.0f + static_cast<float>(i)});
            Engine::GameObject& canvasObject = world.CreateGameObject("HealthBar", &root);
            canvasObject.AddComponent<Engine::UI::Canvas>();
            Engine::GameObject& barObject = world.CreateGameObject("Bar", &canvasObject.GetTransform());
            auto& bar = barObject.AddComponent<Engine::UI::RectTransform>();
            bar.SetAnchors({0, 0}, {0, 0});
            bar.SetSizeDelta({140, 22});
            auto& anchor = canvasObject.AddComponent<Game::Entities::HealthBarAnchor>();
            anchor.target = &root;
            anchor.bar = &bar;
            stones.push_back({&root, &canvasObject, &bar, &anchor});
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(FRAME);
        }
    }
    // Returns a snapshot in the order of stones, so index i in two snapshots taken around a frame
    // refers to the same stone.
    std::vector<Vector2> BarPositions() const {
        std::vector<Vector2> out;
        for (const Stone& s : stones) {
            out.push_back(s.Bar->ScreenPosition());
        }
        return out;
    }
    // Works out the expected point afresh from the stone's present position, the anchor's offset
    // and the given camera, so it relies on nothing the anchor stored. Only x and y are compared,
    // with a small tolerance for float rounding.
    void ExpectOver(const Stone& s, const Engine::Camera& seenBy) const {
        const Vector3 screen = seenBy.WorldToScreenPoint(s.Root->Position() + s.Anchor->offset);
        const Vector2 at = s.Bar->ScreenPosition();
        EXPECT_NEAR(screen.x, at.x, 1e-2f);
        EXPECT_NEAR(screen.y, at.y, 1e-2f);
    }
    void ExpectEveryBarOverItsStone(const Engine::Camera& seenBy) const {
        for (size_t i = 0; i < stones.size(); ++i) {
            SCOPED_TRACE("stone " + std::to_string(i));
            ExpectOver(stones[i], seenBy);
        }
    }
};

// One stone moves each frame, in turn: its bar follows, the others stay exactly where they were.
TEST(HealthBarPlacement, OnlyTheBarsOfStonesThatMovedMove) {
    Stones scene(4);
    scene.Frames(2);
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Goes round the stones, so eight frames move each of the four twice; frame 5, for
        // example, moves stone 1.
        const size_t moved = static_cast<size_t>(frame) % scene.stones.size();
        const std::vector<Vector2> before = scene.BarPositions();
        scene.stones[moved].Root->Translate({0.25f, 0, 0.5f});
        scene.Frames(1);
        scene.ExpectEveryBarOverItsStone(scene.camera);
        const std::vector<Vector2> after = scene.BarPositions();
        for (size_t i = 0; i < after.size(); ++i) {
            if (i != moved) {
                // Compared exactly, without the tolerance of ExpectOver: for an untouched bar even
                // a shift the size of a rounding error counts as a move.
                EXPECT_EQ(before[i].x, after[i].x) << "stone " << i;
                EXPECT_EQ(before[i].y, after[i].y) << "stone " << i;
            } else {
                EXPECT_NE(before[i].x, after[i].x);
            }
        }
    }
}

TEST(HealthBarPlacement, BarsFollowWhateverChangedAfterTheySettled) {
    // Change runs on a settled scene and may step frames of its own; what it does last is left for
    // the single frame the loop steps afterwards. SeenBy is called after that frame.
    struct Case {
        std::string Name;
        std::function<void(Stones&)> Change;
        // Cases that leave this out are checked through the scene's own camera. The explicit
        // return type matters: without it the lambda would return a Camera by value, and the
        // reference handed out would dangle.
        std::function<const Engine::Camera&(Stones&)> SeenBy = [](Stones& s) -> const Engine::Camera& {
            return s.camera;
        };
    };
    const Case cases[] = {
        {"a stone moved on two frames running",
         [](Stones& s) {
             // The first move is placed by the frame inside this case, the second by the loop's
             // frame. A bar that has just been placed must be ready to be placed again on the very
             // next frame.
             s.stones[1].Root->Translate({1, 0, 0});
             s.Frames(1);
             s.stones[1].Root->Translate({0, 0, 2});
         }},
        {"the stones' parent moved",
         [](Stones& s) {
             // No stone's own local position is written here; the bars have to follow a change
             // made higher up in the hierarchy.
             s.lane.Translate({-1, 0, 3});
         }},
        {"a bar moved under a canvas of another scale",
         [](Stones& s) {
             Engine::GameObject& other = s.world.CreateGameObject("other canvas");
             // The new canvas gets two frames to settle before the bar moves under it. The anchor
             // stays on the stone's own canvas object, so the bar's canvas is no longer the one
             // the anchor sits on.
             other.AddComponent<Engine::UI::Canvas>().SetReferenceResolution({540, 960});
             s.Frames(2);
             s.stones[2].Bar->GetTransform().SetParent(&other.GetTransform(), false);
         }},
        {"a bar inside a frame of the canvas whose frame moved",
         [](Stones& s) {
             // The three frames after the bar's change of parent use up the placement that change
             // causes. What is left to test is the frame's own shift by (40, -30), which writes
             // nothing to the bar, the stone or the camera.
             Engine::GameObject& frame = s.world.CreateGameObject("frame", &s.stones[0].CanvasObject->GetTransform());
             frame.AddComponent<Engine::UI::RectTransform>().SetAnchors({0, 0}, {1, 1});
             s.stones[0].Bar->GetTransform().SetParent(&frame.GetTransform(), false);
             s.Frames(3);
             frame.GetComponent<Engine::UI::RectTransform>()->SetAnchoredPosition({40, -30});
         }},
        {"a bar's rectangle was given other anchors",
         [](Stones& s) {
             // Stone, camera and parent all stand still; only the rectangle's own anchors differ,
             // and the bar must still end up at the same screen point.
             s.stones[3].Bar->SetAnchors({1, 1}, {1, 1});
         }},
        {"a bar was given another rectangle",
         [](Stones& s) {
             Engine::GameObject& barObject =
                 s.world.CreateGameObject("new bar", &s.stones[1].CanvasObject->GetTransform());
             Engine::UI::RectTransform& bar = barObject.AddComponent<Engine::UI::RectTransform>();
             // The anchor gets the new rectangle to place, and the scene's record gets it too, or
             // ExpectOver would go on checking the old one.
             s.stones[1].Anchor->bar = &bar;
             s.stones[1].Bar = &bar;
         }},
        {"a bar following an object outside its own hierarchy, which moved",
         [](Stones& s) {
             // The marker has no parent, so moving it touches nothing above or below the anchor.
             // Three frames let the change of target settle first; then only the move from (2, 0,
             // 12) to (1, 0, 10) can cause a placement.
             Engine::Transform& marker = s.world.CreateGameObject("marker").GetTransform();
             marker.SetPosition({2, 0, 12});
             s.stones[2].Anchor->target = &marker;
             s.stones[2].Root = &marker;
             s.Frames(3);
             marker.Translate({-1, 0, -2});
         }},
        {"another camera became the main one",
         [](Stones& s) {
             // For a moment both camera objects carry the main camera tag; switching the first one
             // off leaves the second to be found. SeenBy asks Camera::Main after the frame instead
             // of keeping a pointer.
             Engine::GameObject& next = s.world.CreateGameObject("second camera");
             next.AddComponent<Engine::Camera>();
             next.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
             next.GetTransform().SetPosition({3, 12, -10});
             next.GetTransform().SetEulerAngles({45, -10, 0});
             s.cameraObject.SetActive(false);
         },
         [](Stones& s) -> const Engine::Camera& { return *Engine::Camera::Main(s.world); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh scene for each case keeps changes from adding up; the cases index stones 0 to 3,
        // so it needs four.
        Stones scene(4);
        scene.Frames(3);
        c.Change(scene);
        // One frame only: a bar that catches up a frame late fails.
        scene.Frames(1);
        scene.ExpectEveryBarOverItsStone(c.SeenBy(scene));
    }
}

// A bar switched off stays where it was while its stone and the camera move, and takes its place over the stone as
// soon as it is switched on again, though nothing moves any more.
TEST(HealthBarPlacement, ABarSwitchedOffAndOnAgainCatchesUp) {
    Stones scene(2);
    scene.Frames(2);
    const Vector2 placed = scene.stones[0].Bar->ScreenPosition();
    scene.stones[0].Anchor->SetEnabled(false);
    // The camera and the stone move on separate frames, so each kind of change is tried by itself
    // while the anchor is off.
    scene.cameraObject.GetTransform().Translate({0, 0, 1});
    scene.Frames(1);
    scene.stones[0].Root->Translate({1, 0, 1});
    scene.Frames(1);
    EXPECT_EQ(placed.x, scene.stones[0].Bar->ScreenPosition().x);
    EXPECT_EQ(placed.y, scene.stones[0].Bar->ScreenPosition().y);
    // The neighbour, still switched on, did follow the camera, so the bar above stood still
    // because its anchor was off and not because nothing was placed.
    scene.ExpectOver(scene.stones[1], scene.camera);

    scene.stones[0].Anchor->SetEnabled(true);
    scene.Frames(1);
    scene.ExpectEveryBarOverItsStone(scene.camera);

    // Its stone's object switched off and on again while the camera panned: the same.
    scene.stones[1].Root->GetGameObject().SetActive(false);
    // The bar's canvas is a child of the stone's object and is inactive with it during this frame;
    // the frame after the object is switched on has to make up for the missed camera move.
    scene.cameraObject.GetTransform().Translate({0, 0, 1});
    scene.Frames(1);
    scene.stones[1].Root->GetGameObject().SetActive(true);
    scene.Frames(1);
    scene.ExpectEveryBarOverItsStone(scene.camera);
}

// Bars waiting to be placed again that are switched off, or destroyed, before their turn are not placed and leave
// the queue (the sanitizer build catches a destroyed one read at a later frame).
TEST(HealthBarPlacement, BarsThatGoBeforeTheirTurnAreNotPlaced) {
    Stones scene(3);
    scene.Frames(2);
    const std::vector<Vector2> placed = scene.BarPositions();
    scene.stones[0].Root->Translate({1, 0, 1});
    scene.stones[1].Root->Translate({1, 0, 1});
    // Order matters: both stones move first, so their bars are already waiting when one anchor is
    // switched off and the other destroyed, with no frame in between.
    scene.stones[0].Anchor->SetEnabled(false);
    // Destroys the anchor component alone. The stone and its bar live on and are still read below,
    // but stones[1].Anchor now dangles, so ExpectOver must not be called for this stone again.
    scene.world.Destroy(*scene.stones[1].Anchor);
    scene.Frames(1);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("stone " + std::to_string(i));
        EXPECT_EQ(placed[i].x, scene.stones[i].Bar->ScreenPosition().x);
        EXPECT_EQ(placed[i].y, scene.stones[i].Bar->ScreenPosition().y);
    }

    // Moving the stone whose anchor is gone must leave its bar alone, while stone 2, moved at the
    // same time, shows that the remaining bars are still served.
    scene.stones[1].Root->Translate({0, 0, 1});
    scene.stones[2].Root->Translate({-1, 0, 1});
    scene.Frames(2);
    scene.ExpectOver(scene.stones[2], scene.camera);
    EXPECT_EQ(placed[1].x, scene.stones[1].Bar->ScreenPosition().x);
    // Stone 0 has not moved since its anchor was switched off, so switching it on must itself ask
    // for the placement that was dropped.
    scene.stones[0].Anchor->SetEnabled(true);
    scene.Frames(1);
    scene.ExpectOver(scene.stones[0], scene.camera);
}

} // namespace
