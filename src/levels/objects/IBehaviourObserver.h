#pragma once

namespace LevelSystem {

// Told by a trigger object when it fires.
class IBehaviourObserver {
public:
    virtual ~IBehaviourObserver() = default;
    virtual void InvokeBehaviour() = 0;
};

} // namespace LevelSystem
