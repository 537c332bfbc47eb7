#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Transform.h"
#include "game/grid/CheckedRef.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "levels/data/LevelDataMembers.h"
#include "levels/objects/LevelObjectBehaviourBase.h"

namespace Game::Entities {

// Base of everything that stands on a slot, over its concrete class T (class MinerCharacter : public
// Character<MinerCharacter>, and Character<T> : public GridItem<T>). A pooled level object with a level from 1 up and
// a link to the slot it stands on. The slot owns the placing (AddToSlot links both ways); the item only follows it
// when told (ResetPosition).
//
// Concrete items supply GridInfo, IsMergeableWith, OnLevelUp, Select and Deselect; SetLevel and OnClear are extended.
template <typename T>
class GridItem : public LevelSystem::LevelObjectBehaviourBase<T>, public IGridItem, public ISelectable {
public:
    int32_t Level() const override { return _level; }
    Engine::Transform& Transform() override { return this->GetTransform(); }
    IGridSlot* GridSlot() const override { return _gridSlot.Get(); }
    void SetGridSlot(IGridSlot* slot) override { _gridSlot = slot; }

    // Onto the slot's own position (not its pivot), keeping the rotation; nothing without a slot.
    void ResetPosition() override {
        if (IGridSlot* slot = GridSlot()) {
            this->GetTransform().SetPosition(slot->Transform().Position());
        }
    }
    void LevelUp() override {
        _level += 1;
        OnLevelUp();
    }
    void SetLevel(int32_t level) override { _level = level; }
    void OnClear() override {}

    void DeclareLevelData(LevelSystem::LevelDataMemberList& members) override {
        LevelSystem::LevelObjectBehaviourBase<T>::DeclareLevelData(members);
        members.Add("_level", &_level);
    }

protected:
    explicit GridItem(std::string templateId) : LevelSystem::LevelObjectBehaviourBase<T>(std::move(templateId)) {}

    // After LevelUp raised the level.
    virtual void OnLevelUp() = 0;

private:
    int32_t _level = 1;
    CheckedRef<IGridSlot> _gridSlot; // none once the slot is gone; pools unlink it on recycling
};

} // namespace Game::Entities
