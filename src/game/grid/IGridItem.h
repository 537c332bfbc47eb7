#pragma once

#include <cstdint>

#include "data/records/GridStateContainer.h"

namespace Engine {
class Transform;
}

namespace Game::Entities {

class IGridSlot;

// Anything that can stand on a slot; the one concrete kind is the miner character.
class IGridItem {
public:
    virtual ~IGridItem() = default;

    virtual int32_t Level() const = 0;
    virtual Engine::Transform& Transform() = 0;
    virtual IGridSlot* GridSlot() const = 0;
    virtual void SetGridSlot(IGridSlot* slot) = 0;
    virtual Game::Scripts::Core::Models::GridInfo GridInfo() const = 0;
    virtual void ResetPosition() = 0; // onto its slot's position
    virtual void LevelUp() = 0;
    virtual bool IsMergeableWith(const IGridItem& other) const = 0;
    virtual void SetLevel(int32_t level) = 0;
    virtual void OnClear() = 0; // its slot was cleared
};

// Picked up and put down by the player's touch.
class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual void Select() = 0;
    virtual void Deselect() = 0;
};

} // namespace Game::Entities
