/*
 * Checks that projecting a point to the screen and casting a ray back through it agree, and which
 * camera Camera::Main picks as tags and states change. Each test builds its own World, so no
 * camera carries over from another. The main-camera checks ask again right after a change, without
 * stepping a frame, so a change has to count at once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using Engine::Camera;
using Engine::Vector3;
using Engine::World;

TEST(Camera, WorldToScreenToRayRoundTrip) {
    struct Case {
        Engine::Vector2 Screen;
        Vector3 Position, Euler;
    };
    const Case cases[] = {
        {{1080, 1920}, {0, 10, -16}, {35, 0, 0}},
        {{800, 600}, {3, 2, 1}, {10, 70, 5}},
        {{1080, 1920}, {0, 0, 0}, {0, 0, 0}},
    };
    // Points in the camera's own space. The object gets no scale, so z is also the depth that
    // WorldToScreenPoint has to return.
    const Vector3 points[] = {{0, 0, 5}, {1.5f, -0.5f, 12}, {-2, 1, 30}};
    for (const Case& c : cases) {
        World world;
        world.SetScreenSize(c.Screen);
        auto& go = world.CreateGameObject("camera");
        go.SetTag(Camera::MAIN_CAMERA_TAG);
        go.GetTransform().SetPosition(c.Position);
        go.GetTransform().SetEulerAngles(c.Euler);
        Camera& camera = go.AddComponent<Camera>();
        ASSERT_EQ(&camera, Camera::Main(world));
        for (Vector3 p : points) {
            // From here to the end of the loop body this name means the point and hides the World.
            const Vector3 world = go.GetTransform().TransformPoint(p); // in front of the camera
            SCOPED_TRACE(testing::Message() << world.x << "," << world.y << "," << world.z);
            const Vector3 screen = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(p.z, screen.z, 1e-3f) << "depth along the view";
            const Engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
            // Distance from the point to the ray.
            const Vector3 toPoint = world - ray.Origin;
            // This finds the nearest point only if the direction has unit length, which is checked
            // below.
            const Vector3 closest = ray.Origin + ray.Direction * Vector3::Dot(toPoint, ray.Direction);
            // The tolerance grows with depth, 0.0005 at z 5 and 0.003 at z 30; max keeps it from
            // dropping under 0.0001.
            EXPECT_NEAR(0, Vector3::Distance(closest, world), 1e-4f * std::max(1.0f, p.z));
            EXPECT_NEAR(1, ray.Direction.Magnitude(), 1e-5f);
        }
    }
}

TEST(Camera, ScreenCentreLooksStraightAheadAndMainNeedsTheTag) {
    World world;
    auto& go = world.CreateGameObject("camera");
    Camera& camera = go.AddComponent<Camera>();
    EXPECT_EQ(nullptr, Camera::Main(world));
    go.SetTag(Camera::MAIN_CAMERA_TAG);
    EXPECT_EQ(&camera, Camera::Main(world));
    // No screen size is set, so this is the centre only while a new World starts at 1080 by 1920.
    const Engine::Ray ray = camera.ScreenPointToRay({540, 960});
    EXPECT_NEAR(1, ray.Direction.z, 1e-6f);
    EXPECT_NEAR(camera.NearClip(), ray.Origin.z, 1e-6f);
    go.SetActive(false);
    EXPECT_EQ(nullptr, Camera::Main(world));
}

// The main camera is remembered between calls; each change that takes a camera out of the running, or puts one in,
// must show in the very next answer.
TEST(Camera, MainFollowsTagsAndStatesOfTheCamerasFromOneCallToTheNext) {
    World world;
    auto& firstObject = world.CreateGameObject("first");
    auto& secondObject = world.CreateGameObject("second");
    Camera& first = firstObject.AddComponent<Camera>();
    Camera& second = secondObject.AddComponent<Camera>();
    firstObject.SetTag(Camera::MAIN_CAMERA_TAG);
    secondObject.SetTag(Camera::MAIN_CAMERA_TAG);
    struct Step {
        const char* Name;
        std::function<void()> Change;
        Camera* Expected;
    };
    // The steps build on each other, so their order matters. A remembered camera stays main while
    // it qualifies, which is why enabling the first again still leaves the second.
    const Step steps[] = {
        {"the first tagged camera", [] {}, &first},
        {"the first retagged", [&] { firstObject.SetTag("Untagged"); }, &second},
        {"the second retagged too", [&] { secondObject.SetTag("Player"); }, nullptr},
        {"the first tagged again", [&] { firstObject.SetTag(Camera::MAIN_CAMERA_TAG); }, &first},
        {"the same tag set once more", [&] { firstObject.SetTag(Camera::MAIN_CAMERA_TAG); }, &first},
        {"the second tagged again", [&] { secondObject.SetTag(Camera::MAIN_CAMERA_TAG); }, &first},
        {"the first camera disabled", [&] { first.SetEnabled(false); }, &second},
        {"the first enabled, the second remembered", [&] { first.SetEnabled(true); }, &second},
        {"the second retagged and back in one go",
         [&] {
             // Main is not asked between these two calls; asking there would make the first camera
             // the remembered one.
             secondObject.SetTag("Untagged");
             secondObject.SetTag(Camera::MAIN_CAMERA_TAG);
         },
         &second},
        {"the second object inactive", [&] { secondObject.SetActive(false); }, &first},
        {"the first destroyed", [&] { world.Destroy(firstObject); }, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Change();
        EXPECT_EQ(step.Expected, Camera::Main(world));
    }
}

} // namespace
