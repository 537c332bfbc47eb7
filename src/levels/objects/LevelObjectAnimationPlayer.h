#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "levels/data/LevelDataMembers.h"
#include "levels/data/LevelObjectAnimationData.h"
#include "levels/objects/IBehaviourObserver.h"

namespace LevelSystem {

// Plays a level object's animation: a tween sequence on its own transform, built from the object's
// "LevelObjectAnimationPlayer" entry. The loader adds one to an object whose data has that entry (or reuses the one a
// pooled object already has), gives it the data and calls Init; the player stays on the object and is initialised
// again by every load that brings an animation.
//
// The sequence plays at once with autoPlay; without it, it waits for a trigger's InvokeBehaviour. It is killed when
// the object is disabled (recycled into its pool, say), so a reused object never carries on an old animation.
class LevelObjectAnimationPlayer final : public Engine::Component, public IBehaviourObserver, public ILevelDataMembers {
public:
    static constexpr std::string_view DATA_ID = "LevelObjectAnimationPlayer";

    LevelObjectAnimationData animationData;

    // Builds the sequence, keeps it and plays it when autoPlay is set. The sequence built before is killed first.
    // Throws what GetSequence throws; nothing of the new animation is left running then.
    void Init();

    // A new, paused sequence of the data's steps, in order: each a tween of the own transform towards endValueV3
    // with its ease, loops, loop type, delay and relative setting, appended (transitionType 0) or joined to the step
    // added last (1). Throws std::out_of_range, naming the step and the value, for a transitionType, animationType,
    // easeType or loopType that has no meaning; the part built so far is killed.
    Engine::Sequence GetSequence();

    // Plays the sequence when it does not play by itself (autoPlay cleared).
    void InvokeBehaviour() override;

    const Engine::Sequence& CurrentSequence() const { return _sequence; } // none before Init, and once killed

    void DeclareLevelData(LevelDataMemberList& members) override;

protected:
    void OnDisable() override;

private:
    Engine::Sequence _sequence;
};

} // namespace LevelSystem
