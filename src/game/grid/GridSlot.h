#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/grid/CheckedRef.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "levels/data/LevelDataMembers.h"
#include "levels/objects/LevelObjectBehaviourBase.h"

namespace Engine {
class BoxCollider;
class Transform;
class Visual;
} // namespace Engine

namespace EventSystem {
class EventBus;
}

namespace Game::Entities {

// A place a character stands on: an ordinary slot of the merge grid (pool "grid_slot") or a lane's own slot (part of
// the lane template, made one with SetLaneGrid). Drops find slots by their box collider on the layer "Default"; the
// level loader gives the id and the level data the lock. Returned to its pool, a slot clears itself, so its item
// hears OnClear and is forgotten.
class GridSlot final : public LevelSystem::LevelObjectBehaviourBase<GridSlot>, public IGridSlot, public IHoverable {
public:
    static constexpr std::string_view TEMPLATE_ID = "grid_slot";
    static constexpr float LANE_SLOT_DEPTH = 2.0f; // z size of a lane slot's box, reaching to the lane's start

    static constexpr Engine::Color ORDINARY_COLOR = Engine::Color::FromHex(0x5b6778);
    static constexpr Engine::Color LOCKED_COLOR = Engine::Color::FromHex(0x2c3038);
    static constexpr Engine::Color LANE_COLOR = Engine::Color::FromHex(0xb08a3e);

    GridSlot() : LevelObjectBehaviourBase(std::string(TEMPLATE_ID)) {}

    Engine::Transform& Transform() override;
    Engine::Transform* PivotTransform() override { return _pivotTransform.Get(); }
    const std::string& SlotId() const override { return _slotId; }
    void SetSlotId(std::string id) override { _slotId = std::move(id); }
    bool IsAvailable() const override { return !isLocked; }
    bool IsEmpty() const override { return GridItem() == nullptr; }
    IGridItem* GridItem() const override { return _gridItem.Get(); }
    // Fires OnGridItemPlaced, then links the item and this slot both ways. Neither moves the item nor looks at what
    // the slot held: callers add to empty slots and place the item themselves.
    void AddToSlot(IGridItem& item) override;
    // Unlinks the item both ways and hands it back.
    IGridItem* GetFromSlot() override;
    // Tells the item OnClear and forgets it; the item's own link stays until it is added elsewhere or recycled.
    void ClearSlot() override;
    bool IsLaneGrid() const override { return isLaneGrid; }

    // The drag mover's hover calls; slots show no hover feedback.
    void OnHoverEnter(bool) override {}
    void OnHoverExit() override {}

    bool IsLocked() const { return isLocked; }
    // Level data ("isLocked"); the slot's look darkens while locked.
    void SetLocked(bool locked);
    // Makes this a lane's own slot (or an ordinary one). A lane slot's box is LANE_SLOT_DEPTH deep, keeping the width
    // and height the template gives it; making it ordinary again leaves the box as it is.
    void SetLaneGrid(bool laneGrid);

    // Template wiring. The collider defaults to the first box collider on the slot's object.
    Engine::BoxCollider* Collider() const { return _collider.Get(); }
    void SetCollider(Engine::BoxCollider* collider);
    void SetPivotTransform(Engine::Transform* pivot) { _pivotTransform = pivot; }
    Engine::Visual* Look() const { return _visual.Get(); }
    void SetLook(Engine::Visual* visual);

    void DeclareInjections(DependencyInjection::InjectionList& list) override;
    void DeclareLevelData(LevelSystem::LevelDataMemberList& members) override;
    void OnRecycled() override;

protected:
    void Awake() override;

private:
    void ApplyLaneDepth();
    void RefreshLook();

    Engine::Handle<Engine::Transform> _pivotTransform;
    Engine::Handle<Engine::BoxCollider> _collider;
    Engine::Handle<Engine::Visual> _visual;
    bool isLaneGrid = false; // set with the template: the lane's own slot
    bool isLocked = false;   // level data: takes no new characters
    std::string _slotId;
    CheckedRef<IGridItem> _gridItem;
    EventSystem::EventBus* _eventBus = nullptr; // injected
};

} // namespace Game::Entities
