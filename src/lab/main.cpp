// turret-defence-lab: the balance lab. Plays whole careers of simulated players on the real game,
// headless, and reports how far they get, what they earn and where they fall.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "lab/Lab.h"
#include "lab/LabOptions.h"

// The exit status is 0 after the version or the usage text, 2 for arguments that Parse rejects, 70
// for an exception caught here, and otherwise whatever the chosen lab command returns.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Only a lone --version is answered here; next to other arguments it goes to Parse like the
    // rest.
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("turret-defence-lab %s\n", engine::Application::version().c_str());
        return 0;
    }
    std::string error;
    const lab::LabOptions options = lab::LabOptions::Parse(args, error);
    if (!error.empty()) {
        std::fprintf(stderr, "turret-defence-lab: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(lab::LabOptions::Usage(), stdout);
        return 0;
    }
    try {
        std::string command = "turret-defence-lab";
        // Joined with single spaces and no quoting, so an argument that holds a space looks like
        // two in this text.
        for (const std::string& a : args) command += " " + a;
        using Command = lab::LabOptions::Command;
        switch (options.command) {
            case Command::REPORT: return lab::RunReport(options, command);
            case Command::COMPARE: return lab::RunCompare(options, command);
            case Command::TARGETS: return lab::RunTargets(options);
            // RUN leaves the switch for RunLab below.
            case Command::RUN: break;
        }
        return lab::RunLab(options, command);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "turret-defence-lab: stopped by an unexpected error: %s\n", e.what());
        return 70;
    }
}
