/*
 * Builds slots and crates for tests directly in a world, without pools. Both builders create the
 * object inactive, configure it and activate it last, so components first become active with their
 * final values. Crate keeps public counters that tests read to see which hooks ran.
 */
#pragma once

#include <string>

#include "data/records/GridStateContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/grid/GridItem.h"
#include "game/grid/GridPrefabs.h"
#include "game/grid/GridSlot.h"

namespace Game::Testing {

// A grid item that is no character: counts what the grid tells it.
class Crate final : public Entities::GridItem<Crate> {
public:
    Crate() : GridItem("crate") {}

    // The level is read on every call, so the result follows SetLevel and LevelUp.
    Scripts::Core::Models::GridInfo GridInfo() const override { return {7, Level()}; }
    bool IsMergeableWith(const Entities::IGridItem&) const override { return false; }
    void Select() override {}
    void Deselect() override {}
    void OnClear() override { ++Cleared; }

    int Cleared = 0;
    int LevelUps = 0;

protected:
    void OnLevelUp() override { ++LevelUps; }
};

// A slot built as the slot template builds it, outside any pool, at position.
inline Entities::GridSlot& MakeSlot(Engine::World& world, const std::string& id, Engine::Vector3 position = {},
                                    bool locked = false, bool lane = false) {
    // Position, id and lock are all in place before SetActive; activating earlier would let the
    // slot start with defaults.
    Engine::GameObject& object = world.CreateGameObject("Slot " + id, nullptr, false);
    object.GetTransform().SetPosition(position);
    Entities::GridSlot& slot = Entities::GridPrefabs::BuildGridSlot(object, lane);
    slot.SetSlotId(id);
    slot.SetLocked(locked);
    object.SetActive(true);
    return slot;
}

inline Crate& MakeCrate(Engine::World& world, int32_t level = 1) {
    Engine::GameObject& object = world.CreateGameObject("Crate", nullptr, false);
    Crate& crate = object.AddComponent<Crate>();
    crate.SetLevel(level);
    object.SetActive(true);
    return crate;
}

} // namespace Game::Testing
