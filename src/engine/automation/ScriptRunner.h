#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {

class Engine;
class LineReader;

// Runs automation scripts against the running engine: one command a line, `#` (at the start of
// a line or after a blank) starts a comment, blank lines are ignored.
//
//   wait SECONDS          advance whole frames until at least SECONDS of real time have passed
//   frames N              advance N frames
//   tap PATH              press the primary pointer at the centre of the UI element at PATH in
//                         one frame and release it in the next; fails when the element is missing,
//                         inactive, hidden, covered (also by an overlay that holds the input)
//                         or not interactable
//   tap-at X Y            the same at logical screen coordinates (720 x 1280, origin top-left)
//   key NAME              the key is down for one frame (released in the next one)
//   text PATH             prints the text of the Text widget at PATH
//   ui PATH               prints {"active","visible","alpha","interactable","blocksRaycasts"}
//                         (visible: active and effective alpha above 0)
//   tree [PATH]           prints the UI elements at and below PATH (every one without it), one
//                         JSON line each in hierarchy order: {"path","name","active","visible",
//                         "alpha","interactable","rect":[left,top,width,height] on the 720 x 1280
//                         screen (origin top-left), "widget" for a button, toggle, slider or scroll
//                         view, "text" for a Text widget}
//   dump                  prints the DumpRegistry line
//   prefs                 prints {"key":{"type":"int","value":1},...} of the saved settings
//   prefs watch           from now on, after every line and every frame that changed the saved
//                         settings, prints {"frame":F,"line":L,"prefs":{...}} (the frame count,
//                         the script line running, and the settings as `prefs` prints them); it
//                         prints the settings as they are at once. `prefs watch off` stops it
//   log N                 prints the last N lines of the debug log
//   pref-set KEY int|float|string VALUE    writes a saved setting (a string is the rest of the line)
//   sdk ACTION [ARGS]     runs a handler of SdkActions
//   screenshot FILE       writes a PNG of the current frame
//   quit                  requests the quit (its hooks run in one more frame) and ends the run
//
// PATH is scene-object names joined by "/" from a root object of the active scene or of the
// objects kept across loads; it runs to the end of the line, so names may hold spaces.
// A failing line prints "NAME:LINE: reason" on the error stream and the run goes on; the run's
// exit code is 1 when a line failed, else 0. When the game quits on its own, the lines left are
// failures (the script expected a game to talk to). A line longer than LineReader::kMaxLineBytes
// ends the run as a failure: the source is not a script.
class ScriptRunner {
public:
    // The most frames one `frames` line (or --frames) may step: one simulated day.
    static constexpr long long kMaxFrames = 86400LL * 60;

    // Writes a PNG of the frame being shown; returns an error text, empty on success.
    using ScreenshotWriter = std::function<std::string(const std::filesystem::path& file)>;

    ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err);

    void SetScreenshotWriter(ScreenshotWriter writer) { screenshot_ = std::move(writer); }
    // The name error messages give the script ("NAME:LINE: reason"); Run sets it too.
    void SetScriptName(std::string name) { name_ = std::move(name); }

    // Runs every line of `in` (read as it comes, so a pipe can drive the game interactively) and
    // returns the exit code. `name` names the script in error messages.
    int Run(std::istream& in, std::string_view name);
    // The same from a line reader. A reader woken by a quit request ends the run (interrupted()).
    int Run(LineReader& in, std::string_view name);
    // Runs one line; returns false when it failed (the message is already printed).
    bool RunLine(std::string_view line, int lineNumber);

    int failures() const { return failures_; }
    // Whether the run is over: `quit` ran, or the game quit and a line was left.
    bool ended() const { return ended_; }
    // Whether the run ended because the reader was woken (the program was asked to quit).
    bool interrupted() const { return interrupted_; }
    int exitCode() const { return failures_ > 0 ? 1 : 0; }

private:
    void Execute(std::string_view command, std::string_view rest);

    void Wait(std::string_view rest);
    void Frames(std::string_view rest);
    void Tap(std::string_view rest);
    void TapAt(std::string_view rest);
    void Key(std::string_view rest);
    void Text(std::string_view rest);
    void Ui(std::string_view rest);
    void Tree(std::string_view rest);
    void Dump(std::string_view rest);
    void Prefs(std::string_view rest);
    void Log(std::string_view rest);
    void PrefSet(std::string_view rest);
    void Sdk(std::string_view rest);
    void Screenshot(std::string_view rest);
    void Quit(std::string_view rest);

    // Presses the pointer at a point of pointer space (origin bottom-left) in one frame and
    // releases it in the next.
    void TapPointer(Vector2 pointerPoint);
    void Step(int frames);
    // Prints "NAME:LINE: reason" and counts a failure.
    void Report(int lineNumber, std::string_view reason);
    // Under `prefs watch`: prints the saved settings when they changed since the last print.
    void PrintPrefsChange(bool always);

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    ScreenshotWriter screenshot_;
    std::string name_ = "script";
    int failures_ = 0;
    bool ended_ = false;
    bool interrupted_ = false;
    int currentLine_ = 0;
    bool watchPrefs_ = false;
    std::uint64_t watchedGeneration_ = 0;
};

}  // namespace engine
