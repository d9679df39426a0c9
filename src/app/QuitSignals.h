#pragma once
#include <functional>

namespace app {

// SIGTERM, SIGINT and SIGHUP end the game as a player's quit does (the quit hooks save and the
// store is flushed), in the window and headless alike. The handler only writes to a pipe; a
// thread of its own reads it and calls the handler set with SetHandler (which asks the engine to
// quit), so nothing but a write runs inside the signal handler. A second signal, while the first
// quit is still under way, ends the process at once with the signal's default action. SIGHUP and
// SIGINT that the program was started with ignored (nohup, a background job) stay ignored.
class QuitSignals {
public:
    // Installs the handlers, before any window or thread of the game exists (SDL then leaves
    // them alone). Safe to call once.
    static void Install();
    // What a signal does besides being recorded (Received); nullptr for nothing. The thread calls
    // it under a lock that this call takes too, so once SetHandler(nullptr) has returned, no call
    // of the old handler is running or to come: an engine can be destroyed safely.
    static void SetHandler(std::function<void(int signal)> handler);
    // Restores the default actions and stops the thread.
    static void Uninstall();
    // The first signal received, or 0.
    static int Received();
    // Readable from the moment a signal arrived, for a reader that waits on other input too.
    static int WakeFd();
    // "SIGTERM", "SIGINT", "SIGHUP".
    static const char* Name(int signal);
};

}  // namespace app
