/*
 * Keeps world placement in step with the parent chain: a change travels down the hierarchy as
 * stale marks, and a read travels up it, recomputing from the nearest fresh ancestor. World
 * setters convert their value to local terms through the parent, then mark the subtree stale.
 * Re-parenting reads the old world placement before the link changes and can write it back
 * afterwards.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// A zero scale axis yields 0 instead of infinity or NaN, which would spread into the local values.
float SafeDivide(float a, float b) {
    return b == 0 ? 0 : a / b;
}
} // namespace

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        return 0;
    }
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : _children) {
        if (child->GetGameObject().GetName() == childName) {
            return child;
        }
    }
    return nullptr;
}

void Transform::DetachFromParent() {
    if (_parent) {
        std::erase(_parent->_children, this);
        _parent = nullptr;
        MarkWorldStale();
    }
}

// A second change before any read stops at the first test, with no new version and no second
// notice.
void Transform::MarkWorldStale() {
    if (_worldStale) {
        return;
    }
    _worldStale = true;
    _placementVersion = ++s_placementVersions;
    _watchers.TellEach([](PlacementWatcher& watcher) { watcher.PlacementChanged(); });
    for (Transform* child : _children) {
        child->MarkWorldStale();
    }
}

// Refreshing the parent first leaves a fresh transform with only fresh ancestors, which the early
// return in MarkWorldStale relies on. With parent position 10, scale 2 and no rotation, local 3
// gives world 16.
void Transform::RecomputeWorld() const {
    if (_parent) {
        // The same arithmetic as composing through the parent on every read, so the values are the same.
        _parent->RefreshWorld();
        _worldPosition =
            _parent->_worldPosition + _parent->_worldRotation * Vector3::Scale(_parent->_worldScale, _localPosition);
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldStale = false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // IsChildOf is true for the transform itself, so self-parenting is refused too; either would
    // close a loop in the parent chain.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform::SetParent: cannot parent '" + GetGameObject().GetName() +
                   "' under its own descendant '" + parent->GetGameObject().GetName() + "'");
        return;
    }
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    DetachFromParent();
    _parent = parent;
    // Needed for a former root, for which DetachFromParent marks nothing.
    MarkWorldStale();
    if (parent) {
        parent->_children.push_back(this);
        // A child lives in its parent's scene.
        Scene::MoveHierarchy(GetGameObject(), parent->GetGameObject().GetScene());
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under parent scale 2 becomes local 3.
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        _localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
        MarkWorldStale();
    }
    GetGameObject().RefreshActiveInHierarchy();
}

void Transform::SetPosition(Vector3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    PlacementChanged();
}

void Transform::SetRotation(Quaternion world) {
    // World is parent times local, so the parent's inverse goes on the left.
    _localRotation = (_parent ? Quaternion::Inverse(_parent->Rotation()) * world : world).Normalized();
    PlacementChanged();
}

// Undoes TransformPoint in reverse order: position, rotation, then scale. A point on a zero-scale
// axis comes back as 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 scale = LossyScale();
    const Vector3 rotated = Quaternion::Inverse(Rotation()) * (world - Position());
    return {SafeDivide(rotated.x, scale.x), SafeDivide(rotated.y, scale.y), SafeDivide(rotated.z, scale.z)};
}

} // namespace Engine
