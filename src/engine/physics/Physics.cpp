#include "engine/physics/Physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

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

namespace {

uint64_t KeyOf(const Object& o) {
    return (uint64_t(o.SlotIndex()) << 32) | o.SlotGeneration();
}

bool SameBits(const Bounds& a, const Bounds& b) {
    return std::memcmp(&a, &b, sizeof(Bounds)) == 0;
}

} // namespace

void Physics::Register(Collider& collider) {
    collider._index = _colliders.size();
    _colliders.push_back(&collider);
    if (!_shapesDirty) {
        // Appended, so the others keep their indices: the newcomer is only stale and moved.
        Shape& shape = _shapes.emplace_back();
        shape.Key = KeyOf(collider);
        _stale.push_back(collider._index);
        _moved.push_back(collider._index);
        _overlaps.emplace_back();
    }
}

void Physics::Unregister(Collider& collider) {
    const auto at = std::find(_colliders.begin(), _colliders.end(), &collider);
    if (at == _colliders.end()) {
        return;
    }
    for (auto it = _colliders.erase(at); it != _colliders.end(); ++it) {
        (*it)->_index = static_cast<size_t>(it - _colliders.begin());
    }
    _shapesDirty = true;
}

void Physics::RefreshShapes() const {
    if (_shapesDirty) {
        _shapes.assign(_colliders.size(), Shape{});
        for (size_t i = 0; i < _colliders.size(); ++i) {
            const Collider& c = *_colliders[i];
            _shapes[i].Box = c.WorldBounds();
            _shapes[i].AxisAligned = c.IsAxisAligned();
            _shapes[i].Key = KeyOf(c);
            _shapes[i].Stale = false;
            _shapes[i].Moved = false;
        }
        _stale.clear();
        _moved.clear();
        _pairsDirty = true; // the indices moved, so the pairs are all worked out again
        _shapesDirty = false;
        return;
    }
    for (size_t i : _stale) {
        const Collider& c = *_colliders[i];
        Shape& shape = _shapes[i];
        const Bounds box = c.WorldBounds();
        if (!SameBits(box, shape.Box)) {
            shape.Box = box;
            MarkMoved(i);
        }
        shape.AxisAligned = c.IsAxisAligned();
        shape.Stale = false;
    }
    _stale.clear();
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

template <typename Hook>
void Physics::TellComponents(GameObject& go, uint8_t skipBit, Hook&& hook, size_t first) {
    const auto& components = go.Components();
    for (size_t i = first; i < components.size(); ++i) {
        Component& c = *components[i];
        if ((c._unusedHooks & skipBit) == 0 && c.IsActiveAndEnabled()) {
            hook(c);
        }
    }
}

template <typename Hook>
void Physics::TellStayListeners(Collider& collider, Hook&& hook) {
    constexpr uint8_t UNUSED = Component::UNUSED_TRIGGER_STAY;
    GameObject& go = collider.GetGameObject();
    const uint64_t changes = go.ComponentChanges();
    const auto& components = go.Components();
    if (!collider._stayListenersKnown || collider._stayListenersAt != changes) {
        collider._stayListeners.clear();
        for (size_t i = 0; i < components.size(); ++i) {
            if ((components[i]->_unusedHooks & UNUSED) == 0) {
                collider._stayListeners.push_back(static_cast<uint32_t>(i));
            }
        }
        collider._stayListenersAt = changes;
        collider._stayListenersKnown = true;
    }
    // Skipped components have their unused mark (which is never taken back), so the calls are those of the walk over
    // every component while the list stands.
    for (size_t k = 0; k < collider._stayListeners.size(); ++k) {
        const size_t i = collider._stayListeners[k];
        Component& c = *components[i];
        if ((c._unusedHooks & UNUSED) != 0 || !c.IsActiveAndEnabled()) {
            continue;
        }
        hook(c);
        if (go.ComponentChanges() != changes) {
            // A hook added or took away components: the rest are asked as the list now stands, from the next place.
            TellComponents(go, UNUSED, hook, i + 1);
            return;
        }
        if ((c._unusedHooks & UNUSED) != 0) {
            collider._stayListenersKnown = false; // it only had the default: left out from the next step on
        }
    }
}

namespace {

constexpr size_t BRUTE_FORCE_PAIRS = 4096; // up to this many trigger-collider pairs, every pair is tested
constexpr size_t MAX_CELLS = 4096;
// What working every pair out again costs per collider, against updating the pairs of the moved colliders one by one.
constexpr size_t REBUILD_WORK_PER_COLLIDER = 8;

// A box whose x extent is an ordinary interval; others (empty, inverted, not finite) are tested against every trigger.
bool OrdinaryAlongX(const Bounds& b) {
    return std::isfinite(b.Min.x) && std::isfinite(b.Max.x) && b.Min.x <= b.Max.x;
}

} // namespace

bool Physics::Pairable(size_t trigger, size_t other) const {
    return other != trigger && &_colliders[other]->GetGameObject() != &_colliders[trigger]->GetGameObject();
}

void Physics::InsertByKey(std::vector<size_t>& list, size_t index) const {
    const uint64_t key = _shapes[index].Key;
    list.insert(
        std::lower_bound(list.begin(), list.end(), key, [this](size_t i, uint64_t k) { return _shapes[i].Key < k; }),
        index);
}

void Physics::FindOverlaps(size_t trigger) {
    std::vector<size_t>& list = _overlaps[trigger];
    list.clear();
    const Bounds& box = _shapes[trigger].Box;
    for (size_t o = 0; o < _colliders.size(); ++o) {
        if (box.Intersects(_shapes[o].Box) && Pairable(trigger, o)) {
            list.push_back(o);
        }
    }
    std::sort(list.begin(), list.end(), [this](size_t a, size_t b) { return _shapes[a].Key < _shapes[b].Key; });
}

void Physics::UpdateOverlap(size_t trigger, size_t other) {
    std::vector<size_t>& list = _overlaps[trigger];
    const uint64_t key = _shapes[other].Key;
    const auto at =
        std::lower_bound(list.begin(), list.end(), key, [this](size_t i, uint64_t k) { return _shapes[i].Key < k; });
    const bool listed = at != list.end() && *at == other; // keys are unique among live colliders
    if (_shapes[trigger].Box.Intersects(_shapes[other].Box) == listed) {
        return;
    }
    if (listed) {
        list.erase(at);
    } else if (Pairable(trigger, other)) {
        list.insert(at, other);
    }
}

void Physics::UpdatePairs() {
    if (_pairsDirty) {
        RebuildPairs();
        return;
    }
    if (_moved.empty()) {
        return;
    }
    const size_t n = _colliders.size();
    // Trigger flags first, so that the trigger list below is the one of this step.
    size_t movedTriggers = 0;
    for (size_t m : _moved) {
        Shape& shape = _shapes[m];
        const bool trigger = _colliders[m]->IsTrigger();
        if (trigger != shape.Trigger) {
            shape.Trigger = trigger;
            if (trigger) {
                InsertByKey(_triggerList, m);
            } else {
                std::erase(_triggerList, m);
                _overlaps[m].clear();
            }
        }
        movedTriggers += trigger ? 1 : 0;
    }
    // Once updating the moved ones would cost more than working every pair out again, do that instead.
    const size_t triggers = _triggerList.size();
    const size_t rebuildWork = std::min(triggers * n, REBUILD_WORK_PER_COLLIDER * n);
    if (movedTriggers * n + _moved.size() * triggers > rebuildWork) {
        RebuildPairs();
        return;
    }
    for (size_t m : _moved) {
        if (_shapes[m].Trigger) {
            FindOverlaps(m);
        }
    }
    for (size_t t : _triggerList) {
        if (!_shapes[t].Moved) { // a moved trigger's list was worked out whole above
            for (size_t m : _moved) {
                UpdateOverlap(t, m);
            }
        }
    }
    for (size_t m : _moved) {
        _shapes[m].Moved = false;
    }
    _moved.clear();
}

void Physics::RebuildPairs() {
    const size_t n = _colliders.size();
    _triggerList.clear();
    _overlaps.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _overlaps[i].clear();
        _shapes[i].Moved = false;
        _shapes[i].Trigger = _colliders[i]->IsTrigger();
        if (_shapes[i].Trigger) {
            _triggerList.push_back(i);
        }
    }
    _moved.clear();
    _pairsDirty = false;
    std::sort(_triggerList.begin(), _triggerList.end(),
              [this](size_t a, size_t b) { return _shapes[a].Key < _shapes[b].Key; });
    if (_triggerList.empty()) {
        return;
    }
    auto overlap = [this](size_t t, size_t o) {
        if (_shapes[t].Box.Intersects(_shapes[o].Box) && Pairable(t, o)) {
            _overlaps[t].push_back(o);
        }
    };
    auto everyBox = [&](size_t t) {
        for (size_t o = 0; o < n; ++o) {
            overlap(t, o);
        }
    };
    auto byKey = [this](size_t a, size_t b) { return _shapes[a].Key < _shapes[b].Key; };
    if (_triggerList.size() * n <= BRUTE_FORCE_PAIRS) {
        for (size_t t : _triggerList) {
            everyBox(t);
            std::sort(_overlaps[t].begin(), _overlaps[t].end(), byKey);
        }
        return;
    }
    // Many triggers among many colliders: the boxes go into cells along x, and each trigger is tested only against
    // the boxes sharing a cell with it. Two ordinary boxes that overlap along x always share one (the cell of any
    // point of the overlap), so the pairs are exactly those of testing every pair.
    float lo = INFINITY;
    float hi = -INFINITY;
    double widthSum = 0;
    size_t ordinary = 0;
    _unplaced.clear();
    for (size_t o = 0; o < n; ++o) {
        const Bounds& b = _shapes[o].Box;
        if (!OrdinaryAlongX(b)) {
            _unplaced.push_back(o);
            continue;
        }
        lo = std::min(lo, b.Min.x);
        hi = std::max(hi, b.Max.x);
        widthSum += static_cast<double>(b.Max.x) - b.Min.x;
        ++ordinary;
    }
    const float span = ordinary > 0 ? hi - lo : 0;
    if (!std::isfinite(span)) { // boxes out at the ends of the float range: no cells to speak of
        for (size_t t : _triggerList) {
            everyBox(t);
            std::sort(_overlaps[t].begin(), _overlaps[t].end(), byKey);
        }
        return;
    }
    const float average = ordinary > 0 ? static_cast<float>(widthSum / static_cast<double>(ordinary)) : 1;
    const float cellWidth = std::max({average, span / static_cast<float>(MAX_CELLS), 1e-6f});
    const size_t cells =
        std::isfinite(span / cellWidth) ? std::min(MAX_CELLS, static_cast<size_t>(span / cellWidth) + 1) : 1;
    auto cellOf = [&](float x) {
        const float at = (x - lo) / cellWidth;
        return at <= 0 ? size_t{0} : std::min(cells - 1, static_cast<size_t>(at));
    };
    // Cell contents in one array: the boxes of cell c are _cellItems[_cellStart[c] .. _cellStart[c + 1]).
    _cellStart.assign(cells + 1, 0);
    for (size_t o = 0; o < n; ++o) {
        const Bounds& b = _shapes[o].Box;
        if (OrdinaryAlongX(b)) {
            for (size_t c = cellOf(b.Min.x), last = cellOf(b.Max.x); c <= last; ++c) {
                ++_cellStart[c + 1];
            }
        }
    }
    for (size_t c = 0; c < cells; ++c) {
        _cellStart[c + 1] += _cellStart[c];
    }
    _cellItems.resize(_cellStart[cells]);
    _cellFill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (size_t o = 0; o < n; ++o) {
        const Bounds& b = _shapes[o].Box;
        if (OrdinaryAlongX(b)) {
            for (size_t c = cellOf(b.Min.x), last = cellOf(b.Max.x); c <= last; ++c) {
                _cellItems[_cellFill[c]++] = o;
            }
        }
    }
    _seen.assign(n, 0);
    size_t stamp = 0;
    for (size_t t : _triggerList) {
        const Bounds& tb = _shapes[t].Box;
        if (!OrdinaryAlongX(tb)) {
            everyBox(t);
        } else {
            ++stamp;
            for (size_t c = cellOf(tb.Min.x), last = cellOf(tb.Max.x); c <= last; ++c) {
                for (size_t i = _cellStart[c]; i < _cellStart[c + 1]; ++i) {
                    const size_t o = _cellItems[i];
                    if (_seen[o] != stamp) {
                        _seen[o] = stamp;
                        overlap(t, o);
                    }
                }
            }
            for (size_t o : _unplaced) {
                overlap(t, o);
            }
        }
        std::sort(_overlaps[t].begin(), _overlaps[t].end(), byKey);
    }
}

void Physics::CollectTouching(std::vector<Contact>& now) {
    // Triggers in key order and each one's list in key order: the pairs come out sorted by (trigger, other).
    for (size_t t : _triggerList) {
        Collider* trigger = _colliders[t];
        if (!Accepts(*trigger, LayerMask::EVERYTHING, QueryTriggerInteraction::Collide)) {
            continue;
        }
        const uint64_t triggerKey = _shapes[t].Key;
        for (size_t o : _overlaps[t]) {
            Collider* other = _colliders[o];
            if (!Accepts(*other, LayerMask::EVERYTHING, QueryTriggerInteraction::Collide)) {
                continue;
            }
            // Two triggers touching make one pair, not two.
            if (other->IsTrigger() && _shapes[o].Key < triggerKey) {
                continue;
            }
            now.push_back({ContactKey{triggerKey, _shapes[o].Key}, Handle<Collider>(trigger), Handle<Collider>(other)});
        }
    }
}

void Physics::RunTriggerContacts() {
    // The list of this step reuses the memory of the one before last; it is a local while hooks run.
    std::vector<Contact> now;
    now.swap(_nextContacts);
    now.clear();
    // The pairs are found before any hook runs (hooks may add or remove colliders), over the kept bounds.
    RefreshShapes();
    UpdatePairs();
    CollectTouching(now);
    assert(std::is_sorted(now.begin(), now.end(), [](const Contact& a, const Contact& b) { return a.Key < b.Key; }));
    size_t last = 0; // walks _contacts alongside, both being sorted
    for (const Contact& contact : now) {
        while (last < _contacts.size() && _contacts[last].Key < contact.Key) {
            ++last;
        }
        const bool entered = last == _contacts.size() || _contacts[last].Key != contact.Key;
        Collider* a = contact.Trigger.Get();
        Collider* b = contact.Other.Get();
        if (!a || !b) {
            continue;
        }
        if (entered) {
            TellComponents(a->GetGameObject(), 0, [&](Component& c) { c.OnTriggerEnter(*b); });
            if ((b = contact.Other.Get()) && (a = contact.Trigger.Get())) {
                TellComponents(b->GetGameObject(), 0, [&](Component& c) { c.OnTriggerEnter(*a); });
            }
        }
        if ((a = contact.Trigger.Get()) && (b = contact.Other.Get())) {
            TellStayListeners(*a, [&](Component& c) { c.OnTriggerStay(*b); });
        }
        if ((a = contact.Trigger.Get()) && (b = contact.Other.Get())) {
            TellStayListeners(*b, [&](Component& c) { c.OnTriggerStay(*a); });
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
            TellComponents(a->GetGameObject(), 0, [&](Component& c) { c.OnTriggerExit(*b); });
            if ((a = contact.Trigger.Get()) && (b = contact.Other.Get())) {
                TellComponents(b->GetGameObject(), 0, [&](Component& c) { c.OnTriggerExit(*a); });
            }
        }
    }
    _contacts.swap(now);
    _nextContacts.swap(now);
}

} // namespace Engine
