#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace Engine {

GameObject& RaycastHit::GetGameObject() const {
    return HitCollider->GetGameObject();
}

Transform& RaycastHit::GetTransform() const {
    return HitCollider->GetTransform();
}

void Physics::Unregister(Collider& collider) {
    std::erase(_colliders, &collider);
    _shapesDirty = true;
}

void Physics::RefreshShapes() const {
    if (!_shapesDirty && _shapesEpoch == Transform::ChangeEpoch()) {
        return;
    }
    if (_shapesDirty) {
        // Colliders came or went, so the indices moved: nothing kept is trusted.
        _shapes.assign(_colliders.size(), Shape{});
    }
    for (size_t i = 0; i < _colliders.size(); ++i) {
        const Collider& c = *_colliders[i];
        const uint64_t placement = c.GetTransform().PlacementVersion();
        Shape& shape = _shapes[i];
        if (shape.Placement != placement || shape.ShapeVersion != c.ShapeVersion()) {
            shape = {c.WorldBounds(), c.IsAxisAligned(), placement, c.ShapeVersion()};
        }
    }
    _shapesEpoch = Transform::ChangeEpoch();
    _shapesDirty = false;
}

bool Physics::Accepts(const Collider& c, int32_t layerMask, QueryTriggerInteraction triggers) const {
    if (!c.TakesPart() || c.GetGameObject().IsMarkedForDestroy()) {
        return false;
    }
    if (triggers == QueryTriggerInteraction::Ignore && c.IsTrigger()) {
        return false;
    }
    return LayerMask::Contains(layerMask, c.GetGameObject().GetLayer());
}

namespace {

void SortByDistance(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
}

} // namespace

inline bool Physics::RayHit(size_t index, const Ray& ray, Vector3 direction, Vector3 inverse, float maxDistance,
                            int32_t layerMask, QueryTriggerInteraction triggers, RaycastHit& hit) const {
    float distance;
    Vector3 normal;
    // The cached bounds reject most colliders without touching them.
    if (!RayBox(ray.Origin, direction, inverse, _shapes[index].Box, maxDistance, false, distance, normal)) {
        return false;
    }
    Collider* c = _colliders[index];
    if (!Accepts(*c, layerMask, triggers)) {
        return false;
    }
    if (!_shapes[index].AxisAligned && !c->IntersectRay(ray.Origin, direction, maxDistance, distance, normal)) {
        return false;
    }
    hit = {c, ray.Origin + direction * distance, normal, distance};
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    const Vector3 direction = ray.Direction.Normalized();
    if (direction.SqrMagnitude() == 0 || !(maxDistance >= 0)) {
        return hits;
    }
    RefreshShapes();
    const Vector3 inverse = InverseDirection(direction);
    for (size_t i = 0; i < _colliders.size(); ++i) {
        RaycastHit hit;
        if (RayHit(i, ray, direction, inverse, maxDistance, layerMask, triggers, hit)) {
            hits.push_back(hit);
        }
    }
    SortByDistance(hits);
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) const {
    const Vector3 direction = ray.Direction.Normalized();
    if (direction.SqrMagnitude() == 0 || !(maxDistance >= 0)) {
        return false;
    }
    RefreshShapes();
    const Vector3 inverse = InverseDirection(direction);
    bool found = false;
    for (size_t i = 0; i < _colliders.size(); ++i) {
        RaycastHit candidate;
        // Once something is hit, only nearer colliders matter.
        if (RayHit(i, ray, direction, inverse, found ? hit.Distance : maxDistance, layerMask, triggers, candidate) &&
            (!found || candidate.Distance < hit.Distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

std::vector<RaycastHit> Physics::Sweep(Vector3 center, Vector3 halfExtents, Vector3 direction, Quaternion orientation,
                                       float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers,
                                       bool nearestOnly) const {
    std::vector<RaycastHit> hits;
    const Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0 || !(maxDistance >= 0)) {
        return hits;
    }
    // World-aligned extent of the (possibly rotated) swept box.
    const Vector3 e = OrientedBoxBounds({}, halfExtents, orientation).Max;
    RefreshShapes();
    const Vector3 inverse = InverseDirection(dir);
    for (size_t i = 0; i < _colliders.size(); ++i) {
        const Bounds& b = _shapes[i].Box;
        const Bounds grown{b.Min - e, b.Max + e}; // the box's centre hits this where the box touches b
        float distance;
        Vector3 normal;
        if (!RayBox(center, dir, inverse, grown, maxDistance, true, distance, normal)) {
            continue;
        }
        Collider* c = _colliders[i];
        if (!Accepts(*c, layerMask, triggers)) {
            continue;
        }
        RaycastHit hit{c, center, -dir, distance};
        if (distance > 0) {
            // Contact point: the moved box's centre pushed onto b's surface along the entry normal.
            const Vector3 moved = center + dir * distance;
            Vector3 p;
            for (int axis = 0; axis < 3; ++axis) {
                p[axis] = std::clamp(moved[axis], b.Min[axis], b.Max[axis]);
            }
            hit.Point = p;
            hit.Normal = normal;
        }
        if (nearestOnly && !hits.empty()) {
            if (hit.Distance < hits[0].Distance) {
                hits[0] = hit;
            }
        } else {
            hits.push_back(hit);
        }
    }
    SortByDistance(hits);
    return hits;
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit, Quaternion orientation,
                      float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) const {
    auto hits = Sweep(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, true);
    if (hits.empty()) {
        return false;
    }
    hit = hits[0];
    return true;
}

std::vector<RaycastHit> Physics::BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                            Quaternion orientation, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction triggers) const {
    return Sweep(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, false);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int32_t layerMask, QueryTriggerInteraction triggers) const {
    const Bounds query = OrientedBoxBounds(center, halfExtents, orientation);
    std::vector<Collider*> out;
    RefreshShapes();
    for (size_t i = 0; i < _colliders.size(); ++i) {
        if (_shapes[i].Box.Intersects(query) && Accepts(*_colliders[i], layerMask, triggers)) {
            out.push_back(_colliders[i]);
        }
    }
    return out;
}

namespace {

uint64_t KeyOf(const Object& o) {
    return (uint64_t(o.SlotIndex()) << 32) | o.SlotGeneration();
}

template <typename Hook>
void TellComponents(GameObject& go, Hook&& hook) {
    const auto& components = go.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.IsActiveAndEnabled()) {
            hook(c);
        }
    }
}

} // namespace

bool Physics::Touched(const ContactKey& key) const {
    auto it = std::lower_bound(_contacts.begin(), _contacts.end(), key,
                               [](const Contact& c, const ContactKey& k) { return c.Key < k; });
    return it != _contacts.end() && it->Key == key;
}

void Physics::RunTriggerContacts() {
    // The list of this step reuses the memory of the one before last; it is a local while hooks run.
    std::vector<Contact> now;
    now.swap(_nextContacts);
    now.clear();
    // The pairs are found before any hook runs (hooks may add or remove colliders), over the cached bounds: the
    // bounds test comes first, so most pairs cost a few comparisons.
    RefreshShapes();
    for (size_t t = 0; t < _colliders.size(); ++t) {
        Collider* trigger = _colliders[t];
        if (!trigger->IsTrigger() || !Accepts(*trigger, LayerMask::EVERYTHING, QueryTriggerInteraction::Collide)) {
            continue;
        }
        const Bounds& tb = _shapes[t].Box;
        for (size_t o = 0; o < _colliders.size(); ++o) {
            Collider* other = _colliders[o];
            if (o == t || !tb.Intersects(_shapes[o].Box) || &other->GetGameObject() == &trigger->GetGameObject() ||
                !Accepts(*other, LayerMask::EVERYTHING, QueryTriggerInteraction::Collide)) {
                continue;
            }
            // Two triggers touching make one pair, not two.
            if (other->IsTrigger() && KeyOf(*other) < KeyOf(*trigger)) {
                continue;
            }
            now.push_back(
                {ContactKey{KeyOf(*trigger), KeyOf(*other)}, Handle<Collider>(trigger), Handle<Collider>(other)});
        }
    }
    // In key order, the first of equal keys kept.
    std::stable_sort(now.begin(), now.end(), [](const Contact& a, const Contact& b) { return a.Key < b.Key; });
    now.erase(std::unique(now.begin(), now.end(), [](const Contact& a, const Contact& b) { return a.Key == b.Key; }),
              now.end());
    for (const Contact& contact : now) {
        const bool entered = !Touched(contact.Key);
        Collider* a = contact.Trigger.Get();
        Collider* b = contact.Other.Get();
        if (!a || !b) {
            continue;
        }
        if (entered) {
            TellComponents(a->GetGameObject(), [&](Component& c) { c.OnTriggerEnter(*b); });
            if ((b = contact.Other.Get()) && (a = contact.Trigger.Get())) {
                TellComponents(b->GetGameObject(), [&](Component& c) { c.OnTriggerEnter(*a); });
            }
        }
        if ((a = contact.Trigger.Get()) && (b = contact.Other.Get())) {
            TellComponents(a->GetGameObject(), [&](Component& c) { c.OnTriggerStay(*b); });
        }
        if ((a = contact.Trigger.Get()) && (b = contact.Other.Get())) {
            TellComponents(b->GetGameObject(), [&](Component& c) { c.OnTriggerStay(*a); });
        }
    }
    size_t next = 0; // walks `now` alongside, both being sorted
    for (const Contact& contact : _contacts) {
        while (next < now.size() && now[next].Key < contact.Key) {
            ++next;
        }
        if (next < now.size() && now[next].Key == contact.Key) {
            continue;
        }
        Collider* a = contact.Trigger.Get();
        Collider* b = contact.Other.Get();
        if (a && b) {
            TellComponents(a->GetGameObject(), [&](Component& c) { c.OnTriggerExit(*b); });
            if ((a = contact.Trigger.Get()) && (b = contact.Other.Get())) {
                TellComponents(b->GetGameObject(), [&](Component& c) { c.OnTriggerExit(*a); });
            }
        }
    }
    _contacts.swap(now);
    _nextContacts.swap(now);
}

} // namespace Engine
