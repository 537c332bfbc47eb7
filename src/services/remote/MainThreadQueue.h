#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/World.h"

namespace RemoteConfig {

// Work handed to the main thread by other threads: a fetch that ends on a worker thread posts what follows it here,
// and the main thread runs it at its next pump, so every wait of the remote configuration resumes on the main thread.
class MainThreadQueue {
public:
    // The process's queue, which MainThreadPump pumps once a frame.
    static MainThreadQueue& Main();

    // Safe from any thread.
    void Post(std::function<void()> work);
    // Main thread. Runs, in posting order, the work that was posted before this call began; work posted meanwhile
    // (a continuation posting the next one) waits for the next pump. Work that throws is logged as an error and the
    // rest still runs. Returns how many ran.
    size_t Pump();
    size_t PendingCount() const;
    void Clear(); // drops what waits, unrun

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    // Whether _pending may hold work, set under the lock by Post: a pump with nothing posted, nearly every frame,
    // returns without taking the lock.
    std::atomic<bool> _posted{false};
};

// Pumps MainThreadQueue::Main() once per frame of its world, right after Update, where routines waiting for the next
// frame resume too. Install once per world: world.GetSystem<RemoteConfig::MainThreadPump>(); it leaves with the
// world. Without a pump nothing posted to the main queue runs.
class MainThreadPump final : public Engine::WorldSystem {
public:
    explicit MainThreadPump(Engine::World& world);
    ~MainThreadPump() override;
    MainThreadPump(const MainThreadPump&) = delete;
    MainThreadPump& operator=(const MainThreadPump&) = delete;

private:
    Engine::World& _world;
    Engine::HookId _hook;
};

} // namespace RemoteConfig
