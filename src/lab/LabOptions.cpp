/*
 * Turns the command line into options and, for the parent, options back into a worker's command
 * line. Parse walks the arguments once, with small helpers that accept a value only if all of its
 * text is valid and in range, and stops at the first error. WorkerArguments writes what the
 * `--worker` branch of Parse reads, so the two must change together.
 */
#include "lab/LabOptions.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include <fmt/format.h>

namespace lab {
namespace {

// Parses into a long long and checks the range before narrowing, so "-1" for an unsigned target is
// refused instead of wrapping to 4294967295. Empty text and trailing characters such as "4x" fail
// too, and `out` is untouched on failure.
template <class T>
bool ParseWhole(std::string_view text, long long low, long long high, T& out) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = static_cast<T>(value);
    return true;
}

// from_chars also accepts "inf" and "nan"; the finite check is needed because NaN would pass both
// range comparisons.
bool ParseHours(std::string_view text, double& out) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0 ||
        value > 10000.0)
        return false;
    out = value;
    return true;
}

// Empty pieces are skipped, so "A,,B," gives A and B. Spaces are kept as part of a name.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty()) names.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

}  // namespace

// The defaults are spelled out as plain text here, so changing one elsewhere, such as the limit of
// 8 jobs, means changing this too.
const char* LabOptions::Usage() {
    return "usage: turret-defence-lab [options]\n"
           "Plays whole careers of simulated players on the real game, headless, and writes\n"
           "runs.csv, summary.csv and report.html (with its charts) into the output folder.\n"
           "  --plans FILE      the player plans (default: assets/lab/plans.json)\n"
           "  --only A,B        play only the plans of these names\n"
           "  --seeds N         careers per plan, seeds 1 to N (default 4)\n"
           "  --first-seed S    start the seeds at S (default 1)\n"
           "  --hours H         play time of every career, in hours (default 4)\n"
           "  --jobs J          careers played at once, each in a process of its own\n"
           "                    (default: one per core, at most 8); the figures do not depend on it\n"
           "  --out DIR         the output folder (default lab-report), made when missing\n"
           "  --assets DIR      play another copy of the game's assets (config/, worlds/, text/)\n"
           "  --help            show this text\n";
}

// On an error the options read so far are still returned, so the caller has to look at `error`
// first. When an option is repeated, the last one wins.
LabOptions LabOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    LabOptions o;
    error.clear();
    for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves `i` past it, while `arg` stays bound to the option for
        // the messages. An empty value counts as missing.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 < args.size() && !args[i + 1].empty()) return args[++i];
            error = arg + " needs a value (see --help)";
            return std::nullopt;
        };
        auto whole = [&](auto& target, long long low, long long high) {
            if (auto v = value(); v && !ParseWhole(*v, low, high, target))
                error = fmt::format("{}: expected a whole number from {} to {}, found '{}'", arg, low, high, *v);
        };
        if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--plans") { if (auto v = value()) o.plans = *v; }
        else if (arg == "--only") { if (auto v = value()) o.only = SplitNames(*v); }
        else if (arg == "--seeds") whole(o.seeds, 1, 100000);
        else if (arg == "--first-seed") whole(o.firstSeed, 0, 4294967295LL);
        else if (arg == "--hours") {
            if (auto v = value(); v && !ParseHours(*v, o.hours))
                error = "--hours: expected a number of hours above 0 and at most 10000, found '" + *v + "'";
        }
        else if (arg == "--jobs") whole(o.jobs, 1, 1024);
        else if (arg == "--out") { if (auto v = value()) o.out = *v; }
        else if (arg == "--assets") { if (auto v = value()) o.assets = *v; }
        else if (arg == "--worker") {
            // Two values follow, plan index and then seed. The check between them keeps a bad
            // index's message from being overwritten by the seed's.
            o.worker = true;
            whole(o.workerPlan, 0, 100000);
            if (error.empty()) whole(o.workerSeed, 0, 4294967295LL);
        }
        else error = "unknown option '" + arg + "' (see --help)";
    }
    return o;
}

// `plans` is passed even when empty, which Parse would refuse, so it must be filled in beforehand,
// as RunLab does. The hours are formatted with the shortest digits that read back to the same
// double, so parent and worker agree on the length exactly.
std::vector<std::string> LabOptions::WorkerArguments(int plan, std::uint32_t seed) const {
    std::vector<std::string> args = {"--worker", std::to_string(plan), std::to_string(seed), "--plans", plans.string(),
                                     "--hours", fmt::format("{}", hours)};
    if (!assets.empty()) {
        args.push_back("--assets");
        args.push_back(assets.string());
    }
    return args;
}

}  // namespace lab
