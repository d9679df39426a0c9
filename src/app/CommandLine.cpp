/*
 * Reads the program's words into a CommandLine and holds the help text. Parse walks the words
 * once: it splits off a value given after "=", matches the option's name, and lets small lambdas
 * fetch and check the value or set the flag. Numbers go through ParseWhole, which refuses trailing
 * characters and values out of bounds. The lambdas report through the shared error string, and the
 * loop ends as soon as that is not empty, so a caller has to test error before using the result.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "engine/automation/ScriptRunner.h"
#include "engine/log/Excerpt.h"
#include <limits>
#include <string_view>
#include <system_error>

namespace app {
namespace {

// Reads a decimal number from 0 to max that fills the whole text; on failure out keeps its old
// value. Reading through long long lets a number too big for T be refused instead of wrapped: for
// a 32-bit T, 4294967296 is read in full and then fails the bound.
template <class T> bool ParseWhole(std::string_view text, T max, T& out) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses "12x", where from_chars stops after the 2 and
    // reports no error. The sign is tested before the casts to unsigned, so they cannot change the
    // value.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 ||
        static_cast<unsigned long long>(value) > static_cast<unsigned long long>(max))
        return false;
    out = static_cast<T>(value);
    return true;
}

}  // namespace

// The limits are written out by hand here, while Parse takes the frame limit from
// ScriptRunner::kMaxFrames: a change there needs one in this text too.
const char* CommandLine::Usage() {
    return "usage: turret-defence [options]\n"
           "  --headless        no window or sound device; the virtual clock, 60 frames a simulated\n"
           "                    second; runs until the game quits unless --frames or --script is given\n"
           "  --frames N        step N frames (at most 5184000, a simulated day), then exit (before the\n"
           "                    script, when there is one)\n"
           "  --seed N          seed the random source (0 to 4294967295) for a repeatable run\n"
           "  --data-dir DIR    keep the saved settings and game.log in DIR (by default the settings\n"
           "                    are in $XDG_DATA_HOME/turret-defence, ~/.local/share/turret-defence,\n"
           "                    the log in $XDG_STATE_HOME/turret-defence, ~/.local/state/turret-defence)\n"
           "  --dev             a development build (sets the development-build flag)\n"
           "  --script FILE     run an automation script (- reads standard input); needs --headless\n"
           "  --screenshot FILE write a PNG of the last frame (rendered offscreen), then exit\n"
           "  --scene NAME      start in another scene than the start screen (Game: the battle scene\n"
           "                    directly; widgets: every UI widget kind)\n"
           "  --ads on|off      off: run with advertising switched off (the ad configuration's\n"
           "                    application id left at \"TODO\"); on is the default\n"
           "  --help            show this text\n"
           "  --version         show the game's version\n"
           "\n"
           "Environment:\n"
           "  TD_ASSETS_DIR     the game's data folder (config/, text/, worlds/); by default the one\n"
           "                    beside the program: PREFIX/share/turret-defence when installed in\n"
           "                    PREFIX/bin, the checkout's assets/ for a build in the checkout\n"
           "  SDL_RENDER_DRIVER software or opengl: the window's renderer (by default the GPU's\n"
           "                    where there is one)\n"
           "\n"
           "Script commands, one a line (# starts a comment):\n"
           "  wait SECONDS | frames N | tap PATH | tap-at X Y | key NAME | text PATH | ui PATH\n"
           "  dump | prefs [watch|watch off] | log N | pref-set KEY int|float|string VALUE | sdk ACTION [ARGS]\n"
           "  tree [PATH] | screenshot FILE | quit\n"
           "PATH is object names joined by '/' from a root object; X Y are logical pixels of the\n"
           "720 x 1280 screen from its top-left corner. A failing line prints FILE:LINE: reason;\n"
           "the exit code is then 1. Bad options exit with 2.\n"
           "\n"
           "SDK actions (sdk ACTION), answering the emulated SDKs as a player would; follow them with\n"
           "wait or frames, the SDKs answer on their own threads:\n"
           "  ad.watch | ad.skip | ad.close | ad.click | ad.error   the ad on screen\n"
           "  ad.fill on|off | ad.init fail|ok | ad.quirk none|null-ad|null-error|raw-error\n"
           "  network on|off | login.accept [no-account] | login.cancel | login.fail\n"
           "  exit.confirm | exit.stay\n";
}

// An option given twice keeps its last value: "--frames 10 --frames 20" gives 20. On an error, the
// fields set by earlier words stay set in the result.
CommandLine CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    error.clear();
    // Stopping at the first error keeps its message, which a later bad word would otherwise
    // replace.
    for (size_t i = 0; i < args.size() && error.empty(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.starts_with("--")) {
            // The split is at the first "=", so "--data-dir=a=b" gives the value "a=b". "--scene="
            // gives an empty value, which is not the same as none: the next word is then not
            // taken.
            if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
                // The value is copied out before arg is cut down to the name; after the cut, eq +
                // 1 would lie past its end and substr would throw.
                inlineValue = std::string(arg.substr(eq + 1));
                arg = arg.substr(0, eq);
            }
        }
        const std::string name(arg);
        // The option's value: after "=", or the next word.
        // A next word that is itself an option means the value was left out ("--data-dir
        // --headless"); a value that really starts with "--" can be given after "=".
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) {
                const std::string& next = args[i + 1];
                // A single dash is let through, so "--script -" works, and "--frames -5" gets as
                // far as ParseWhole, which refuses the negative number.
                if (next.starts_with("--") || next == "-h") {
                    error = name + " needs a value, but the next word is the option '" + engine::Excerpt(next) +
                            "' (write " + name + "=" + engine::Excerpt(next) + " if that is the value)";
                    return std::nullopt;
                }
                // Moves the loop's own index, so the word is not read again as an option: with
                // "--frames 10" at 0 and 1, the loop goes on at 2. The views in arg and name are
                // unaffected, as args itself does not change.
                return args[++i];
            }
            error = name + " needs a value (see --help)";
            return std::nullopt;
        };
        auto flag = [&](bool& target) {
            if (inlineValue) error = name + " takes no value, got '" + engine::Excerpt(*inlineValue) + "'";
            target = true;
        };
        // A value that must not be empty; `missing` says what the option wants.
        auto text = [&](std::optional<std::string>& target, std::string_view missing) {
            // When there is no value, value() has already set the error, so nothing is added here.
            if (auto v = value()) {
                if (v->empty()) error = name + " needs " + std::string(missing);
                else target = *v;
            }
        };

        if (arg == "--help" || arg == "-h") {
            flag(c.help);
        } else if (arg == "--version") {
            flag(c.version);
        } else if (arg == "--headless") {
            flag(c.headless);
        } else if (arg == "--dev") {
            flag(c.dev);
        } else if (arg == "--frames") {
            if (auto v = value()) {
                long n = 0;
                // Zero is stored as a value, unlike a missing option: with "--frames 0"
                // RunHeadless steps no frames and goes on to the quit, where no option at all
                // would run until the game quits.
                if (ParseWhole(*v, static_cast<long>(engine::ScriptRunner::kMaxFrames), n)) c.frames = n;
                else
                    error = "--frames needs a whole number of frames from 0 to " +
                            std::to_string(engine::ScriptRunner::kMaxFrames) + " (one simulated day), got '" +
                            engine::Excerpt(*v) + "'";
            }
        } else if (arg == "--seed") {
            if (auto v = value()) {
                std::uint32_t n = 0;
                if (ParseWhole(*v, std::numeric_limits<std::uint32_t>::max(), n)) c.seed = n;
                else error = "--seed needs a whole number from 0 to 4294967295, got '" + engine::Excerpt(*v) + "'";
            }
        } else if (arg == "--data-dir") {
            text(c.dataDir, "a folder, got an empty value");
        } else if (arg == "--script") {
            text(c.script, "a file, or - for standard input");
        } else if (arg == "--screenshot") {
            text(c.screenshot, "a file name");
        } else if (arg == "--scene") {
            text(c.scene, "a scene name");
        } else if (arg == "--ads") {
            if (auto v = value()) {
                if (*v == "on" || *v == "off") c.adsOff = *v == "off";
                else error = "--ads takes on or off, got '" + engine::Excerpt(*v) + "'";
            }
        } else {
            // None of the branches above has moved i, so this is still the word as typed, with its
            // "=value" if it had one. Words without dashes that are not an option's value end up
            // here too.
            error = "unknown option '" + engine::Excerpt(args[i]) + "' (see --help)";
        }
    }
    // Checked after the loop so that --headless may come before or after --script. The test of
    // error keeps an earlier message from being overwritten.
    if (error.empty() && c.script && !c.headless)
        error = "--script runs on the virtual clock and needs --headless";
    return c;
}

}  // namespace app
