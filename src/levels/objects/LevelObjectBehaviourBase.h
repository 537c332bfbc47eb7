#pragma once

#include <string>
#include <utility>

#include "core/pool/BasePoolObject.h"
#include "engine/core/Transform.h"
#include "levels/data/LevelDataMembers.h"
#include "levels/objects/ILevelObject.h"

namespace LevelSystem {

// Base of every object a level places, over its own concrete class T (class GridSlot : public
// LevelObjectBehaviourBase<GridSlot>). A pooled object (created once, reused by many levels) that the loader gives a
// unique id, a placement under the level root and the data members it declares.
//
// Each template decides whether position, rotation and scale come from the level data (applyPosition, ...).
template <typename T>
class LevelObjectBehaviourBase : public PoolSystem::BasePoolObject<T>, public ILevelObject, public ILevelDataMembers {
public:
    bool applyPosition = true;
    bool applyRotation = true;
    bool applyScale = true;

    const std::string& Uid() const override { return _uid; }
    void SetUid(std::string uid) override { _uid = std::move(uid); }
    Engine::Component& This() override { return *this; }
    void SetUniqueID(std::string uid) override { SetUid(std::move(uid)); }

    // Re-parents under parent keeping the world placement, then takes what the template lets the data set.
    void SetTransform(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                      Engine::Transform* parent) override {
        Engine::Transform& t = this->GetTransform();
        t.SetParent(parent, true);
        if (applyPosition) {
            t.SetPosition(position);
        }
        if (applyRotation) {
            t.SetRotation(rotation);
        }
        if (applyScale) {
            t.SetLocalScale(scale);
        }
    }

    // Nothing of its own; subclasses list theirs.
    void DeclareLevelData(LevelDataMemberList&) override {}

protected:
    LevelObjectBehaviourBase() = default;
    explicit LevelObjectBehaviourBase(std::string templateId) : PoolSystem::BasePoolObject<T>(std::move(templateId)) {}

private:
    std::string _uid; // unique within the current level
};

} // namespace LevelSystem
