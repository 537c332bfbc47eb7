// A camera keeps what its projections need between calls; these check that a projection after any change to the
// camera's inputs gives what a camera set up that way from the start gives.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using Engine::Camera;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Engine::World;

struct Inputs {
    Vector2 Screen{1080, 1920};
    Vector3 RigPosition{0, 10, -16};
    Vector3 Euler{35, 0, 0};
    float FieldOfView = 60;
};

// A camera on a child of a rig, as the game's panning camera sits.
struct Shot {
    World world;
    Engine::Transform& rig = world.CreateGameObject("rig").GetTransform();
    Engine::GameObject& cameraObject = world.CreateGameObject("camera", &rig);
    Camera& camera = cameraObject.AddComponent<Camera>();

    explicit Shot(const Inputs& s) {
        world.SetScreenSize(s.Screen);
        rig.SetPosition(s.RigPosition);
        cameraObject.GetTransform().SetLocalEulerAngles(s.Euler);
        camera.SetFieldOfView(s.FieldOfView);
    }
    // Sets only what differs, so that each input is seen changing on its own.
    void Change(const Inputs& from, const Inputs& to) {
        if (!(from.Screen == to.Screen)) {
            world.SetScreenSize(to.Screen);
        }
        if (!(from.RigPosition == to.RigPosition)) {
            rig.SetPosition(to.RigPosition);
        }
        if (!(from.Euler == to.Euler)) {
            cameraObject.GetTransform().SetLocalEulerAngles(to.Euler);
        }
        if (from.FieldOfView != to.FieldOfView) {
            camera.SetFieldOfView(to.FieldOfView);
        }
    }
};

TEST(CameraView, ProjectionsFollowEveryChangeOfTheCamerasInputs) {
    struct Case {
        std::string Name;
        std::function<void(Inputs&)> Change;
    };
    const Case cases[] = {
        {"rig panned", [](Inputs& s) { s.RigPosition.z += 7; }},
        {"camera tilted",
         [](Inputs& s) {
             s.Euler = {20, 5, 0};
         }},
        {"field of view narrowed", [](Inputs& s) { s.FieldOfView = 40; }},
        {"screen turned",
         [](Inputs& s) {
             s.Screen = {1920, 1080};
         }},
    };
    const Vector3 points[] = {{0, 0, 5}, {1.5f, -0.5f, 12}, {-2, 1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Inputs inputs;
        Shot kept(inputs);
        for (Vector3 p : points) {
            (void)kept.camera.WorldToScreenPoint(p); // the view is worked out and kept
        }
        const uint64_t before = kept.camera.ViewVersion();
        EXPECT_EQ(before, kept.camera.ViewVersion()) << "nothing changed";

        const Inputs previous = inputs;
        c.Change(inputs);
        kept.Change(previous, inputs);
        EXPECT_NE(before, kept.camera.ViewVersion());
        Shot fresh(inputs);
        for (Vector3 p : points) {
            EXPECT_EQ(fresh.camera.WorldToScreenPoint(p), kept.camera.WorldToScreenPoint(p));
            EXPECT_EQ(fresh.camera.WorldToViewportPoint(p), kept.camera.WorldToViewportPoint(p));
        }
        EXPECT_NE(fresh.camera.ViewVersion(), kept.camera.ViewVersion()) << "two cameras never share a version";
    }
}

} // namespace
