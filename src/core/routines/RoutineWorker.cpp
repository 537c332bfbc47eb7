#include "core/routines/RoutineWorker.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace RoutineSystem {

namespace {

// Frame times are floats: a wait of 0.3 s over frames of 0.1 s must not cost a fourth frame to rounding.
constexpr double TIME_TOLERANCE = 1e-6;

Engine::Handle<RoutineWorker> g_worker;

// Innermost routine first, so a deep chain does not recurse through the promises' destructors.
void DestroyChain(Routine::Handle root) {
    if (!root) {
        return;
    }
    Routine::Handle current = root;
    while (current.promise().Child) {
        current = current.promise().Child;
    }
    while (current) {
        const Routine::Handle parent = current == root ? Routine::Handle() : current.promise().Parent;
        if (parent) {
            parent.promise().Child = {};
        }
        current.destroy();
        current = parent;
    }
}

void LogFailure(const std::string& key, const std::exception_ptr& failure) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Engine::Log::Error("Routine '" + key + "' stopped by an exception: " + what);
}

} // namespace

struct RoutineWorker::Task {
    std::string Key;
    Routine::Handle Root; // owned, with the chain of routines it awaits
    Routine::Handle Leaf; // the innermost routine, suspended on a wait; none while the task runs or once it ended
    Phase WaitPhase = Phase::AfterUpdate; // while Leaf is set: the phase whose pass may find its wait due
    std::function<void(const std::string&)> Finished;
    bool Running = false; // a step or its wait test is on the stack: destroying must wait
    bool Stopped = false;
    bool Ended = false;
    bool Removed = false; // frames destroyed and key released; dropped from _tasks at the next compaction
};

// Keeps _tasks in place while a pass walks it; the outermost scope drops the removed tasks.
class RoutineWorker::PassScope {
public:
    explicit PassScope(RoutineWorker& worker) : _worker(worker) { ++_worker._passDepth; }
    ~PassScope() {
        if (--_worker._passDepth == 0) {
            _worker.Compact();
        }
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    RoutineWorker& _worker;
};

RoutineWorker::RoutineWorker() = default;

RoutineWorker::~RoutineWorker() {
    for (auto& task : _tasks) {
        DestroyChain(std::exchange(task->Root, {}));
    }
}

RoutineWorker& RoutineWorker::Instance() {
    if (RoutineWorker* worker = g_worker.Get()) {
        return *worker;
    }
    Engine::World* world = Engine::World::Current();
    if (!world) {
        throw std::logic_error("RoutineWorker: routines need a live world");
    }
    Engine::GameObject& object = world->CreateGameObject("RoutineWorker");
    world->DontDestroyOnLoad(object);
    RoutineWorker& worker = object.AddComponent<RoutineWorker>();
    g_worker = &worker;
    return worker;
}

RoutineWorker* RoutineWorker::Find() {
    return g_worker.Get();
}

void RoutineWorker::Awake() {
    Engine::World& world = GetWorld();
    _hooks = {
        world.AddHook(Engine::FramePhase::FixedStep, [this] { RunPhase(Phase::FixedStep); }),
        world.AddHook(Engine::FramePhase::AfterUpdate, [this] { RunPhase(Phase::AfterUpdate); }),
        world.AddHook(Engine::FramePhase::EndOfFrame, [this] { RunPhase(Phase::EndOfFrame); }),
    };
}

void RoutineWorker::OnDestroy() {
    for (Engine::HookId hook : _hooks) {
        GetWorld().RemoveHook(hook);
    }
    _hooks.clear();
    _byKey.clear();
    for (auto& task : _tasks) {
        Unpark(*task);
        DestroyChain(std::exchange(task->Root, {}));
        task->Removed = true;
    }
    _removedSinceCompact = !_tasks.empty();
}

std::vector<std::string> RoutineWorker::RunningRoutines() const {
    std::vector<std::string> keys;
    for (const auto& task : _tasks) {
        if (!task->Removed && !task->Stopped) {
            keys.push_back(task->Key);
        }
    }
    return keys;
}

bool RoutineWorker::IsRunning(std::string_view key) const {
    return _byKey.find(key) != _byKey.end();
}

void RoutineWorker::Start(std::string key, Routine routine, std::function<void(const std::string&)> finished) {
    if (routine.IsEmpty()) {
        throw std::invalid_argument("Null routine");
    }
    if (IsRunning(key)) {
        Engine::Log::Error("There is a routine running with key " + key + "!");
        return;
    }
    PassScope scope(*this);
    auto owned = std::make_unique<Task>();
    Task& task = *owned;
    task.Key = std::move(key);
    task.Root = routine.Release();
    task.Finished = std::move(finished);
    _tasks.push_back(std::move(owned));
    _byKey.emplace(task.Key, &task);
    Drive(task, task.Root);
    Settle(task);
}

bool RoutineWorker::Stop(std::string_view key) {
    auto it = _byKey.find(key);
    if (it == _byKey.end()) {
        return false;
    }
    PassScope scope(*this);
    Task& task = *it->second;
    _byKey.erase(it);
    task.Stopped = true;
    if (!task.Running) {
        Settle(task);
    }
    // A running task is settled by whoever is driving it, once its step returns.
    if (auto finished = std::exchange(task.Finished, {})) {
        finished(task.Key);
    }
    return true;
}

void RoutineWorker::RunPhase(Phase phase) {
    if (Waiting(phase) == 0) {
        return; // no routine waits for this phase: the pass would resume none
    }
    PassScope scope(*this);
    const uint64_t ticketLimit = _nextTicket; // waits begun during this pass wait for the next one
    const int64_t frame = FrameCount();
    for (size_t i = 0; i < _tasks.size(); ++i) {
        Task& task = *_tasks[i]; // tasks are boxed: the reference survives _tasks growing
        if (task.Removed || task.Running || !task.Leaf || task.Leaf.promise().Wait.Ticket >= ticketLimit) {
            continue;
        }
        task.Running = true;
        const bool due = IsDue(task, phase, frame);
        task.Running = false;
        if (due && !task.Stopped && !task.Ended) {
            Drive(task, task.Leaf);
        }
        if (task.Stopped || task.Ended) {
            Settle(task);
        }
    }
}

bool RoutineWorker::IsDue(Task& task, Phase phase, int64_t frame) {
    detail::WaitState& wait = task.Leaf.promise().Wait;
    const Engine::Time& time = GetWorld().GetTime();
    switch (wait.Kind) {
    case detail::WaitKind::NextFrame:
        return phase == Phase::AfterUpdate && wait.Frame < frame;
    case detail::WaitKind::ScaledSeconds:
    case detail::WaitKind::RealSeconds:
        if (phase != Phase::AfterUpdate || wait.Frame >= frame) {
            return false;
        }
        wait.Remaining -= wait.Kind == detail::WaitKind::ScaledSeconds ? time.DeltaTime() : time.UnscaledDeltaTime();
        return wait.Remaining <= TIME_TOLERANCE;
    case detail::WaitKind::Condition:
        if (phase != Phase::AfterUpdate || wait.Frame >= frame) {
            return false;
        }
        try {
            return wait.Condition();
        } catch (...) {
            LogFailure(task.Key, std::current_exception());
            task.Ended = true;
            return false;
        }
    case detail::WaitKind::EndOfFrame:
        return phase == Phase::EndOfFrame;
    case detail::WaitKind::FixedStep:
        return phase == Phase::FixedStep;
    case detail::WaitKind::Nested:
        return false;
    }
    return false;
}

// Resumes from one routine of the task's chain until the innermost one waits for something or the task ends. A
// finished child hands control back to the routine awaiting it here, in this loop: resuming it from the child's
// final suspend (symmetric transfer) would grow the stack with every nesting level under g++ 12.
void RoutineWorker::Drive(Task& task, Routine::Handle from) {
    task.Running = true;
    Unpark(task);
    Routine::Handle current = from;
    for (;;) {
        current.resume();
        if (task.Stopped) {
            break;
        }
        Routine::promise_type& promise = current.promise();
        if (current.done()) {
            if (promise.Exception) {
                LogFailure(task.Key, promise.Exception);
                task.Ended = true;
                break;
            }
            if (current == task.Root) {
                task.Ended = true;
                break;
            }
            const Routine::Handle parent = promise.Parent;
            parent.promise().Child = {};
            current.destroy();
            current = parent;
            continue;
        }
        if (promise.Wait.Kind == detail::WaitKind::Nested) {
            current = promise.Child; // its first step runs now, within the awaiting routine's step
            continue;
        }
        promise.Wait.Frame = FrameCount();
        promise.Wait.Ticket = _nextTicket++;
        Park(task, current);
        break;
    }
    task.Running = false;
}

// Destroys the frames of a task that ended or was stopped and, when it ended by itself, frees its key and tells.
void RoutineWorker::Settle(Task& task) {
    if (task.Removed || !(task.Stopped || task.Ended)) {
        return;
    }
    task.Removed = true;
    _removedSinceCompact = true;
    Unpark(task);
    DestroyChain(std::exchange(task.Root, {}));
    if (task.Stopped) {
        return; // Stop freed the key and tells
    }
    _byKey.erase(task.Key);
    if (auto finished = std::exchange(task.Finished, {})) {
        finished(task.Key);
    }
}

RoutineWorker::Phase RoutineWorker::PhaseOf(detail::WaitKind kind) {
    switch (kind) {
    case detail::WaitKind::FixedStep:
        return Phase::FixedStep;
    case detail::WaitKind::EndOfFrame:
        return Phase::EndOfFrame;
    default:
        return Phase::AfterUpdate; // frame, time and condition waits (see IsDue)
    }
}

void RoutineWorker::Park(Task& task, Routine::Handle leaf) {
    task.Leaf = leaf;
    task.WaitPhase = PhaseOf(leaf.promise().Wait.Kind);
    ++Waiting(task.WaitPhase);
}

void RoutineWorker::Unpark(Task& task) {
    if (task.Leaf) {
        --Waiting(task.WaitPhase);
        task.Leaf = {};
    }
}

void RoutineWorker::Compact() {
    if (std::exchange(_removedSinceCompact, false)) {
        std::erase_if(_tasks, [](const std::unique_ptr<Task>& task) { return task->Removed; });
    }
}

int64_t RoutineWorker::FrameCount() const {
    return GetWorld().GetTime().FrameCount();
}

} // namespace RoutineSystem
