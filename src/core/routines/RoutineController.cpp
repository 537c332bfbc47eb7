/*
 * Starts, stops and queries routines by key, handing the actual running to RoutineWorker. The
 * DoAfter helpers wrap a callback in a small coroutine and go through StartRoutine like any other
 * routine. StartRoutine gives the worker a callback that passes the finished key to the one shared
 * RoutineFinishedSignal, whose listeners may subscribe or unsubscribe while being told.
 */
#include "core/routines/RoutineController.h"

#include <random>
#include <stdexcept>
#include <utility>

#include "core/routines/RoutineWorker.h"
#include "core/routines/Waits.h"
#include "engine/core/Time.h"

namespace RoutineSystem {

namespace {

// Generated keys only have to differ from each other within a run; a fixed seed keeps runs repeatable.
std::mt19937& Random() {
    static std::mt19937 random{0x6C6B6579u};
    return random;
}

// Without a key, each call gets the prefix plus 20 random capitals, so unnamed waits practically
// never share a key.
std::string KeyOrGenerated(std::string key, std::string_view prefix) {
    return key.empty() ? std::string(prefix) + RoutineController::GenerateRandomKey(20, false) : key;
}

// The countdown tests before it subtracts, so a time of 0 or less completes in the first step, inside the start
// call. It is plain float arithmetic with no tolerance: 0.3 s over frames of 0.1 s leaves a hair above zero after
// three subtractions and so completes in the fourth step, and the least positive time still waits a frame.
Routine TimeRoutine(const Engine::Time& time, float remaining, std::function<void()> onComplete) {
    while (remaining > 0) {
        remaining -= time.DeltaTime();
        co_await WaitForNextFrame();
    }
    if (onComplete) {
        onComplete();
    }
}

Routine EndOfFrameRoutine(std::function<void()> onComplete) {
    co_await WaitForEndOfFrame();
    if (onComplete) {
        onComplete();
    }
}

Routine ConditionRoutine(std::function<bool()> condition, std::function<void()> onComplete) {
    // condition is a by-value parameter and so lives in this coroutine's frame. The wait refers to
    // it without owning it, so it has to stay there until the wait is over.
    co_await WaitUntil(condition);
    if (onComplete) {
        onComplete();
    }
}

} // namespace

// Ids count up and are not handed out again, so an old id can't remove a newer listener.
RoutineFinishedSignal::ListenerId RoutineFinishedSignal::Subscribe(Listener listener) {
    const ListenerId id = _nextId++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void RoutineFinishedSignal::Unsubscribe(ListenerId id) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
        if (it->Id == id) {
            if (_tellDepth > 0) {
                it->Removed = true; // the entry may be the one being called
            } else {
                _listeners.erase(it);
            }
            return;
        }
    }
}

// The count is fixed up front, so a listener added during the pass first hears the next Tell. Tell
// may be entered again from a listener; only the outermost call erases marked entries, which keeps
// the indexes of the outer loops valid. A listener removed mid-pass before its turn is skipped.
void RoutineFinishedSignal::Tell(const std::string& key) {
    ++_tellDepth;
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_listeners[i].Removed && _listeners[i].Call) {
            _listeners[i].Call(key);
        }
    }
    if (--_tellDepth == 0) {
        std::erase_if(_listeners, [](const Entry& entry) { return entry.Removed; });
    }
}

size_t RoutineFinishedSignal::ListenerCount() const {
    size_t count = 0;
    for (const Entry& entry : _listeners) {
        // Entries marked during a Tell are still in the list but no longer count.
        count += entry.Removed ? 0 : 1;
    }
    return count;
}

void RoutineController::StartRoutine(std::string key, Routine routine) {
    RoutineWorker::Instance().Start(std::move(key), std::move(routine),
                                    [](const std::string& finished) { RoutineFinished().Tell(finished); });
}

void RoutineController::StartRoutine(Routine routine) {
    // The key is read before the move, since an emptied routine would give an empty key.
    std::string key = routine.GeneratedKey();
    StartRoutine(std::move(key), std::move(routine));
}

bool RoutineController::IsRoutineRunning(std::string_view key) {
    // Find may return null, which counts as nothing running here, in StopRoutine and in
    // RoutineKeys.
    const RoutineWorker* worker = RoutineWorker::Find();
    return worker && worker->IsRunning(key);
}

// Compares names, not coroutines: it is true when another routine from the same function runs
// under its generated key, and does not notice one started under a key of its own.
bool RoutineController::IsRoutineRunning(const Routine& routine) {
    return !routine.IsEmpty() && IsRoutineRunning(routine.GeneratedKey());
}

void RoutineController::StopRoutine(std::string_view key) {
    if (RoutineWorker* worker = RoutineWorker::Find()) {
        worker->Stop(key);
    }
}

// When the routine is to be stopped or already runs, the one passed in is dropped and destroyed
// without running a step.
void RoutineController::ToggleRoutine(bool state, std::string routineKey, Routine routine) {
    if (!state) {
        StopRoutine(routineKey);
    } else if (!IsRoutineRunning(routineKey)) {
        StartRoutine(std::move(routineKey), std::move(routine));
    }
}

void RoutineController::DoAfterGivenTime(float time, std::function<void()> onComplete, std::string key) {
    RoutineWorker& worker = RoutineWorker::Instance();
    StartRoutine(KeyOrGenerated(std::move(key), TIME_ROUTINE_PREFIX),
                 TimeRoutine(worker.GetWorld().GetTime(), time, std::move(onComplete)));
}

void RoutineController::DoAfterEndOfFrame(std::function<void()> onComplete, std::string key) {
    StartRoutine(KeyOrGenerated(std::move(key), END_OF_FRAME_ROUTINE_PREFIX), EndOfFrameRoutine(std::move(onComplete)));
}

void RoutineController::DoAfterCondition(std::function<bool()> condition, std::function<void()> onComplete,
                                         std::string key) {
    // Refused here so that the caller gets the exception: calling an empty std::function would
    // throw only later, inside the routine. An empty onComplete is allowed and simply skipped.
    if (!condition) {
        throw std::invalid_argument("DoAfterCondition: the condition is empty");
    }
    StartRoutine(KeyOrGenerated(std::move(key), CONDITION_ROUTINE_PREFIX),
                 ConditionRoutine(std::move(condition), std::move(onComplete)));
}

// Each letter is an offset from 0 to 25 added to 'a' or 'A', so 3 gives 'd' or 'D'. A size of 0 or
// less gives an empty key.
std::string RoutineController::GenerateRandomKey(int size, bool lowerCase) {
    std::uniform_int_distribution<int> letter(0, 25);
    const char first = lowerCase ? 'a' : 'A';
    std::string key;
    for (int i = 0; i < size; ++i) {
        key.push_back(static_cast<char>(first + letter(Random())));
    }
    return key;
}

std::vector<std::string> RoutineController::RoutineKeys() {
    const RoutineWorker* worker = RoutineWorker::Find();
    return worker ? worker->RunningRoutines() : std::vector<std::string>();
}

RoutineFinishedSignal& RoutineController::RoutineFinished() {
    static RoutineFinishedSignal signal;
    return signal;
}

} // namespace RoutineSystem
