/*
 * Keeps the objects that a level object acts on and tells the observers on them to act. Targets go
 * in as level objects but are held as handles to their scene objects, and each read looks the
 * component up again, so a destroyed target simply drops out.
 */
#include "levels/objects/TargetObjectList.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "levels/objects/IBehaviourObserver.h"
#include "levels/objects/ILevelObject.h"

namespace LevelSystem {

std::vector<ILevelObject*> TargetObjectList::Objects() const {
    std::vector<ILevelObject*> objects;
    objects.reserve(_objects.size());
    for (const Engine::Handle<Engine::GameObject>& target : _objects) {
        if (Engine::GameObject* object = target.Get()) {
            if (auto* levelObject = object->GetComponent<ILevelObject>()) {
                objects.push_back(levelObject);
            }
        }
    }
    return objects;
}

// Replaces the whole list and skips null entries; the ids from the level data are left alone.
void TargetObjectList::SetObjects(const std::vector<ILevelObject*>& targets) {
    _objects.clear();
    _objects.reserve(targets.size());
    for (ILevelObject* target : targets) {
        if (target) {
            _objects.emplace_back(&target->This().GetGameObject());
        }
    }
}

std::vector<std::string> TargetObjectList::Ids() const {
    const std::vector<ILevelObject*> objects = Objects();
    // With data ids a and b, if only a is still alive the result is just a; with neither alive it
    // is a and b again.
    if (objects.empty()) {
        return _ids;
    }
    std::vector<std::string> ids;
    ids.reserve(objects.size());
    for (const ILevelObject* object : objects) {
        ids.push_back(object->Uid());
    }
    return ids;
}

// Entries must not be null, which holds for lists from Objects(). A target listed twice has its
// observers told twice.
void InvokeBehaviourObservers(const std::vector<ILevelObject*>& targets) {
    for (ILevelObject* target : targets) {
        // Gathered before any is told, so an observer that changes the hierarchy does not disturb the walk.
        const std::vector<IBehaviourObserver*> observers =
            target->This().GetGameObject().GetComponentsInChildren<IBehaviourObserver>();
        for (IBehaviourObserver* observer : observers) {
            observer->InvokeBehaviour();
        }
    }
}

} // namespace LevelSystem
