#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

// Placement of a scene object: local position, rotation and scale relative to its parent, and the hierarchy.
// World values are derived from the parent chain on demand (scale is treated as axis-aligned, without skew).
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
        Touch();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q.Normalized();
        Touch();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        Touch();
    }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }

    // Grows whenever any transform anywhere moves; caches of world placement (the physics bounds) compare it to
    // know when to recompute.
    static uint64_t ChangeEpoch() { return s_changeEpoch; }
    static void Touch() { ++s_changeEpoch; }

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    static inline uint64_t s_changeEpoch = 1;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children; // non-owning: children's objects belong to their scene
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
};

} // namespace Engine
