/*
 * Drives the engine with no window, in one of two ways: an open-ended loop that the game or a
 * signal ends, or a bounded run of frames, script and screenshot in that order. The signal handler
 * only sets a flag, which the loop turns into a quit request between frames. The bounded run
 * carries its exit code through the steps and asks for the quit itself unless the game already
 * has.
 */
#include "app/HeadlessDriver.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fstream>
#include <iostream>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"

namespace app {
namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted.store(true); }

}  // namespace

int RunHeadless(engine::Engine& engine, const CommandLine& options, engine::ScriptRunner::ScreenshotWriter screenshot) {
    int exitCode = 0;
    if (!options.frames && !options.script && !options.screenshot) {
        std::signal(SIGINT, OnInterrupt);
        std::signal(SIGTERM, OnInterrupt);
        while (!engine.quitRequested()) {
            // The exchange clears the flag, so one signal asks for one quit.
            if (interrupted.exchange(false)) engine::Application::Quit();
            engine.Step();
        }
        return 0;
    }

    // A screenshot alone shows the scene after its first frame (first-frame hooks have run).
    const long frames = options.frames ? *options.frames : (options.script ? 0 : 1);
    // --frames 10 with a script steps 10 frames before the script's first line; a script without
    // --frames gets 0 here and does its own stepping.
    engine.StepFrames(static_cast<int>(frames));

    if (options.script) {
        engine::ScriptRunner runner(engine, std::cout, std::cerr);
        runner.SetScreenshotWriter(screenshot);
        if (*options.script == "-") {
            exitCode = runner.Run(std::cin, "stdin");
        } else {
            std::ifstream file(*options.script);
            if (!file) {
                std::cerr << "turret-defence: cannot read the script " << *options.script << ": "
                          << std::strerror(errno) << "\n";
                return 2;
            }
            exitCode = runner.Run(file, *options.script);
        }
    }

    if (options.screenshot) {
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
