#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
    // Steps shorter than this (but not 0, an instant step) do nothing a player could see, and with many loops a
    // frame would have to pass through vast numbers of them: the data is refused.
    static constexpr float MIN_STEP_SECONDS = 1e-4f;
    static constexpr std::string_view WARNING_PREFIX = "LevelObjectAnimationPlayer: ";

    LevelObjectAnimationData animationData;

    // Builds the sequence, keeps it and plays it when autoPlay is set. The sequence built before is killed first.
    // Throws what GetSequence throws; nothing of the new animation is running then.
    void Init();

    // A new, paused sequence of the data's steps, in order: each a tween of the own transform towards endValueV3
    // with its ease, loops, loop type, delay and relative setting, appended (transitionType 0) or joined to the step
    // added last (1).
    //
    // Throws std::out_of_range, naming the step, the field and the value, before any tween is made, for what cannot
    // be played: a transitionType other than 0 or 1, a duration that is not 0 or at least MIN_STEP_SECONDS (a
    // negative or non-finite one included), a delay or end value that is not a finite number. Numbers that merely
    // name nothing are warned about (WARNING_PREFIX, the object's unique id and name, the step and the value) and
    // the step plays without them: an unknown easeType plays linear, an unknown loopType plays once (no loop), and
    // an unknown animationType tweens nothing, so the step is left out (a later Join joins the step before it).
    Engine::Sequence GetSequence();

    // Plays the sequence when it does not play by itself (autoPlay cleared).
    void InvokeBehaviour() override;

    const Engine::Sequence& CurrentSequence() const { return _sequence; } // none before Init, and once killed

    void DeclareLevelData(LevelDataMemberList& members) override;

protected:
    void OnDisable() override;

private:
    void Warn(size_t step, const char* field, int32_t value, const char* meaning) const;
    std::string ObjectName() const; // for warnings: the level object's unique id, and the scene object's name

    Engine::Sequence _sequence;
};

} // namespace LevelSystem
