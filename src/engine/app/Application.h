#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

// The running process as the game sees it. Quit asks the main loop (the front end's or the simulator's) to stop; the
// loop reads IsQuitRequested after each frame. Once the loop has stopped, for whatever reason (a quit request, a
// closed window, the end of a scripted run), it calls NotifyQuitting, which tells the quitting listeners (the
// preferences flush there). Process-wide, like the process itself.
class Application {
public:
    using ListenerId = uint64_t;

    // Safe from a signal handler: it only sets two lock-free flags.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode(); // the code given to the last Quit, 0 before any

    // Runs every quitting listener once, in the order added; later calls do nothing until Reset.
    static void NotifyQuitting();
    // A listener is owned by whoever added it, who removes it before it dies; removing one while they run is safe.
    static ListenerId AddQuittingListener(std::function<void()> listener);
    static void RemoveQuittingListener(ListenerId id);

    // Forgets the quit request and that the listeners were told (a new session in the same process, or a test);
    // the listeners stay.
    static void Reset();
};

} // namespace Engine
