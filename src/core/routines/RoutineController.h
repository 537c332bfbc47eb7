#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/routines/Routine.h"

namespace RoutineSystem {

// The multicast "a keyed routine ended or was stopped" notification. Listeners are told in subscription order;
// a listener may unsubscribe itself or others, or subscribe new ones (told from the next notification on), while
// it is being told.
class RoutineFinishedSignal {
public:
    using Listener = std::function<void(const std::string& key)>;
    using ListenerId = uint64_t;

    ListenerId Subscribe(Listener listener);
    void Unsubscribe(ListenerId id); // an unknown or already removed id does nothing
    void Tell(const std::string& key);
    size_t ListenerCount() const;

private:
    struct Entry {
        ListenerId Id;
        Listener Call;
        bool Removed = false;
    };
    std::deque<Entry> _listeners; // a deque: subscribing while telling leaves the listener being called in place
    ListenerId _nextId = 1;
    int _tellDepth = 0;
};

// Runs routines under text keys on the hidden RoutineWorker: callers can ask whether a keyed routine runs, stop it
// by key and be told when it ends, and two routines with the same key never run at once. Also runs callbacks later,
// on routines of its own. A static facility with no instance; main thread only.
//
// Starting a routine runs its first step inside the start call; a routine that ends in that step has freed its key
// and been reported before the call returns.
class RoutineController {
public:
    RoutineController() = delete;

    // Starts routine under key. A key that is running logs "There is a routine running with key <key>!" and drops
    // routine unrun; the running one is untouched and nothing is told for the dropped one. Throws
    // std::invalid_argument("Null routine") for an empty routine.
    static void StartRoutine(std::string key, Routine routine);
    // The same, under the routine's generated key (see Routine::GeneratedKey).
    static void StartRoutine(Routine routine);
    static bool IsRoutineRunning(std::string_view key);
    static bool IsRoutineRunning(const Routine& routine); // by its generated key
    // Stops the routine under key: it runs no further step, the key is freed and RoutineFinished told once.
    // An absent key does nothing.
    static void StopRoutine(std::string_view key);
    // Starts routine under key unless the key runs (state true), or stops the key (state false).
    static void ToggleRoutine(bool state, std::string routineKey, Routine routine);

    // Waiting routines, each calling onComplete (when set) once. An empty key is made from a prefix and
    // GenerateRandomKey(20, false): "TimeRoutine", "EndOfFrameRoutine", "ConditionRoutine_".
    //
    // Calls onComplete once time seconds of game time have been counted down, a frame's delta at a time, starting
    // with the frame that is current when called, in float arithmetic until the remainder is no longer above zero: a
    // time of 0 or less calls it before this returns, any positive time waits at least a frame. Stands still at time
    // scale 0.
    static void DoAfterGivenTime(float time, std::function<void()> onComplete, std::string key = "");
    // Calls onComplete at the end of the current frame, after rendering.
    static void DoAfterEndOfFrame(std::function<void()> onComplete, std::string key = "");
    // Calls onComplete once condition returns true: tested at once, then once per frame after Update. Throws
    // std::invalid_argument for an empty condition.
    static void DoAfterCondition(std::function<bool()> condition, std::function<void()> onComplete,
                                 std::string key = "");

    // size letters drawn uniformly from A to Z, or from a to z when lowerCase; empty for a size of 0 or less.
    static std::string GenerateRandomKey(int size, bool lowerCase);
    // The running keys, in the order they were started.
    static std::vector<std::string> RoutineKeys();

    // Told the key of every keyed routine that ended or was stopped.
    static RoutineFinishedSignal& RoutineFinished();

    static constexpr std::string_view TIME_ROUTINE_PREFIX = "TimeRoutine";
    static constexpr std::string_view END_OF_FRAME_ROUTINE_PREFIX = "EndOfFrameRoutine";
    static constexpr std::string_view CONDITION_ROUTINE_PREFIX = "ConditionRoutine_";
};

} // namespace RoutineSystem
