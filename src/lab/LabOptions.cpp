/*
 * Turns the lab's command line into one options object, or into a message that says why it can't.
 * Parse walks the arguments once, left to right, and hands each value to small helpers that check
 * the text before they store it. The error string is the shared signal: the first message set ends
 * the walk, and an empty string at the end means success. Checks that involve several options wait
 * until the walk is over, since options may come in any order. The help text is a fixed string,
 * kept apart from the parsing.
 */
#include "lab/LabOptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include <fmt/format.h>

namespace lab {
namespace {

// Accepts the text only when all of it is one number within low to high, both included. The caller
// picks limits that fit T, because the range check is what keeps the cast below from cutting the
// value. On failure out keeps its old value.
template <class T>
bool ParseWhole(std::string_view text, long long low, long long high, T& out) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use, so "4x" would pass as 4
    // without the test on end. Empty text and a leading space or plus sign come back as errors,
    // and so does a number too big for long long.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = static_cast<T>(value);
    return true;
}

// Takes fractions and exponents, so "0.5" is half an hour and "1e3" is 1000 hours. from_chars also
// reads "inf" and "nan", and NaN would slip through both range comparisons, as each is false for
// it; isfinite stops it.
bool ParseHours(std::string_view text, double& out) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0 ||
        value > 10000.0)
        return false;
    out = value;
    return true;
}

// Cuts the text at commas and drops empty pieces, without trimming spaces: "A,,B," gives A and B.
// Text that is empty or only commas gives an empty list, which the caller has to handle if it
// matters.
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

// The defaults and option names here are typed by hand, so a change to an option in Parse or to a
// default has to be repeated in this text.
const char* LabOptions::Usage() {
    return "usage: turret-defence-lab [options]              play careers and report on them\n"
           "       turret-defence-lab report DIR... [--out DIR]   one report over earlier output folders\n"
           "                                                    (the shards of one experiment are merged)\n"
           "       turret-defence-lab compare A B [--out DIR]     two output folders side by side\n"
           "       turret-defence-lab targets DIR... [--out DIR]  the balance targets (scripts/balance-check)\n"
           "Plays whole careers of simulated players on the real game, headless, and writes runs.csv,\n"
           "purchases.csv, income.csv, summary.csv, meta.json and report.html (with its charts) into the\n"
           "output folder. Options take their value as --option VALUE or --option=VALUE.\n"
           "  --plans FILE      the player plans (default: assets/lab/plans.json)\n"
           "  --only A,B        play only the plans of these names\n"
           "  --seeds N         careers per plan, seeds S to S+N-1 (default 4)\n"
           "  --first-seed S    start the seeds at S (default 1)\n"
           "  --hours H         play time of every career, in hours (default 4)\n"
           "  --until-world W   a career ends once it has won world W (when only the way there counts)\n"
           "  --jobs J          careers played at once, each on a thread of its own (default: one per\n"
           "                    core); the figures do not depend on it\n"
           "  --out DIR         the output folder (default lab-report), made when missing\n"
           "  --assets DIR      play another copy of the game's assets (config/, worlds/, text/)\n"
           "  --against DIR     play a second copy of the assets beside the first, and compare them\n"
           "  --set FILE:PATH=VALUE   change one authored value for this run (repeatable), e.g.\n"
           "                    --set 'config/turret_config.json:ATK[nameID=ATK].startValue=12'\n"
           "  --sweep FILE:PATH=V1,V2,...   play the plans once more for every value (repeatable)\n"
           "  --without A,B     play the plans once more without these rows, tabs (tab:ATK, tab:HP,\n"
           "                    tab:COIN, tab:SATELLITE) or rewards (idle-claim, lucky-chest, videos)\n"
           "                    (repeatable: a variant each)\n"
           "  --row-values      play the plans once more without each row sold (in an unlock set): the\n"
           "                    report tables how much sooner each row gets a plan to the goal world\n"
           "  --search PLAN     with --row-values: also play a plan that buys by the values measured\n"
           "                    for PLAN (the best level per coin), written to searched-plans.json\n"
           "  --goal-world W    the world the values and comparisons measure (default: the last)\n"
           "  --shard K/N       play only every N-th career from the K-th on (merge with `report`)\n"
           "  --help            show this text\n";
}

// On failure the returned options are only partly filled, so error has to be looked at before they
// are used. A repeated single-value option keeps its last value, while --set, --sweep and
// --without add up.
LabOptions LabOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    LabOptions o;
    error.clear();
    std::size_t i = 0;
    // A command word counts only as the very first argument. Anywhere later it is treated as a
    // folder name, or refused as unknown when the command is still RUN.
    if (!args.empty()) {
        const std::string& first = args[0];
        if (first == "report") o.command = Command::REPORT, i = 1;
        else if (first == "compare") o.command = Command::COMPARE, i = 1;
        else if (first == "targets") o.command = Command::TARGETS, i = 1;
    }
    bool seedsGiven = false, firstGiven = false;
    for (; i < args.size() && error.empty(); ++i) {
        std::string arg = args[i];
        // --option=value is --option value.
        std::optional<std::string> attached;
        if (arg.starts_with("--")) {
            // Only the first equals sign splits, so the value may hold more of them: --set=a:b=12
            // becomes the option --set with the value a:b=12.
            if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
                attached = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        // Fetches the current option's value, and must be called at most once per option because
        // it may step i past the next argument. An attached but empty value, as in "--out=", is an
        // error and doesn't fall back to the next argument.
        auto value = [&]() -> std::optional<std::string> {
            if (attached) {
                if (!attached->empty()) return attached;
            } else if (i + 1 < args.size() && !args[i + 1].empty()) {
                return args[++i];
            }
            error = arg + " needs a value (see --help)";
            return std::nullopt;
        };
        auto whole = [&](auto& target, long long low, long long high) {
            // When value() finds nothing, v is empty and its own message stays in place; the range
            // message is only for text that was there but didn't parse.
            if (auto v = value(); v && !ParseWhole(*v, low, high, target))
                error = fmt::format("{}: expected a whole number from {} to {}, found '{}'", arg, low, high, *v);
        };
        if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--plans") { if (auto v = value()) o.plans = *v; }
        else if (arg == "--only") { if (auto v = value()) o.only = SplitNames(*v); }
        else if (arg == "--seeds") whole(o.seeds, 1, 100000), seedsGiven = true;
        else if (arg == "--first-seed") whole(o.firstSeed, 0, std::numeric_limits<std::uint32_t>::max()), firstGiven = true;
        else if (arg == "--hours") {
            if (auto v = value(); v && !ParseHours(*v, o.hours))
                error = "--hours: expected a number of hours above 0 and at most 10000, found '" + *v + "'";
        }
        else if (arg == "--until-world") whole(o.untilWorld, 1, 100000);
        else if (arg == "--goal-world") whole(o.goalWorld, 1, 100000);
        else if (arg == "--jobs") whole(o.jobs, 1, 1024);
        else if (arg == "--out") { if (auto v = value()) o.out = *v; }
        else if (arg == "--assets") { if (auto v = value()) o.assets = *v; }
        else if (arg == "--against") { if (auto v = value()) o.against = *v; }
        else if (arg == "--set") { if (auto v = value()) o.edits.push_back(*v); }
        else if (arg == "--sweep") { if (auto v = value()) o.sweeps.push_back(*v); }
        else if (arg == "--without") {
            if (auto v = value()) {
                // Each --without adds one list of its own, so "--without A,B" is a single variant
                // lacking both, while giving the option twice makes two variants.
                o.without.push_back(SplitNames(*v));
                if (o.without.back().empty()) error = "--without: name at least one row, tab or reward";
            }
        }
        else if (arg == "--row-values") o.rowValues = true;
        else if (arg == "--search") { if (auto v = value()) o.searchFrom = *v; }
        else if (arg == "--shard") {
            if (auto v = value()) {
                const std::size_t slash = v->find('/');
                // The order of these tests matters: both numbers must be parsed before K is
                // compared with N. "2/4" passes, "5/4" fails the last test, and "2/4/8" fails
                // because "4/8" is not a whole number.
                if (slash == std::string::npos || !ParseWhole(v->substr(0, slash), 1, 100000, o.shard) ||
                    !ParseWhole(v->substr(slash + 1), 1, 100000, o.shards) || o.shard > o.shards)
                    error = "--shard: expected K/N with 1 <= K <= N, found '" + *v + "'";
            }
        }
        else if (!arg.starts_with("-") && o.command != Command::RUN) o.folders.push_back(arg);
        else error = "unknown option '" + arg + "' (see --help)";
    }
    // Asking for help skips the checks below, so "compare --help" works without naming folders. In
    // the seed check the sum is done in 64 bits: first seed 4294967295 with 1 seed just fits, with
    // 2 it is refused.
    if (!error.empty() || o.help) return o;
    // The seeds are whole numbers of 32 bits: a range past the last one would wrap round to 0.
    if ((seedsGiven || firstGiven) &&
        static_cast<std::uint64_t>(o.firstSeed) + static_cast<std::uint64_t>(o.seeds) - 1 >
            std::numeric_limits<std::uint32_t>::max())
        error = fmt::format("--first-seed {} with --seeds {} runs past the last seed, {}", o.firstSeed, o.seeds,
                            std::numeric_limits<std::uint32_t>::max());
    else if (o.command == Command::COMPARE && o.folders.size() != 2)
        error = "compare: name two output folders";
    else if ((o.command == Command::REPORT || o.command == Command::TARGETS) && o.folders.empty())
        error = "name at least one output folder to read";
    else if (!o.searchFrom.empty() && !o.rowValues)
        error = "--search measures the values it buys by: give --row-values too";
    return o;
}

}  // namespace lab
