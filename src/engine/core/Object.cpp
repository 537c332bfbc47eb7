/*
 * Gives each object a slot in one shared table and raises the slot's generation when the object
 * goes, so a handle to the old object fails its check after the slot is reused.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {

using Slot = detail::ObjectSlot;

struct ObjectTable {
    std::vector<Slot> Slots;
    std::vector<uint32_t> Free;
    int NextInstanceId = 1;
    ~ObjectTable() {
        detail::g_objectSlots = nullptr;
        detail::g_objectSlotCount = 0;
    }
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

} // namespace

Object::Object() {
    ObjectTable& table = Table();
    _instanceId = table.NextInstanceId++;
    if (!table.Free.empty()) {
        _slot = table.Free.back();
        table.Free.pop_back();
    } else {
        _slot = static_cast<uint32_t>(table.Slots.size());
        table.Slots.push_back({});
        // Growing may move the vector's storage, so the published address and count are renewed
        // here; reusing a free slot leaves both as they were.
        detail::g_objectSlots = table.Slots.data();
        detail::g_objectSlotCount = table.Slots.size();
    }
    table.Slots[_slot].Live = this;
    _generation = table.Slots[_slot].Generation;
}

Object::~Object() {
    ObjectTable& table = Table();
    Slot& slot = table.Slots[_slot];
    slot.Live = nullptr;
    ++slot.Generation; // every handle taken before now reads none
    table.Free.push_back(_slot);
    ++detail::g_objectsFreed;
}

} // namespace Engine
