#include "lab/WorkerPool.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lab {
namespace {

// Holds a raw pid and descriptor with no destructor to release them. A started child must go
// through Reap or StopAll once, and not both.
struct Child {
    std::size_t run = 0;
    pid_t pid = -1;
    int out = -1;         // read end of the child's standard output
    std::string pending;  // a line not yet complete
};

// Joins the words with single spaces and no quoting, for messages only: {"lab", "--seed", "7"}
// gives "lab --seed 7".
std::string Describe(const std::vector<std::string>& command) {
    std::string text;
    for (const std::string& a : command) text += (text.empty() ? "" : " ") + a;
    return text;
}

// Starts `command` with its standard output on a new pipe.
std::string Spawn(const std::vector<std::string>& command, Child& child) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // A process group of its own, so that stopping the child stops whatever it started too (an
    // orphan would hold the pipes it inherited open long after).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int error = posix_spawn(&child.pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        return "cannot start " + command[0] + ": " + std::strerror(error);
    }
    child.out = fds[0];
    // Read without waiting: a child that has exited is drained of what is there and reaped, even
    // while something it left behind still holds the pipe open.
    fcntl(child.out, F_SETFL, fcntl(child.out, F_GETFL) | O_NONBLOCK);
    return "";
}

bool HasInput(const Child& child) {
    pollfd fd{child.out, POLLIN, 0};
    return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
}

// Whether the child has exited (it is not reaped yet).
bool Exited(const Child& child) {
    siginfo_t info{};
    info.si_pid = 0;
    if (waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    return info.si_pid == child.pid;
}

// Reads what the child wrote; false at the end of its output.
bool Drain(Child& child, const WorkerPool::LineSink& onLine) {
    char buffer[65536];
    const ssize_t n = read(child.out, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) {
        if (!child.pending.empty()) onLine(child.run, child.pending);
        child.pending.clear();
        return false;
    }
    child.pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (std::size_t nl; (nl = child.pending.find('\n', start)) != std::string::npos; start = nl + 1)
        onLine(child.run, std::string_view(child.pending).substr(start, nl - start));
    child.pending.erase(0, start);
    return true;
}

std::string Reap(Child& child, const std::vector<std::string>& command) {
    close(child.out);
    // Waited for without reaping: while the child is not reaped its id cannot be reused, so
    // what it left running in its group can be stopped without hitting a stranger.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    kill(-child.pid, SIGTERM);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    if (WIFSIGNALED(status))
        return Describe(command) + ": killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return Describe(command) + ": exited with " + std::to_string(WEXITSTATUS(status));
}

void StopAll(std::vector<Child>& running) {
    for (Child& c : running) kill(-c.pid, SIGTERM);
    for (Child& c : running) {
        close(c.out);
        while (waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    running.clear();
}

}  // namespace

std::string WorkerPool::Run(const std::vector<std::vector<std::string>>& commands, int jobs,
                            const Listener& listener) {
    std::vector<Child> running;
    std::size_t next = 0;
    if (jobs < 1) jobs = 1;
    while (next < commands.size() || !running.empty()) {
        while (next < commands.size() && static_cast<int>(running.size()) < jobs) {
            Child child;
            child.run = next;
            if (std::string error = Spawn(commands[next], child); !error.empty()) {
                StopAll(running);
                return error;
            }
            running.push_back(std::move(child));
            ++next;
        }
        std::vector<pollfd> fds;
        for (const Child& c : running) fds.push_back({c.out, POLLIN, 0});
        if (listener.stop && listener.stop()) {
            StopAll(running);
            return "stopped before the end";
        }
        const int ready = poll(fds.data(), fds.size(), 100);
        if (ready < 0 && errno != EINTR) {
            StopAll(running);
            return std::string("poll: ") + std::strerror(errno);
        }
        for (std::size_t i = fds.size(); i-- > 0;) {
            Child& child = running[i];
            bool open = true;
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) open = Drain(child, listener.onLine);
            if (open && Exited(child)) {
                // What it wrote before it exited is all there is to read from it.
                while ((open = Drain(child, listener.onLine)) && HasInput(child)) {
                }
                if (open && !child.pending.empty()) listener.onLine(child.run, child.pending);
                open = false;
            }
            if (open) continue;
            const std::size_t run = child.run;
            std::string error = Reap(child, commands[run]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            if (!error.empty()) {
                StopAll(running);
                return error;
            }
            if (listener.onDone) listener.onDone(run);
        }
        if (listener.onTick) listener.onTick();
    }
    return "";
}

}  // namespace lab
