#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/routines/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace RoutineSystem {

// The one hidden component every routine runs on, so routines do not depend on the life of their caller's scene
// object. It resumes waiting routines from the world's frame hooks: fixed-step waits after each fixed step, frame,
// seconds and condition waits after Update, end-of-frame waits after rendering.
//
// Routines run under text keys, one routine per key at a time. The worker owns every running routine's coroutine
// frames and destroys them when the routine ends, is stopped, or the worker itself goes with its world (then
// silently: nothing is told about routines that die with the world).
class RoutineWorker final : public Engine::Component {
public:
    RoutineWorker();
    ~RoutineWorker() override;

    // The worker, created on first use in the current world on a scene object named "RoutineWorker" that survives
    // scene changes. Throws std::logic_error when no world is alive.
    static RoutineWorker& Instance();
    // The worker if one is alive; none before the first use and after its world is gone.
    static RoutineWorker* Find();

    // Keys of the running routines, in the order they were started.
    std::vector<std::string> RunningRoutines() const;
    bool IsRunning(std::string_view key) const;

    // Starts routine under key and runs its first step before returning. A key that is already running logs
    // "There is a routine running with key <key>!" and drops routine unrun. An empty routine throws
    // std::invalid_argument("Null routine"). finished is told the key once, when the routine ends (also inside this
    // call, when it ends in its first step) or is stopped; the key is free again by then.
    void Start(std::string key, Routine routine, std::function<void(const std::string&)> finished);
    // Stops the routine under key: it runs no further step (one that stops itself finishes its current step and is
    // destroyed at its next wait), and its finished callback is told. False when no routine runs under key.
    bool Stop(std::string_view key);

protected:
    using Engine::Component::Start; // the component's own start stays reachable beside the routine start above
    void Awake() override;
    void OnDestroy() override;

private:
    struct Task;
    class PassScope;
    enum class Phase { FixedStep, AfterUpdate, EndOfFrame };
    static constexpr size_t PHASE_COUNT = 3;

    void RunPhase(Phase phase);
    bool IsDue(Task& task, Phase phase, int64_t frame);
    void Drive(Task& task, Routine::Handle from);
    // Leaf is set by Park and cleared by Unpark only, which keep the count of waits for each phase.
    void Park(Task& task, Routine::Handle leaf);
    void Unpark(Task& task);
    static Phase PhaseOf(detail::WaitKind kind);
    size_t& Waiting(Phase phase) { return _waiting[static_cast<size_t>(phase)]; }
    void Settle(Task& task);
    void Compact();
    int64_t FrameCount() const;

    std::vector<std::unique_ptr<Task>> _tasks;        // start order; ended ones are dropped when no pass is running
    std::map<std::string, Task*, std::less<>> _byKey; // a key is present exactly while its routine runs
    std::vector<Engine::HookId> _hooks;
    uint64_t _nextTicket = 1;
    int _passDepth = 0;                // phase passes and Start calls on the stack; _tasks is compacted only at 0
    bool _removedSinceCompact = false; // some task in _tasks is removed: the next compaction has work
    // Tasks parked on a wait that the pass of each phase may find due, by phase: a pass with none is skipped.
    size_t _waiting[PHASE_COUNT] = {};
};

} // namespace RoutineSystem
