#include "engine/app/Application.h"

#include "engine/prefs/Preferences.h"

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
    ListenerList<> List;
    bool Notified = false;
};

QuittingListeners& Listeners() {
    static QuittingListeners listeners;
    return listeners;
}
} // namespace

void Application::Quit(int exitCode) {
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
    listeners.Notified = true;
    listeners.List.Invoke();
    // Whatever the listeners stored reaches the disk before the process ends.
    Preferences::Current().Flush(FlushReason::Quit);
}

ListenerId Application::AddQuittingListener(std::function<void()> listener) {
    return Listeners().List.AddListener(std::move(listener));
}

void Application::RemoveQuittingListener(ListenerId id) {
    Listeners().List.RemoveListener(id);
}

void Application::Reset() {
    g_quitRequested.store(false);
    g_exitCode.store(0);
    Listeners().Notified = false;
}

} // namespace Engine
