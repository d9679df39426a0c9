// Entry point: parses the command line and runs the game in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace {

void PrintUsage() {
    std::puts(
        "usage: turret-defence [options]\n"
        "  --headless          run without window or sound device, on the virtual clock\n"
        "  --frames N          step N frames, then exit\n"
        "  --help              show this text");
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end || frames < 0) {
                std::fprintf(stderr, "turret-defence: --frames needs a whole number, got '%s'\n", argv[i]);
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            PrintUsage();
            return 0;
        } else {
            std::fprintf(stderr, "turret-defence: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
    }
    if (!headless) {
        std::fprintf(stderr, "turret-defence: the window is not built yet; run with --headless\n");
        return 2;
    }
    engine::Engine e;
    e.StepFrames(static_cast<int>(frames < 0 ? 60 : frames));
    return 0;
}
