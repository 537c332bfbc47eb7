#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "levels/data/LevelDataMembers.h"
#include "levels/objects/IHasTargetObject.h"
#include "levels/objects/LevelObjectBehaviourBase.h"
#include "levels/objects/TargetObjectList.h"

namespace LevelSystem {

// A level object that acts on other objects of its level, named in the level data by their unique ids
// ("TargetObjectIds"); the loader resolves the ids once every object of the level is built. Over its own concrete
// class T, as every level object.
//
// Resolved targets are forgotten when the object is handed out again, so a reused object never reads the ids of the
// last level's targets back as its own.
template <typename T>
class TargetBehaviourObject : public LevelObjectBehaviourBase<T>, public IHasTargetObject {
public:
    static constexpr std::string_view TARGET_OBJECT_IDS = "TargetObjectIds";

    std::vector<ILevelObject*> TargetObjects() const override { return _targets.Objects(); }
    void SetTargetObjects(const std::vector<ILevelObject*>& targets) override { _targets.SetObjects(targets); }
    // The unique ids of TargetObjects() when there is at least one; otherwise the ids the level data gave.
    std::vector<std::string> TargetObjectIds() const override { return _targets.Ids(); }
    void SetTargetObjectIds(std::vector<std::string> ids) override { _targets.SetIds(std::move(ids)); }

    virtual void InvokeBehaviour() = 0;
    virtual void OnInteracted() {}

    void OnSpawned() override {
        LevelObjectBehaviourBase<T>::OnSpawned();
        _targets.ClearObjects();
    }

    void DeclareLevelData(LevelDataMemberList& members) override {
        LevelObjectBehaviourBase<T>::DeclareLevelData(members);
        members.AddProperty<std::vector<std::string>>(
            std::string(TARGET_OBJECT_IDS), [this] { return TargetObjectIds(); },
            [this](std::vector<std::string> ids) { SetTargetObjectIds(std::move(ids)); });
    }

protected:
    TargetBehaviourObject() = default;
    explicit TargetBehaviourObject(std::string templateId) : LevelObjectBehaviourBase<T>(std::move(templateId)) {}

private:
    TargetObjectList _targets;
};

} // namespace LevelSystem
