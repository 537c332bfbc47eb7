/*
 * Links a slot with the item on it and keeps the slot's box and tint in line with its lane and
 * lock flags. Each setter reapplies what depends on it, so template wiring and level data may
 * arrive in any order.
 */
#include "game/grid/GridSlot.h"

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Visual.h"

namespace Game::Entities {

Engine::Transform& GridSlot::Transform() {
    return GetTransform();
}

void GridSlot::AddToSlot(IGridItem& item) {
    // Listeners run before the link is made, so they still see the slot as it was. Without a bus
    // the item is linked silently.
    if (_eventBus) {
        _eventBus->Fire(EventSystem::Events::OnGridItemPlaced());
    }
    item.SetGridSlot(this);
    _gridItem = &item;
}

IGridItem* GridSlot::GetFromSlot() {
    // A destroyed scene item reads as none, so the caller then gets null and the stale link is
    // dropped below.
    IGridItem* item = GridItem();
    if (item) {
        item->SetGridSlot(nullptr);
    }
    _gridItem.Reset();
    return item;
}

void GridSlot::ClearSlot() {
    if (IGridItem* item = GridItem()) {
        // The item is told while the slot still holds it.
        item->OnClear();
    }
    _gridItem.Reset();
}

void GridSlot::SetLocked(bool locked) {
    isLocked = locked;
    RefreshLook();
}

void GridSlot::SetLaneGrid(bool laneGrid) {
    isLaneGrid = laneGrid;
    ApplyLaneDepth();
    RefreshLook();
}

void GridSlot::SetCollider(Engine::BoxCollider* collider) {
    _collider = collider;
    ApplyLaneDepth();
}

void GridSlot::SetLook(Engine::Visual* visual) {
    _visual = visual;
    RefreshLook();
}

void GridSlot::DeclareInjections(DependencyInjection::InjectionList& list) {
    LevelObjectBehaviourBase::DeclareInjections(list);
    list.Add(&_eventBus);
}

void GridSlot::DeclareLevelData(LevelSystem::LevelDataMemberList& members) {
    LevelObjectBehaviourBase::DeclareLevelData(members);
    // Through the setter, so the look follows the lock.
    members.AddProperty<bool>(
        "isLocked", [this] { return isLocked; }, [this](bool locked) { SetLocked(locked); });
}

void GridSlot::OnRecycled() {
    LevelObjectBehaviourBase::OnRecycled();
    ClearSlot();
}

void GridSlot::Awake() {
    // A collider wired by the template is kept.
    if (_collider.IsNone()) {
        _collider = GetComponent<Engine::BoxCollider>();
    }
    ApplyLaneDepth();
    RefreshLook();
}

void GridSlot::ApplyLaneDepth() {
    Engine::BoxCollider* collider = _collider.Get();
    // Sets a fixed depth instead of scaling, so repeated calls are harmless: 1.2 by 0.1 by 1.2
    // becomes 1.2 by 0.1 by 2.
    if (isLaneGrid && collider) {
        const Engine::Vector3 size = collider->Size();
        collider->SetSize({size.x, size.y, LANE_SLOT_DEPTH});
    }
}

void GridSlot::RefreshLook() {
    if (Engine::Visual* visual = _visual.Get()) {
        // The lane colour wins over the lock, so a locked lane slot looks like an unlocked one.
        visual->Tint = isLaneGrid ? LANE_COLOR : isLocked ? LOCKED_COLOR : ORDINARY_COLOR;
    }
}

} // namespace Game::Entities
