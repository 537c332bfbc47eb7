#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Object;

namespace detail {
// One entry of the object table: the live object in the slot and the slot's generation.
struct ObjectSlot {
    Object* Live = nullptr;
    uint32_t Generation = 1;
};
// Where the table's entries are now, so that the checks of handles are inlined loads. Object.cpp keeps these up to
// date whenever the table grows, and clears them when the table goes at exit.
inline const ObjectSlot* g_objectSlots = nullptr;
inline size_t g_objectSlotCount = 0;
inline uint64_t g_objectsFreed = 0; // objects whose memory went, over the process
} // namespace detail

// Base of everything that lives in a scene (scene objects and components). Each gets an instance id, unique for the
// life of the process and never reused, and a slot in the object table that checked handles look through.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }
    uint32_t SlotIndex() const { return _slot; }
    uint32_t SlotGeneration() const { return _generation; }

    // Counts the objects whose memory went (the frame loop frees them at the end of a frame). While it stands, every
    // handle that read as live still does, so a caller may keep what its handles gave since it last looked.
    static uint64_t FreedCount() { return detail::g_objectsFreed; }

    // Looks up a live object by its slot; none once it was destroyed, even if the slot was reused.
    static Object* FromSlot(uint32_t index, uint32_t generation) {
        if (index >= detail::g_objectSlotCount) {
            return nullptr;
        }
        const detail::ObjectSlot& slot = detail::g_objectSlots[index];
        return slot.Generation == generation ? slot.Live : nullptr;
    }

private:
    int _instanceId;
    uint32_t _slot;
    uint32_t _generation;
};

// A link to an object that may be destroyed while the link is kept: reads as none once the object is gone, and never
// dangles. Cheap to copy (an index and a generation), compare and test.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object) {
            const Object* base = object;
            _index = base->SlotIndex();
            _generation = base->SlotGeneration();
            _pointer = object;
        }
    }

    T* Get() const {
        if (!_pointer) {
            return nullptr;
        }
        return Object::FromSlot(_index, _generation) ? _pointer : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    // Two handles are equal when they name the same object, alive or not.
    bool operator==(const Handle& other) const {
        return _pointer == other._pointer && _generation == other._generation;
    }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Handle(); }

private:
    T* _pointer = nullptr; // only dereferenced after the slot check
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

} // namespace Engine
