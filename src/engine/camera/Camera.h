#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"

namespace Engine {

class Camera;

namespace detail {
// The main camera found last per world, so the many callers each frame (health bars, input) neither walk the scene
// nor call out: the answer stands while that camera is enabled, its object active and not marked for destroy, and
// its object's tag count is the one seen when its tag was last compared.
struct MainCameraCache final : WorldSystem {
    explicit MainCameraCache(World&) {}
    Handle<Camera> Last;
    uint32_t LastTagChanges = 0;
};
} // namespace detail

// A perspective camera looking along its transform's forward. Screen points are pixels of the world's screen size
// (origin bottom-left, y up); a screen point's z is the depth in world units in front of the camera.
class Camera final : public Component {
public:
    static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";

    // An enabled camera on an active object tagged "MainCamera": the one found last while it still qualifies, else
    // the first in the world's scenes; none when absent.
    static Camera* Main(World& world) {
        detail::MainCameraCache* kept = world.FindSystem<detail::MainCameraCache>(); // GetSystem does not inline
        detail::MainCameraCache& cache = kept ? *kept : world.GetSystem<detail::MainCameraCache>();
        if (Camera* camera = cache.Last.Get()) {
            const GameObject& go = camera->GetGameObject();
            if (go.TagChanges() == cache.LastTagChanges && camera->IsEnabled() && go.ActiveInHierarchy() &&
                !go.IsMarkedForDestroy()) {
                return camera;
            }
        }
        return LookForMain(world, cache);
    }
    static Camera* Main(); // in World::Current()

    float FieldOfView() const { return _fieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _near; }
    void SetNearClip(float distance) { _near = distance; }
    float FarClip() const { return _far; }
    void SetFarClip(float distance) { _far = distance; }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }

    Vector2 PixelSize() const;
    float Aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The ray from the near plane through a screen point, along the view.
    Ray ScreenPointToRay(Vector2 screen) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;  // screen.z is the depth in front of the camera
    Vector3 WorldToViewportPoint(Vector3 world) const; // x, y in [0, 1] across the screen

    // Changes whenever a projection through this camera may give another answer (the camera moved or turned, its
    // field of view or the screen size changed); no two cameras share a value. Callers that project the same point
    // every frame keep their answer while this and the point stay the same.
    uint64_t ViewVersion() const {
        if (!ViewHolds()) {
            RefreshView();
        }
        return _view.Version;
    }

private:
    // Main's answer when the one found last no longer stands as it was: that one again if it still qualifies (its tag
    // was set again to the same), else the first in the world's scenes.
    static Camera* LookForMain(World& world, detail::MainCameraCache& cache);
    static Camera* FindMain(World& world);

    // What every projection needs, worked out again only when one of its inputs differs.
    struct View {
        uint64_t Placement = 0; // the transform's placement version
        float FieldOfView = 0;
        Vector2 Screen;
        float TanHalf = 0;
        float Aspect = 1;
        uint64_t Version = 0;
    };
    bool ViewHolds() const {
        return _view.Version != 0 && _view.Placement == GetTransform().PlacementVersion() &&
               _view.FieldOfView == _fieldOfView && _view.Screen == GetWorld().ScreenSize();
    }
    void RefreshView() const;
    static inline uint64_t s_viewVersions = 0;
    mutable View _view;

    float _fieldOfView = 60;
    float _near = 0.3f;
    float _far = 1000;
    Color _background = Color::FromHex(0x1f2733);
};

} // namespace Engine
