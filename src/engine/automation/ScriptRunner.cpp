/*
 * Runs an automation script against the engine, one command per line, and writes results to one
 * stream and failures to another. Run pulls lines from a LineReader, RunLine strips comments and
 * picks off the command word, and Execute finds its handler in a table. Handlers look at the
 * scene, queue input and advance the game through Step, so game time moves only when a command
 * asks for frames. A handler gives up by calling Fail; RunLine catches that, counts it and goes on
 * with the next line. The loop ends when ended_ is set or the source has no more lines.
 */
#include "engine/automation/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <istream>
#include <ostream>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/automation/DumpRegistry.h"
#include "engine/automation/LineReader.h"
#include "engine/automation/SdkActions.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/log/Excerpt.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIQuery.h"

namespace engine {
namespace {

// One simulated day: a longer wait is a typo, not a test.
constexpr double kMaxWaitSeconds = 86400.0;

// Thrown by a command; RunLine turns it into "NAME:LINE: reason".
struct LineFailure {
    std::string reason;
};
// Being noreturn, it lets callers write a plain check and use the value right after it, as
// FindElement does. LineFailure does not derive from std::exception, so RunLine catches it
// separately and prints the reason alone.
[[noreturn]] void Fail(std::string reason) { throw LineFailure{std::move(reason)}; }

// The carriage return counts as blank, so a script with CRLF line ends reads the same as one with
// LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A '#' at the start of the line or after a blank starts a comment; inside a word it is text.
std::string_view StripComment(std::string_view line) {
    // For "tap a#1 # start" the first '#' follows a letter and stays; the second follows a blank,
    // so "tap a#1 " is left for the caller to trim.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
    return line;
}

// Splits off the first word; `rest` is what follows it, trimmed.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    // Both views point into the caller's line and copy nothing, so they are valid only as long as
    // that text is.
    std::string_view word = rest.substr(0, end);
    rest = Trim(rest.substr(end));
    return word;
}

std::vector<std::string_view> Words(std::string_view rest) {
    std::vector<std::string_view> words;
    while (!(rest = Trim(rest)).empty()) words.push_back(NextWord(rest));
    return words;
}

std::string Quoted(std::string_view s) { return "'" + Excerpt(s) + "'"; }

// After a check for one word, handlers use `rest` itself as that word; this holds because RunLine
// hands it over already trimmed.
void ExpectWords(std::string_view rest, size_t count, std::string_view usage) {
    if (Words(rest).size() != count) Fail("usage: " + std::string(usage));
}

double ParseDouble(std::string_view text, std::string_view what) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12abc", and the finite check refuses "inf" and
    // "nan", which from_chars accepts. Callers can therefore compare the result with their limits
    // without thinking of NaN.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        Fail("bad number " + Quoted(text) + " for " + std::string(what));
    return value;
}

long long ParseWhole(std::string_view text, std::string_view what, long long max) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "-1" parses and is then refused by the range check, while a number too big for long long is
    // refused through ec. Callers may narrow the result as far as their own `max` allows.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        Fail("bad number " + Quoted(text) + " for " + std::string(what) + " (a whole number from 0 to " +
             std::to_string(max) + ")");
    return value;
}

GameObject& FindElement(std::string_view path) {
    // The path is the whole remainder of the line, not one word, so object names with blanks in
    // them can be reached.
    if (path.empty()) Fail("missing PATH");
    GameObject* go = FindGameObjectByPath(path);
    if (!go) Fail("no object at " + Quoted(path));
    return *go;
}

// What kind of control an element is, for a reader looking for something to press or drag.
const char* WidgetKind(const GameObject& go) {
    // The first match wins, so an element carrying several of these components is reported as the
    // earliest one in this order.
    if (go.GetComponent<ui::Button>()) return "button";
    if (go.GetComponent<ui::Toggle>()) return "toggle";
    if (go.GetComponent<ui::Slider>()) return "slider";
    if (go.GetComponent<ui::ScrollRect>()) return "scroll";
    return nullptr;
}

// A screen coordinate to a tenth of a pixel, so the lines do not carry float noise.
DumpRegistry::json Coordinate(float v) { return DumpRegistry::Float(std::round(v * 10.f) / 10.f); }

// One line per element with a rectangle at and below `go`, parents before their children.
void PrintTree(GameObject& go, std::ostream& out) {
    // An object being destroyed is skipped together with everything below it. One that merely
    // lacks a rectangle prints no line, but its children are still visited.
    if (go.IsDestroying()) return;
    if (ui::RectTransform* rt = ui::NodeOf(&go).rect) {
        const ui::UIQuery::WidgetState s = ui::UIQuery::StateOf(&go);
        const Rect r = rt->drawRect();
        DumpRegistry::json line = DumpRegistry::json::object();
        line["path"] = ui::UIQuery::PathOf(&go);
        line["name"] = go.name;
        line["active"] = s.active;
        line["visible"] = s.visible;
        line["alpha"] = DumpRegistry::Float(s.alpha);
        line["interactable"] = s.interactable;
        // Four plain numbers in braces become a JSON array: x, y, width, height. Coordinate turns
        // 12.34 into 123.4, rounds that to 123 and gives 12.3.
        line["rect"] = {Coordinate(r.x), Coordinate(r.y), Coordinate(r.width), Coordinate(r.height)};
        if (const char* kind = WidgetKind(go)) line["widget"] = kind;
        if (const ui::Text* text = go.GetComponent<ui::Text>()) line["text"] = text->text;
        out << DumpRegistry::Compact(line) << '\n';
    }
    for (Transform* child : go.transform()->children()) PrintTree(*child->gameObject(), out);
}

std::string KnownKeys() {
    std::string names;
    // Walks the enum by number, so it relies on the values between None and F12 having no gaps; a
    // key placed after F12 would be missing from the message.
    for (int k = static_cast<int>(KeyCode::None) + 1; k <= static_cast<int>(KeyCode::F12); ++k)
        names += (names.empty() ? "" : ", ") + std::string(KeyCodeName(static_cast<KeyCode>(k)));
    return names;
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

int ScriptRunner::Run(std::istream& in, std::string_view name) {
    LineReader reader(in);
    return Run(reader, name);
}

int ScriptRunner::Run(LineReader& in, std::string_view name) {
    // Kept for the whole run, since it is the prefix of every failure message.
    name_ = std::string(name);
    std::string line;
    int number = 0;
    while (!ended_) {
        switch (in.Next(line)) {
            // Each line read is counted, blank ones and comments included, so the numbers in
            // messages match those in a text editor. A failed line does not stop the loop.
            case LineReader::Result::Line: RunLine(line, ++number); break;
            case LineReader::Result::End: return exitCode();
            case LineReader::Result::TooLong:
                Report(++number, "the line is longer than " + std::to_string(LineReader::kMaxLineBytes) +
                                     " bytes (is this a script?); the rest is not run");
                ended_ = true;
                break;
            case LineReader::Result::Woken:
                // An interruption is noted in its own flag and is not counted as a failure.
                interrupted_ = ended_ = true;
                break;
            case LineReader::Result::Error:
                // The line that could not be read has not been counted yet, hence the + 1.
                Report(number + 1, "cannot read the script: " + in.error());
                ended_ = true;
                break;
        }
    }
    return exitCode();
}

// For failures of the source itself, which have no command to blame. It counts into failures_ just
// as RunLine does.
void ScriptRunner::Report(int lineNumber, std::string_view reason) {
    err_ << name_ << ':' << lineNumber << ": " << reason << '\n';
    err_.flush();
    ++failures_;
}

bool ScriptRunner::RunLine(std::string_view line, int lineNumber) {
    std::string_view rest = Trim(StripComment(line));
    // Comes before the quit check, so blank lines and comments left after the game has quit are
    // not failures.
    if (rest.empty()) return true;
    const std::string_view command = NextWord(rest);
    try {
        if (engine_.quitRequested()) {
            // Set before Fail throws, so only the first command after an unexpected quit is
            // reported and the loop in Run then stops.
            ended_ = true;
            if (command == "quit") return true;  // what the script meant to happen anyway
            Fail("the game has quit, so this line and the ones after it were not run");
        }
        // Must be set before the command runs, because PrintPrefsChange writes it into lines
        // printed while frames are stepping.
        currentLine_ = lineNumber;
        Execute(command, rest);
        // Catches changes made by commands that step no frame, such as `pref-set`; those made
        // during frames were already printed by Step.
        if (watchPrefs_) PrintPrefsChange(false);
        out_.flush();
        return true;
    } catch (const LineFailure& f) {
        err_ << name_ << ':' << lineNumber << ": " << f.reason << '\n';
    } catch (const std::exception& e) {
        err_ << name_ << ':' << lineNumber << ": " << command << " raised an exception: " << e.what() << '\n';
    }
    err_.flush();
    // Output is flushed on failure too, so whatever the command printed before it failed is not
    // held back.
    out_.flush();
    ++failures_;
    return false;
}

void ScriptRunner::Execute(std::string_view command, std::string_view rest) {
    using Handler = void (ScriptRunner::*)(std::string_view);
    static constexpr std::pair<std::string_view, Handler> kCommands[] = {
        {"wait", &ScriptRunner::Wait},         {"frames", &ScriptRunner::Frames},
        {"tap", &ScriptRunner::Tap},           {"tap-at", &ScriptRunner::TapAt},
        {"key", &ScriptRunner::Key},           {"text", &ScriptRunner::Text},
        {"ui", &ScriptRunner::Ui},             {"tree", &ScriptRunner::Tree},
        {"dump", &ScriptRunner::Dump},
        {"prefs", &ScriptRunner::Prefs},       {"log", &ScriptRunner::Log},
        {"pref-set", &ScriptRunner::PrefSet},  {"sdk", &ScriptRunner::Sdk},
        {"screenshot", &ScriptRunner::Screenshot}, {"quit", &ScriptRunner::Quit},
    };
    // Names must match exactly, including case. The handler gets the rest of the line and checks
    // its own arguments.
    for (auto& [name, handler] : kCommands)
        if (name == command) return (this->*handler)(rest);
    std::string known;
    for (auto& [name, handler] : kCommands) known += (known.empty() ? "" : " ") + std::string(name);
    Fail("unknown command " + Quoted(command) + " (commands: " + known + ")");
}

void ScriptRunner::Step(int frames) {
    // Without a watch the engine gets the whole count in one call. With one, the frames are
    // stepped singly, so that each change is printed with the frame in which it was seen, and the
    // loop stops early once a quit is requested.
    if (!watchPrefs_) {
        engine_.StepFrames(frames);
        return;
    }
    for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
        engine_.Step();
        PrintPrefsChange(false);
    }
}

void ScriptRunner::Wait(std::string_view rest) {
    ExpectWords(rest, 1, "wait SECONDS");
    const double seconds = ParseDouble(rest, "wait SECONDS");
    // The upper limit also keeps the frame count small enough for an int. At 60 frames a second,
    // "wait 0.06" is 3.6 frames and rounds up to 4, "wait 0.05" stays at 3, and "wait 0" steps
    // none.
    if (seconds < 0 || seconds > kMaxWaitSeconds)
        Fail("wait takes 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds, not " + Quoted(rest));
    // Whole frames covering at least that much time; the tolerance keeps "wait 1" at 60 frames
    // although 1 / (1/60) is not exactly 60 in doubles.
    Step(static_cast<int>(std::ceil(seconds / engine_.fixedDelta() - 1e-6)));
}

void ScriptRunner::Frames(std::string_view rest) {
    ExpectWords(rest, 1, "frames N");
    Step(static_cast<int>(ParseWhole(rest, "frames N", kMaxFrames)));
}

// Takes a point in the input system's coordinates, not drawing ones. It advances two frames, so
// the release has been taken by the time the next command runs.
void ScriptRunner::TapPointer(Vector2 pointerPoint) {
    // The input state takes queued events in the next frame's events phase, so the press is one
    // frame and the release the next: the event system sees a down, then an up, as from a finger.
    Input::QueuePointer(pointerPoint, true);
    Step(1);
    Input::QueuePointer(pointerPoint, false);
    Step(1);
}

void ScriptRunner::Tap(std::string_view rest) {
    GameObject& element = FindElement(rest);
    // Both checks come before any input is queued, so a refused tap leaves the game exactly as it
    // was and no frame passes.
    if (Input::captured()) Fail(Quoted(rest) + " is covered by " + Input::captureOwner());
    const ui::UIQuery::TapCheck check = ui::UIQuery::CheckTap(&element);
    if (!check.ok()) Fail(Quoted(rest) + " " + check.error);
    TapPointer(check.pointerPoint);
}

void ScriptRunner::TapAt(std::string_view rest) {
    const auto words = Words(rest);
    if (words.size() != 2) Fail("usage: tap-at X Y");
    const double x = ParseDouble(words[0], "tap-at X");
    const double y = ParseDouble(words[1], "tap-at Y");
    // The far edges count as inside. The limits are in drawing coordinates, so they are checked
    // before the conversion to a screen point below.
    if (x < 0 || x > ui::kReferenceWidth || y < 0 || y > ui::kReferenceHeight)
        Fail("tap-at " + std::string(words[0]) + " " + std::string(words[1]) +
             " is outside the 720 x 1280 screen (origin top-left)");
    TapPointer(ui::DrawToScreenPoint({static_cast<float>(x), static_cast<float>(y)}));
}

void ScriptRunner::Key(std::string_view rest) {
    // Advances one frame, where a tap advances two. The release queued at the end waits until a
    // later command steps a frame.
    ExpectWords(rest, 1, "key NAME");
    const auto key = KeyCodeFromName(rest);
    if (!key) Fail("unknown key " + Quoted(rest) + " (keys: " + KnownKeys() + ")");
    Input::QueueKey(*key, true);
    Step(1);
    // Taken in the next frame, so the key reads as down for exactly one frame.
    Input::QueueKey(*key, false);
}

void ScriptRunner::Text(std::string_view rest) {
    const ui::Text* text = ui::UIQuery::TextOf(&FindElement(rest));
    if (!text) Fail(Quoted(rest) + " has no Text widget");
    // Written as it is, without JSON quoting, so a text containing line breaks takes up several
    // output lines.
    out_ << text->text << '\n';
}

void ScriptRunner::Ui(std::string_view rest) {
    // Only reads the state, so it also works on elements that could not be tapped, which helps to
    // find out why a tap was refused.
    const ui::UIQuery::WidgetState s = ui::UIQuery::StateOf(&FindElement(rest));
    DumpRegistry::json line = DumpRegistry::json::object();
    line["active"] = s.active;
    line["visible"] = s.visible;
    line["alpha"] = DumpRegistry::Float(s.alpha);
    line["interactable"] = s.interactable;
    line["blocksRaycasts"] = s.blocksRaycasts;
    out_ << DumpRegistry::Compact(line) << '\n';
}

void ScriptRunner::Tree(std::string_view rest) {
    if (!rest.empty()) {
        PrintTree(FindElement(rest), out_);
        return;
    }
    // Without a path, the active scene's objects come first and then those of the persistent
    // scene.
    for (Scene* scene : {&engine_.activeScene(), &engine_.persistentScene()})
        for (GameObject* root : scene->GetRootGameObjects()) PrintTree(*root, out_);
}

void ScriptRunner::Dump(std::string_view rest) {
    ExpectWords(rest, 0, "dump");
    out_ << DumpRegistry::Instance().Line() << '\n';
}

namespace {

// {"key":{"type":"int","value":1},...} of every saved setting, in key order. Written piece by
// piece: the entries come sorted, and an ordered JSON object would look every key up again.
std::string PrefsLine() {
    std::string line = "{";
    for (const SettingEntry& entry : PlayerPrefs::Current().Entries()) {
        DumpRegistry::json value;
        // The last branch takes everything that is neither int nor float to be a string; std::get
        // would throw if the variant held another type.
        if (auto* i = std::get_if<std::int32_t>(&entry.value)) value = *i;
        else if (auto* f = std::get_if<float>(&entry.value)) value = DumpRegistry::Float(*f);
        else value = std::get<std::string>(entry.value);
        // The line starts as "{", so a length above 1 means an entry has already been written and
        // a comma is due.
        if (line.size() > 1) line += ',';
        // The key goes through Compact to be quoted and escaped. A key gold with the int 5 adds
        // "gold":{"type":"int","value":5}.
        line += DumpRegistry::Compact(entry.key);
        line += ":{\"type\":\"";
        line += SettingTypeName(entry.Type());
        line += "\",\"value\":";
        line += DumpRegistry::Compact(value);
        line += '}';
    }
    return line + "}";
}

}  // namespace

void ScriptRunner::Prefs(std::string_view rest) {
    // Compared as whole text, so "watch off" needs exactly one space between its words; other
    // spellings fall through to the usage message.
    if (rest == "watch" || rest == "watch off") {
        watchPrefs_ = rest == "watch";
        // Prints the current state at once as a starting point and remembers its generation, so
        // later lines appear only after a change.
        if (watchPrefs_) PrintPrefsChange(true);
        return;
    }
    ExpectWords(rest, 0, "prefs [watch|watch off]");
    out_ << PrefsLine() << '\n';
}

void ScriptRunner::PrintPrefsChange(bool always) {
    const std::uint64_t generation = PlayerPrefs::Current().Generation();
    // Compares a counter instead of the settings themselves, which makes the check cheap enough
    // for every frame. Several changes between two checks give a single line with the final state.
    if (!always && generation == watchedGeneration_) return;
    watchedGeneration_ = generation;
    // At once: a reader that kills the game knows which states it saw.
    out_ << "{\"frame\":" << Time::frameCount() << ",\"line\":" << currentLine_ << ",\"prefs\":" << PrefsLine()
         << "}" << std::endl;
}

void ScriptRunner::Log(std::string_view rest) {
    ExpectWords(rest, 1, "log N");
    // The limit is the capacity of the recent-lines log; asking for more is an error, not a
    // shorter answer.
    const auto n = ParseWhole(rest, "log N", static_cast<long long>(Debug::kRecentCapacity));
    for (const std::string& line : Debug::RecentLines(static_cast<size_t>(n))) out_ << line << '\n';
}

void ScriptRunner::PrefSet(std::string_view rest) {
    constexpr std::string_view usage = "pref-set KEY int|float|string VALUE";
    const std::string_view key = NextWord(rest);
    const std::string_view type = NextWord(rest);
    // Everything after the type is the value, so a string may contain blanks or be empty. A '#'
    // after a blank has already been cut off as a comment.
    const std::string_view value = rest;
    if (key.empty() || type.empty()) Fail("usage: " + std::string(usage));
    SettingsStore& store = PlayerPrefs::Current();
    bool saved = false;
    if (type == "int") {
        std::int32_t v = 0;
        // Parsing straight into 32 bits makes from_chars report overflow: 2147483647 is accepted
        // and 2147483648 is refused.
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size())
            Fail("bad number " + Quoted(value) + " for " + Quoted(key) + " (a 32-bit integer)");
        saved = store.SetInt(key, v);
    } else if (type == "float") {
        float v = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size())
            Fail("bad number " + Quoted(value) + " for " + Quoted(key) + " (a float)");
        saved = store.SetFloat(key, v);
    } else if (type == "string") {
        saved = store.SetString(key, value);
    } else {
        Fail("unknown type " + Quoted(type) + " for " + Quoted(key) + " (usage: " + std::string(usage) + ")");
    }
    // The setters' result is checked in one place for the three types, so a value that could not
    // be stored fails the line.
    if (!saved) Fail(Quoted(key) + " was not saved to " + store.FilePath().string() + " (see the log)");
}

void ScriptRunner::Sdk(std::string_view rest) {
    const std::string_view action = NextWord(rest);
    if (action.empty()) Fail("usage: sdk ACTION [ARGS...]");
    std::vector<std::string> args;
    // Arguments are split at blanks and there is no quoting, so a single argument cannot contain
    // one.
    for (std::string_view w : Words(rest)) args.emplace_back(w);
    const std::string error = SdkActions::Run(action, args);
    if (!error.empty()) Fail("sdk " + std::string(action) + ": " + error);
}

void ScriptRunner::Screenshot(std::string_view rest) {
    if (rest.empty()) Fail("usage: screenshot FILE");
    // The function is optional and is tested before the call, since calling an empty one would
    // throw and give a less helpful message. As with Fail's other callers here, an empty string
    // from it means success.
    if (!screenshot_) Fail("screenshots need the desktop backend, and this build has none");
    const std::string error = screenshot_(std::filesystem::path(std::string(rest)));
    if (!error.empty()) Fail("screenshot " + std::string(rest) + ": " + error);
}

void ScriptRunner::Quit(std::string_view rest) {
    ExpectWords(rest, 0, "quit");
    Application::Quit();
    Step(1);  // the quit hooks and the final flush of the saved settings run in this frame
    // Ends the loop in Run, so nothing after `quit` is even read.
    ended_ = true;
}

}  // namespace engine
