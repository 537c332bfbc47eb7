/*
 * Finds a world's main camera and converts points between world, viewport and screen space.
 * LookForMain tries the remembered camera again before FindMain walks the scenes.
 * WorldToViewportPoint projects with the view values that RefreshView keeps, and
 * WorldToScreenPoint scales its result to pixels. ScreenToWorldPoint runs the same maths
 * backwards, and ScreenPointToRay calls it at two depths to get a ray.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
bool QualifiesAsMain(const Camera& camera) {
    const GameObject& go = camera.GetGameObject();
    return camera.IsEnabled() && go.ActiveInHierarchy() && !go.IsMarkedForDestroy() &&
           go.CompareTag(Camera::MAIN_CAMERA_TAG);
}
} // namespace

Camera* Camera::LookForMain(World& world, detail::MainCameraCache& cache) {
    if (Camera* camera = cache.Last.Get()) {
        const GameObject& go = camera->GetGameObject();
        if (QualifiesAsMain(*camera)) {
            // Storing the count seen with this tag check lets the inline Main accept the camera
            // next time without comparing text.
            cache.LastTagChanges = go.TagChanges();
            return camera;
        }
    }
    cache.Last = FindMain(world);
    if (Camera* camera = cache.Last.Get()) {
        cache.LastTagChanges = camera->GetGameObject().TagChanges();
    }
    return cache.Last.Get();
}

Camera* Camera::FindMain(World& world) {
    for (const auto& scene : world.Scenes()) {
        for (const auto& object : scene->Objects()) {
            if (object->ActiveInHierarchy() && !object->IsMarkedForDestroy() && object->CompareTag(MAIN_CAMERA_TAG)) {
                if (Camera* camera = object->GetComponent<Camera>(); camera && QualifiesAsMain(*camera)) {
                    return camera;
                }
            }
        }
    }
    return nullptr;
}

Camera* Camera::Main() {
    World* world = World::Current();
    return world ? Main(*world) : nullptr;
}

Vector2 Camera::PixelSize() const {
    return GetWorld().ScreenSize();
}

float Camera::Aspect() const {
    const Vector2 size = PixelSize();
    return size.y > 0 ? size.x / size.y : 1.0f;
}

void Camera::RefreshView() const {
    if (ViewHolds()) {
        return;
    }
    const uint64_t placement = GetTransform().PlacementVersion();
    const Vector2 screen = PixelSize();
    _view.Placement = placement;
    _view.FieldOfView = _fieldOfView;
    _view.Screen = screen;
    _view.TanHalf = std::tan(_fieldOfView * Mathf::DEG2RAD * 0.5f);
    _view.Aspect = Aspect();
    // The counter is shared by all cameras and raised before use, which leaves 0 to mean not yet
    // computed.
    _view.Version = ++s_viewVersions;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    RefreshView();
    const Transform& t = GetTransform();
    const Vector3 view = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
    const float tanHalf = _view.TanHalf;
    // Keeps a point level with the camera from dividing by zero. With a 90 degree field and aspect
    // 1, a point 5 right and 10 ahead gives ndcX 0.5 and viewport x 0.75. The true z is returned,
    // so a negative one marks a point behind the camera.
    const float depth = std::abs(view.z) < 1e-12f ? 1e-12f : view.z;
    const float ndcX = view.x / (depth * tanHalf * _view.Aspect);
    const float ndcY = view.y / (depth * tanHalf);
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    const Vector2 size = PixelSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 size = PixelSize();
    const float tanHalf = std::tan(_fieldOfView * Mathf::DEG2RAD * 0.5f);
    // On a screen 800 pixels wide, x 600 gives 0.5; a screen without width maps to the centre.
    const float ndcX = size.x > 0 ? screen.x / size.x * 2 - 1 : 0;
    const float ndcY = size.y > 0 ? screen.y / size.y * 2 - 1 : 0;
    const Vector3 view{ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, _near});
    // A second point on the same pixel, one unit deeper, gives the ray its direction.
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, _near + 1});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

} // namespace Engine
