#include "app/HeadlessDriver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "app/QuitSignals.h"
#include "engine/app/Application.h"
#include "engine/automation/LineReader.h"
#include "engine/core/Engine.h"

namespace app {
namespace {

// A file descriptor closed with its owner.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens the script for reading, or says why it cannot be: a folder is not a script.
int OpenScript(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = "it is a folder";
        return -1;
    }
    return fd;
}

}  // namespace

int RunHeadless(engine::Engine& engine, const CommandLine& options, engine::ScriptRunner::ScreenshotWriter screenshot) {
    int exitCode = 0;
    if (!options.frames && !options.script && !options.screenshot) {
        // Until the game quits; a quit signal asks it to (QuitSignals).
        while (!engine.quitRequested()) engine.Step();
        return 0;
    }

    // A screenshot alone shows the scene after its first frame (first-frame hooks have run).
    const long frames = options.frames ? *options.frames : (options.script ? 0 : 1);
    engine.StepFrames(static_cast<int>(frames));

    if (options.script && !QuitSignals::Received()) {
        std::string error;
        const bool standardInput = *options.script == "-";
        const Fd file(standardInput ? -1 : OpenScript(*options.script, error));
        if (!standardInput && file.get() < 0) {
            std::cerr << "turret-defence: cannot read the script " << *options.script << ": " << error << "\n";
            return 2;
        }
        engine::ScriptRunner runner(engine, std::cout, std::cerr);
        runner.SetScreenshotWriter(screenshot);
        engine::LineReader lines(standardInput ? STDIN_FILENO : file.get(), QuitSignals::WakeFd());
        exitCode = runner.Run(lines, standardInput ? "stdin" : *options.script);
    }

    if (options.screenshot && !QuitSignals::Received()) {
        const std::string error =
            screenshot ? screenshot(*options.screenshot) : "screenshots need the desktop backend, and this build has none";
        if (!error.empty()) {
            std::cerr << "turret-defence: --screenshot " << *options.screenshot << ": " << error << "\n";
            exitCode = 1;
        }
    }

    // The quit hooks run as on a device that closes the game (they flush the saved settings).
    if (!engine.quitRequested()) {
        engine::Application::Quit();
        engine.Step();
    }
    return exitCode;
}

}  // namespace app
