#include "engine/core/Object.h"

namespace Engine {

namespace {

struct Slot {
    Object* Live = nullptr;
    uint32_t Generation = 1;
};

struct ObjectTable {
    std::vector<Slot> Slots;
    std::vector<uint32_t> Free;
    int NextInstanceId = 1;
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
}

Object* Object::FromSlot(uint32_t index, uint32_t generation) {
    const ObjectTable& table = Table();
    if (index >= table.Slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.Slots[index];
    return slot.Generation == generation ? slot.Live : nullptr;
}

} // namespace Engine
