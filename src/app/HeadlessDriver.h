#pragma once
#include "app/CommandLine.h"
#include "engine/automation/ScriptRunner.h"

namespace engine {
class Engine;
}

namespace app {

// Runs the game without window or sound on the virtual clock (the fixed 1/60 s frame):
// first --frames N, then the script, then the screenshot. With none of the three it runs until
// the game quits. A quit signal (QuitSignals) ends any of them after the quit hooks have run;
// the caller tells the exit code of an interrupted run. Returns the exit code: 0, 1 when a
// script line failed or the screenshot could not be written, 2 when the script file cannot be
// read (or is a folder).
int RunHeadless(engine::Engine& engine, const CommandLine& options, engine::ScriptRunner::ScreenshotWriter screenshot);

}  // namespace app
