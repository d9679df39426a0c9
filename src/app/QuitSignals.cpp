/*
 * Carries a quit signal from the signal handler to ordinary code through two pipes. OnQuitSignal
 * records the first signal and writes its number to signalPipe; the Watch thread reads it, makes
 * wakePipe readable for whoever waits on WakeFd, then calls the handler set last. Install creates
 * the pipes and the thread, and Uninstall joins the thread before closing the pipes.
 */
#include "app/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

namespace app {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> received{0};
int signalPipe[2] = {-1, -1};  // handler -> thread
int wakePipe[2] = {-1, -1};    // thread -> readers; never drained, so it stays readable
// Once started it has to be joined by Uninstall before the program's statics are destroyed:
// destroying a joinable std::thread calls std::terminate.
std::thread watcher;
std::mutex handlerMutex;
std::function<void(int)> handler;

extern "C" void OnQuitSignal(int signal) {
    const int saved = errno;
    int expected = 0;
    if (!received.compare_exchange_strong(expected, signal)) {
        // The second one: the player insists.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the default action strikes when
        // this function returns.
        std::raise(signal);
    }
    // No signal number is 0, which leaves 0 free as Uninstall's stop byte.
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void Watch() {
    unsigned char byte = 0;
    for (;;) {
        const ssize_t n = ::read(signalPipe[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == 0) return;  // closed, or Uninstall's stop byte
        const unsigned char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &wake, 1);
        std::lock_guard lock(handlerMutex);
        if (handler) handler(byte);
    }
}

}  // namespace

void QuitSignals::Install() {
    if (watcher.joinable()) return;
    if (::pipe2(signalPipe, O_CLOEXEC) != 0 || ::pipe2(wakePipe, O_CLOEXEC) != 0) return;
    // The pipes and the thread exist before the first sigaction, so even an immediate signal finds
    // a pipe to write to.
    watcher = std::thread(Watch);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        // A hang-up or an interrupt the caller chose to ignore (nohup, a background job) stays
        // ignored; a request to terminate never is.
        struct sigaction current {};
        if (signal != SIGTERM && sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void QuitSignals::Uninstall() {
    if (!watcher.joinable()) return;
    for (int signal : kSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnQuitSignal) std::signal(signal, SIG_DFL);
    }
    // The byte queues behind signals already written, so Watch still handles those before it
    // stops.
    const unsigned char stop = 0;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &stop, 1);
    watcher.join();
    for (int* pipe : {signalPipe, wakePipe}) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        pipe[0] = pipe[1] = -1;
    }
    SetHandler(nullptr);
}

void QuitSignals::SetHandler(std::function<void(int)> next) {
    std::lock_guard lock(handlerMutex);
    handler = std::move(next);
}

int QuitSignals::Received() { return received.load(); }

int QuitSignals::WakeFd() { return wakePipe[0]; }

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

}  // namespace app
