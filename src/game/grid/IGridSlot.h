#pragma once

#include <string>

namespace Engine {
class Transform;
}

namespace Game::Entities {

class IGridItem;

// A place a character stands on: an ordinary grid slot or a lane's own slot. Ids are given by the level loader in
// load order, one id space for both kinds ("0", "1", ...).
class IGridSlot {
public:
    virtual ~IGridSlot() = default;

    virtual Engine::Transform& Transform() = 0;
    virtual Engine::Transform* PivotTransform() = 0; // exposed, never used for placement
    virtual const std::string& SlotId() const = 0;
    virtual void SetSlotId(std::string id) = 0;
    virtual bool IsAvailable() const = 0; // not locked
    virtual bool IsEmpty() const = 0;
    virtual IGridItem* GridItem() const = 0;
    virtual void AddToSlot(IGridItem& item) = 0;
    virtual IGridItem* GetFromSlot() = 0;
    virtual void ClearSlot() = 0;
    virtual bool IsLaneGrid() const = 0;
};

// What a dragged character tells the slots it passes over; slots accept and ignore it.
class IHoverable {
public:
    virtual ~IHoverable() = default;
    virtual void OnHoverEnter(bool success) = 0;
    virtual void OnHoverExit() = 0;
};

} // namespace Game::Entities
