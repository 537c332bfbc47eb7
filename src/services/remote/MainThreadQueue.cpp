/*
 * Carries closures from any thread to the one that pumps. Post appends under the lock and raises a
 * flag; Pump tests the flag, takes the whole batch and runs it; MainThreadPump ties that to a
 * world's frames through a hook it removes on destruction.
 */
#include "services/remote/MainThreadQueue.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace RemoteConfig {

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(work));
    _posted.store(true, std::memory_order_release);
}

size_t MainThreadQueue::Pump() {
    if (!_posted.load(std::memory_order_acquire)) {
        return 0;
    }
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(_mutex);
        // Taking the batch out lets the work run unlocked, so an item may call Post without
        // deadlocking on the mutex.
        work.swap(_pending);
        _posted.store(false, std::memory_order_relaxed);
    }
    for (std::function<void()>& item : work) {
        try {
            if (item) {
                item();
            }
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string("MainThreadQueue: posted work failed: ") + error.what());
        } catch (...) {
            Engine::Log::Error("MainThreadQueue: posted work failed");
        }
    }
    return work.size();
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

void MainThreadQueue::Clear() {
    // Declared before the lock, so it is destroyed after the unlock: destructors of captured
    // objects may then use the queue.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(_mutex);
    dropped.swap(_pending);
    _posted.store(false, std::memory_order_relaxed);
}

MainThreadPump::MainThreadPump(Engine::World& world)
    : _world(world), _hook(world.AddHook(Engine::FramePhase::AfterUpdate, [] { MainThreadQueue::Main().Pump(); })) {}

MainThreadPump::~MainThreadPump() {
    _world.RemoveHook(_hook);
}

} // namespace RemoteConfig
