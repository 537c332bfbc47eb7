#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WatcherList.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

// Something kept from a transform's world placement (a collider's bounds) that wants to hear each change of the
// transform's placement version instead of comparing versions on every use. It is told from inside the change, so it
// only notes that its copy is stale and reads no placement there. It stops hearing when it or the transform goes.
class PlacementWatcher : public Watching<PlacementWatcher> {
public:
    virtual void PlacementChanged() = 0;

protected:
    PlacementWatcher() = default;
    ~PlacementWatcher() = default;
};

// Placement of a scene object: local position, rotation and scale relative to its parent, and the hierarchy.
// World values are derived from the parent chain (scale is treated as axis-aligned, without skew) and kept: a change
// of local values or of the parent marks this transform and everything below it stale, and the next read recomputes
// them from the parent's kept values, so reading an unmoved transform is a load.
class Transform final : public Component {
public:
    Transform* GetParent() const { return _parent; }
    // Re-parents. With worldPositionStays the world placement is kept and the local values change; without it the
    // local values are kept. A parent of nullptr makes this a root. Parenting under a descendant is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(size_t index) const { return *_children[index]; }
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;   // true for itself too
    Transform* Find(std::string_view childName) const; // direct children only

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        PlacementChanged();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q.Normalized();
        PlacementChanged();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        PlacementChanged();
    }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const {
        RefreshWorld();
        return _worldPosition;
    }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const {
        RefreshWorld();
        return _worldRotation;
    }
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const {
        RefreshWorld();
        return _worldScale;
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    Vector3 TransformPoint(Vector3 local) const {
        RefreshWorld();
        return _worldPosition + _worldRotation * Vector3::Scale(_worldScale, local);
    }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }

    // Changes whenever this transform's world placement may have changed (it or a parent moved, turned, scaled or
    // was re-parented); no two transforms ever share a value, so a cache keyed on it cannot mistake one for another.
    uint64_t PlacementVersion() const { return _placementVersion; }
    // Tells watcher of every change of PlacementVersion from now on; a watcher watches one transform at a time.
    void AddPlacementWatcher(PlacementWatcher& watcher) { _watchers.Add(watcher); }
    void RemovePlacementWatcher(PlacementWatcher& watcher) { _watchers.Remove(watcher); }

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void PlacementChanged() { MarkWorldStale(); }
    // Marks this transform and its descendants stale. A stale transform's descendants are all stale already, so the
    // walk stops there; a fresh one's parents are all fresh.
    void MarkWorldStale();
    void RefreshWorld() const {
        if (_worldStale) {
            RecomputeWorld();
        }
    }
    void RecomputeWorld() const;

    static inline uint64_t s_placementVersions = 0;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children; // non-owning: children's objects belong to their scene
    WatcherList<PlacementWatcher> _watchers;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    uint64_t _placementVersion = ++s_placementVersions;
    // World placement as last computed; valid while not stale.
    mutable bool _worldStale = true;
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _worldScale = Vector3::One();
};

} // namespace Engine
