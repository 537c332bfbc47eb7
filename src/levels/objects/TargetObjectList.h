#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace LevelSystem {

class ILevelObject;

// The targets of a level object that refers to others: the scene objects the loader resolved, and the unique ids
// the level data gave. Kept as checked handles, since a target may be destroyed (with its level) while the list is
// kept. The work behind TargetBehaviourObject, kept out of the template.
class TargetObjectList {
public:
    // The level-object components of the live targets that have one, in list order.
    std::vector<ILevelObject*> Objects() const;
    void SetObjects(const std::vector<ILevelObject*>& targets);
    // The unique ids of Objects() when there is at least one; otherwise the ids the data gave.
    std::vector<std::string> Ids() const;
    void SetIds(std::vector<std::string> ids) { _ids = std::move(ids); }
    // Forgets the resolved targets; the ids stay, as any level-data member does until a level sets it.
    void ClearObjects() { _objects.clear(); }

private:
    std::vector<Engine::Handle<Engine::GameObject>> _objects;
    std::vector<std::string> _ids;
};

// Tells every IBehaviourObserver in each target and below it InvokeBehaviour(), target by target.
void InvokeBehaviourObservers(const std::vector<ILevelObject*>& targets);

} // namespace LevelSystem
