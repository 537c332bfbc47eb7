/*
 * Holds the quit state as two atomics and a separate list of listeners. Quit only records the
 * request and its code; no listener hears of it until the main loop has ended and calls
 * NotifyQuitting, which goes through the list once. Reset arms both parts again for another
 * session.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace Engine {

namespace {
std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "Quit is called from signal handlers");

struct QuittingListeners {
    std::vector<std::pair<Application::ListenerId, std::function<void()>>> Entries;
    Application::ListenerId NextId = 1;
    bool Notified = false;
};

// Built on first use, so a listener can be added even while another source file's statics are
// being initialised.
QuittingListeners& Listeners() {
    static QuittingListeners listeners;
    return listeners;
}
} // namespace

void Application::Quit(int exitCode) {
    // The code goes in before the flag, so a loop that sees the request also finds its exit code.
    g_exitCode.store(exitCode);
    g_quitRequested.store(true);
}

bool Application::IsQuitRequested() {
    return g_quitRequested.load();
}

int Application::ExitCode() {
    return g_exitCode.load();
}

void Application::NotifyQuitting() {
    QuittingListeners& listeners = Listeners();
    if (listeners.Notified) {
        return;
    }
    // Set before the listeners run, so one that calls NotifyQuitting itself returns at once.
    listeners.Notified = true;
    const auto entries = listeners.Entries; // a listener may add or remove listeners
    for (const auto& [id, listener] : entries) {
        // The live list is asked again before each call: if the first listener removes the second,
        // the second is skipped.
        const bool stillListening = std::any_of(listeners.Entries.begin(), listeners.Entries.end(),
                                                [id = id](const auto& entry) { return entry.first == id; });
        if (stillListening && listener) {
            listener();
        }
    }
}

Application::ListenerId Application::AddQuittingListener(std::function<void()> listener) {
    QuittingListeners& listeners = Listeners();
    const ListenerId id = listeners.NextId++;
    listeners.Entries.emplace_back(id, std::move(listener));
    return id;
}

void Application::RemoveQuittingListener(ListenerId id) {
    std::erase_if(Listeners().Entries, [id](const auto& entry) { return entry.first == id; });
}

void Application::Reset() {
    g_quitRequested.store(false);
    g_exitCode.store(0);
    Listeners().Notified = false;
}

} // namespace Engine
