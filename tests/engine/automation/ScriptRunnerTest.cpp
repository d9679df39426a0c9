/*
 * Feeds scripts to ScriptRunner and checks how each line acts on a running game. Script text goes
 * in through a string stream or one line at a time through RunLine; printed results collect in one
 * stream and failures in another, while the engine's frame count shows how far the game moved.
 * Small components stand in for the game: they record input, quit, throw or save settings on
 * chosen frames. The settings live in a store in memory that the fixture puts in place of the
 * current one and takes out again. The tests at the end use LineReader on real pipes and the
 * number format of DumpRegistry directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/automation/DumpRegistry.h"
#include "engine/automation/LineReader.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/SdkActions.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/log/LogCapture.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Records, frame by frame, what the game would see of the keyboard and the pointer.
struct InputRecorder : Component {
    // Each entry starts with the frame number, as in "2 space down", so one comparison covers the
    // order, the timing and any event too many.
    std::vector<std::string> seen;
    // Runs once a frame, so a press that lasted two frames as "down" would leave two entries.
    void Update() override {
        const std::string f = std::to_string(Time::frameCount());
        if (Input::GetKeyDown(KeyCode::Space)) seen.push_back(f + " space down");
        if (Input::GetKeyUp(KeyCode::Space)) seen.push_back(f + " space up");
        const Vector2 p = Input::mousePosition();
        // The cast drops fractions, which is enough for the whole coordinates the scripts use.
        const std::string at = " at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        if (Input::GetMouseButtonDown(0)) seen.push_back(f + " pointer down" + at);
        if (Input::GetMouseButtonUp(0)) seen.push_back(f + " pointer up" + at);
    }
};

// Counts instead of setting a flag, so a quit hook that runs twice is noticed.
struct QuitRecorder : Component {
    int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

// Quits the game (as its exit dialog would) on the given frame.
struct QuitsOnFrame : Component {
    int frame = 0;
    void Update() override {
        if (Time::frameCount() == frame) Engine::Current()->RequestQuit();
    }
};

// Fails on one frame only, so the game can be stepped again afterwards.
struct ThrowsOnFrame : Component {
    int frame = 0;
    void Update() override {
        if (Time::frameCount() == frame) throw std::runtime_error("broken turret");
    }
};

// Holds one engine, one settings store and one runner per test. The two streams are never cleared
// between calls of Run, so a test that runs several scripts sees the output of all of them
// together.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // Use returns the store it replaces, which is kept to be put back. The name set here is what
    // messages carry when a test calls RunLine without going through Run.
    ScriptRunnerTest() : previousStore(PlayerPrefs::Use(&store)) { runner.SetScriptName("t.td"); }
    // The store goes before the engine, which must not write to it on the way out.
    ~ScriptRunnerTest() override { PlayerPrefs::Use(previousStore); }

    // Returns the exit code: 0 for a run without failures, 1 otherwise, however many lines failed.
    int Run(const std::string& script) {
        std::istringstream in(script);
        return runner.Run(in, "t.td");
    }
    // The line feed at the end of the output adds no empty entry, so the size is the number of
    // lines printed.
    std::vector<std::string> Lines(const std::ostringstream& s) const {
        std::vector<std::string> lines;
        std::istringstream in(s.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The order of these members matters. They are built from the top: the store exists before the
    // constructor hands out its address, and the engine and both streams before the runner that is
    // given them. They are destroyed from the bottom, so the runner goes first.
    Engine engine;
    SettingsStore store;  // kept in memory
    SettingsStore* previousStore;
    std::ostringstream out, err;
    ScriptRunner runner{engine, out, err};
};

TEST_F(ScriptRunnerTest, CommentsAndBlankLinesAreSkippedAndACleanRunExitsZero) {
    EXPECT_EQ(Run("# set-up\n"
                  "\n"
                  "   \t\n"
                  "frames 3   # three frames\n"
                  "\r\n"
                  "frames 2\r\n"),
              0);
    // 3 + 2 frames: the comment after the first command and the carriage return after the last are
    // not taken as part of the number.
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(runner.failures(), 0);
}

TEST_F(ScriptRunnerTest, AFailingLineIsReportedWithItsNumberAndTheRunGoesOn) {
    EXPECT_EQ(Run("frames 1\n"
                  "# a comment still counts as a line\n"
                  "jump\n"
                  "frames 2\n"),
              1);
    // 1 + 2 frames show that the line after the bad one still ran.
    EXPECT_EQ(Time::frameCount(), 3);
    ASSERT_EQ(Lines(err).size(), 1u);
    // The number is 3 because the comment line counts. Only the start is compared, so what follows
    // the command's name is free to change.
    EXPECT_EQ(Lines(err)[0].rfind("t.td:3: unknown command 'jump'", 0), 0u) << err.str();
}

// A line that must be refused, with the beginning of its message. Comparing a beginning keeps
// lists at the end, such as the key names, out of the table.
struct BadLine {
    const char* line;
    const char* reason;  // the start of the message after "t.td:1: "
};

TEST_F(ScriptRunnerTest, MalformedLinesFailWithAClearReason) {
    // Many cases sit just past a limit: 721 is one beyond the 720 wide screen, 2147483648 one
    // beyond the largest 32-bit integer, and 1e39 is more than a float can hold (about 3.4e38).
    // Others parse halfway, such as "1s", or as something that is not a usable amount, such as
    // "nan"; the whole word has to be a number. Commands are case-sensitive, so "Frames" is
    // unknown. No screenshot writer is set in this test, so a well-formed screenshot line fails
    // too.
    const BadLine cases[] = {
        {"wait", "usage: wait SECONDS"},
        {"wait 1 2", "usage: wait SECONDS"},
        {"wait soon", "bad number 'soon' for wait SECONDS"},
        {"wait 1s", "bad number '1s' for wait SECONDS"},
        {"wait nan", "bad number 'nan' for wait SECONDS"},
        {"wait -0.5", "wait takes 0 to 86400 seconds, not '-0.5'"},
        {"wait 1e9", "wait takes 0 to 86400 seconds"},
        {"frames", "usage: frames N"},
        {"frames 1.5", "bad number '1.5' for frames N"},
        {"frames -1", "bad number '-1' for frames N"},
        {"frames 99999999999", "bad number '99999999999' for frames N"},
        {"tap-at 10", "usage: tap-at X Y"},
        {"tap-at 10 y", "bad number 'y' for tap-at Y"},
        {"tap-at 721 10", "tap-at 721 10 is outside the 720 x 1280 screen"},
        {"tap-at 10 -1", "tap-at 10 -1 is outside the 720 x 1280 screen"},
        {"key", "usage: key NAME"},
        {"key space", "unknown key 'space' (keys: Escape, Space,"},
        {"tap", "missing PATH"},
        {"tap Canvas/Missing", "no object at 'Canvas/Missing'"},
        {"text Canvas/Missing", "no object at 'Canvas/Missing'"},
        {"ui Canvas/Missing", "no object at 'Canvas/Missing'"},
        {"dump now", "usage: dump"},
        {"prefs all", "usage: prefs"},
        {"log", "usage: log N"},
        {"log many", "bad number 'many' for log N"},
        {"log 1001", "bad number '1001' for log N (a whole number from 0 to 1000)"},
        {"pref-set", "usage: pref-set KEY int|float|string VALUE"},
        {"pref-set level", "usage: pref-set KEY int|float|string VALUE"},
        {"pref-set level bool 1", "unknown type 'bool' for 'level'"},
        {"pref-set level int", "bad number '' for 'level' (a 32-bit integer)"},
        {"pref-set level int 2147483648", "bad number '2147483648' for 'level' (a 32-bit integer)"},
        {"pref-set level int 3.5", "bad number '3.5' for 'level' (a 32-bit integer)"},
        {"pref-set volume float loud", "bad number 'loud' for 'volume' (a float)"},
        {"pref-set volume float 1e39", "bad number '1e39' for 'volume' (a float)"},
        {"sdk", "usage: sdk ACTION [ARGS...]"},
        {"sdk reward-close", "sdk reward-close: unknown sdk action 'reward-close' (no SDK emulation has registered any)"},
        {"screenshot", "usage: screenshot FILE"},
        {"screenshot out.png", "screenshot"},
        {"quit now", "usage: quit"},
        {"Frames 1", "unknown command 'Frames'"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        // Emptied for each case, so the check on the start of the text sees this line's message
        // and not the first one's.
        err.str("");
        const int frame = Time::frameCount();
        // The 1 passed here is the line number that appears in "t.td:1: ".
        EXPECT_FALSE(runner.RunLine(c.line, 1));
        EXPECT_EQ(err.str().rfind(std::string("t.td:1: ") + c.reason, 0), 0u) << err.str();
        EXPECT_EQ(Time::frameCount(), frame) << "a failing line must not advance the game";
    }
    // Checked once after the loop, as the store starts empty: an entry from any of the pref-set
    // cases would still be there.
    EXPECT_TRUE(store.Entries().empty()) << "a failing pref-set must not write";
    EXPECT_EQ(out.str(), "");
}

TEST_F(ScriptRunnerTest, WaitAdvancesWholeFramesCoveringTheTime) {
    // A frame is 1/60 s and a part of a frame counts as a whole one: 0.02 x 60 = 1.2 gives 2 and
    // 0.001 x 60 = 0.06 gives 1. Whole products must not gain a frame through rounding, so 10 s is
    // 600 and not 601.
    const struct {
        const char* line;
        int frames;
    } cases[] = {{"wait 0", 0}, {"wait 1", 60}, {"wait 0.5", 30}, {"wait 0.001", 1}, {"wait 0.02", 2}, {"wait 10", 600}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int before = Time::frameCount();
        EXPECT_TRUE(runner.RunLine(c.line, 1)) << err.str();
        EXPECT_EQ(Time::frameCount() - before, c.frames);
    }
}

TEST_F(ScriptRunnerTest, WaitRunsOnRealTimeWhateverTheTimeScale) {
    // At double speed 180 frames are still 3 s of real time but 6 s of game time. A wait measured
    // in game time would stop after 90.
    Time::SetTimeScale(2.f);
    ASSERT_TRUE(runner.RunLine("wait 3", 1));
    EXPECT_EQ(Time::frameCount(), 180);
    EXPECT_NEAR(Time::unscaledTime(), 3.f, 1e-4f);
    EXPECT_NEAR(Time::time(), 6.f, 1e-4f);
}

TEST_F(ScriptRunnerTest, AKeyIsDownForExactlyOneFrame) {
    auto* rec = CreateGameObject("Probe")->AddComponent<InputRecorder>();
    // This is frame 1, so the key goes down in 2 and up in 3. The frames after it would show a key
    // that was pressed or released again.
    engine.Step();  // the recorder's first frame
    ASSERT_EQ(Run("key Space\nframes 2\n"), 0) << err.str();
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"2 space down", "3 space up"}));
}

TEST_F(ScriptRunnerTest, TapAtPressesInOneFrameAndReleasesInTheNextAtTheFlippedPoint) {
    auto* rec = CreateGameObject("Probe")->AddComponent<InputRecorder>();
    engine.Step();
    // The script ends with the tap and the count is still 3: one step above and two taken by
    // tap-at itself, which needs no frames line to finish the release.
    ASSERT_EQ(Run("tap-at 100 200\n"), 0) << err.str();
    // Scripts use the screenshot's top-left origin; the game reads the pointer from bottom-left.
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"2 pointer down at 100,1080", "3 pointer up at 100,1080"}));
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(ScriptRunnerTest, DumpPrintsRegisteredFieldsInOrderAndLeavesOutAbsentOnes) {
    DumpRegistry& dump = DumpRegistry::Instance();
    // The fields capture these by reference, so a dump shows the values at the moment it is
    // printed, not at registration.
    int gold = 250;
    bool hasTurret = false;
    dump.Add("currentGold", [&] { return gold; });
    dump.Add("turret", [&]() -> DumpRegistry::json {
        // A null value is what leaves a field out of the line.
        if (!hasTurret) return nullptr;
        DumpRegistry::json t;
        t["HP"] = 90;
        t["HPMax"] = 100;
        // Float keeps the output at 1.1; a plain conversion to double would show the float's
        // rounding in further digits.
        t["attack"] = DumpRegistry::Float(1.1f);
        return t;
    });
    dump.Add("bestWave", [] { return 4; });
    ASSERT_EQ(Run("frames 3\ndump\n"), 0) << err.str();
    hasTurret = true;
    gold = 7;
    // The same name again swaps the function but keeps the place, so the field is still printed
    // first, now as 7 * 2 = 14.
    dump.Add("currentGold", [&] { return gold * 2; });  // replaced in place
    ASSERT_EQ(Run("dump\n"), 0) << err.str();
    // 3 frames of 1/60 s are 0.05 s. The second dump shows frame 3 again, since dumping does not
    // step the game. The turret, absent at first, appears between its neighbours because the order
    // is that of registration.
    EXPECT_EQ(Lines(out), (std::vector<std::string>{
                              R"({"scene":"Untitled","frame":3,"time":0.05,"realtime":0.05,"timeScale":1.0,)"
                              R"("currentGold":250,"bestWave":4})",
                              R"({"scene":"Untitled","frame":3,"time":0.05,"realtime":0.05,"timeScale":1.0,)"
                              R"("currentGold":14,"turret":{"HP":90,"HPMax":100,"attack":1.1},"bestWave":4})",
                          }));
}

TEST_F(ScriptRunnerTest, AFieldThatThrowsIsLoggedAndLeftOut) {
    LogCapture log;
    // The error goes to the log and not to the script: the line still succeeds and the exit code
    // stays 0.
    DumpRegistry::Instance().Add("broken", []() -> DumpRegistry::json { throw std::runtime_error("no manager"); });
    ASSERT_EQ(Run("dump\n"), 0);
    EXPECT_EQ(out.str().find("broken"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "field 'broken' failed: no manager"));
}

TEST_F(ScriptRunnerTest, PrefSetWritesEachTypeAndPrefsListsThemWithTheirTypes) {
    // For a string, the blanks before the value and before the comment are dropped and the two
    // inside are kept. The # in "no#7" stands inside a word and so starts no comment, unlike the
    // one after a blank. A string may be left empty, which the number types do not allow.
    ASSERT_EQ(Run("prefs\n"
                  "pref-set level int -12\n"
                  "pref-set volume float 0.1\n"
                  "pref-set name string  Ada  no#7 of 9   # the rest of the line, up to a comment\n"
                  "pref-set empty string\n"
                  "pref-set level float 2   # another type replaces the value\n"
                  "prefs\n"),
              0)
        << err.str();
    // The first prefs line finds nothing and prints an empty object. Names come out sorted, not in
    // the order written, and level appears once, with the type it was given last.
    EXPECT_EQ(Lines(out), (std::vector<std::string>{
                              "{}",
                              R"({"empty":{"type":"string","value":""},"level":{"type":"float","value":2.0},)"
                              R"("name":{"type":"string","value":"Ada  no#7 of 9"},"volume":{"type":"float","value":0.1}})",
                          }));
    EXPECT_EQ(store.GetString("name"), "Ada  no#7 of 9");
    // Compared exactly: the stored value must be the same float that 0.1f is, not one near it.
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
}

TEST_F(ScriptRunnerTest, LogPrintsTheLastLines) {
    Debug::Log("[Probe] one");
    Debug::LogWarning("[Probe] two");
    Debug::LogError("[Probe] three");
    // Two of the three messages are printed, oldest first. Zero is accepted and prints nothing.
    ASSERT_EQ(Run("log 2\nlog 0\n"), 0) << err.str();
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"[warning] [Probe] two", "[error] [Probe] three"}));
}

TEST_F(ScriptRunnerTest, SdkActionsGetTheirArgumentsAndTheirErrorsFailTheLine) {
    std::vector<std::string> got;
    SdkActions::Register("login", [&](const std::vector<std::string>& args) {
        got = args;
        // The returned string is the error: empty means success, and any other text becomes the
        // line's failure message.
        return args.empty() ? std::string("say ok or cancel") : std::string();
    });
    // Covers success, an error from the action and an unknown action. Two lines fail, yet the exit
    // code is 1.
    EXPECT_EQ(Run("sdk login ok now\nsdk login\nsdk exit\n"), 1);
    // The second login call had no arguments and replaced what the first one left. The unknown
    // action reaches no function.
    EXPECT_EQ(got, (std::vector<std::string>{}));
    EXPECT_EQ(Lines(err), (std::vector<std::string>{
                              "t.td:2: sdk login: say ok or cancel",
                              "t.td:3: sdk exit: unknown sdk action 'exit' (known: login)",
                          }));
}

TEST_F(ScriptRunnerTest, ScreenshotGoesToTheWriterAndItsErrorFailsTheLine) {
    std::vector<std::string> files;
    // The writer answers like an SDK action: an empty string is success. It replaces the state in
    // which each screenshot line fails.
    runner.SetScreenshotWriter([&](const std::filesystem::path& file) {
        files.push_back(file.string());
        return file.extension() == ".png" ? std::string() : std::string("only PNG files are written");
    });
    // The rest of the line is the file name, so the blank in "home screen.png" needs no quotes.
    EXPECT_EQ(Run("screenshot shots/home screen.png\nscreenshot home.bmp\n"), 1);
    EXPECT_EQ(files, (std::vector<std::string>{"shots/home screen.png", "home.bmp"}));
    EXPECT_EQ(Lines(err), (std::vector<std::string>{"t.td:2: screenshot home.bmp: only PNG files are written"}));
}

TEST_F(ScriptRunnerTest, QuitRunsTheQuitHooksAndEndsTheRun) {
    auto* rec = CreateGameObject("Probe")->AddComponent<QuitRecorder>();
    // The quit takes one more frame, so the count ends at 3. The lines after it are neither run
    // nor checked: "jump" would have failed.
    EXPECT_EQ(Run("frames 2\nquit\nframes 100\njump\n"), 0) << err.str();
    EXPECT_EQ(rec->quits, 1);
    EXPECT_TRUE(runner.ended());
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(err.str(), "");
}

TEST_F(ScriptRunnerTest, WhenTheGameQuitsOnItsOwnTheLinesLeftFail) {
    CreateGameObject("Exit")->AddComponent<QuitsOnFrame>()->frame = 5;
    EXPECT_EQ(Run("frames 10\n\n# done\ndump\nframes 1\n"), 1);
    // Asked for in frame 5, the quit is taken in the events phase of frame 6.
    EXPECT_EQ(Time::frameCount(), 6) << "frames stop at the quit";
    EXPECT_EQ(out.str(), "");
    // One message stands for the whole remainder, so the frames line after the dump adds none.
    EXPECT_EQ(Lines(err),
              (std::vector<std::string>{"t.td:4: the game has quit, so this line and the ones after it were not run"}));
}

TEST_F(ScriptRunnerTest, AQuitAfterTheGameQuitIsNoFailure) {
    CreateGameObject("Exit")->AddComponent<QuitsOnFrame>()->frame = 5;
    // The game stopped earlier than the script asked, but the script wanted to quit anyway and no
    // other line is left, so the run counts as good.
    EXPECT_EQ(Run("frames 10\nquit\n"), 0) << err.str();
}

TEST_F(ScriptRunnerTest, BrokenUtf8InASavedStringStillPrintsALine) {
    // The byte 0xff cannot occur in UTF-8, so a JSON writer that insists on valid text would
    // refuse the string.
    ASSERT_TRUE(store.SetString("name", "Ada\xff"));
    ASSERT_EQ(Run("prefs\n"), 0) << err.str();
    // The bad byte is printed as U+FFFD, which is the three bytes ef bf bd, and the text around it
    // is kept.
    EXPECT_EQ(out.str(), "{\"name\":{\"type\":\"string\",\"value\":\"Ada\xef\xbf\xbd\"}}\n");
}

TEST_F(ScriptRunnerTest, AnExceptionFromTheGameFailsTheLineAndTheRunGoesOn) {
    CreateGameObject("Turret")->AddComponent<ThrowsOnFrame>()->frame = 3;
    EXPECT_EQ(Run("frames 5\ndump\n"), 1);
    // The message names the command that was running, not the component that threw.
    EXPECT_EQ(Lines(err), (std::vector<std::string>{"t.td:1: frames raised an exception: broken turret"}));
    // The dump after the exception still prints its one line.
    EXPECT_EQ(Lines(out).size(), 1u);
}

// Writes "at" = the frame count on the given frames, as a game action would.
struct SavesOnFrames : Component {
    std::vector<int> frames;
    // Saves through PlayerPrefs and not through the runner, so the watch has to notice changes the
    // script did not make.
    void Update() override {
        for (int f : frames)
            if (Time::frameCount() == f) PlayerPrefs::SetInt("at", f);
    }
};

TEST_F(ScriptRunnerTest, PrefsWatchPrintsTheSettingsAfterEveryLineAndFrameThatChangedThem) {
    CreateGameObject("Saver")->AddComponent<SavesOnFrames>()->frames = {2, 3};
    ASSERT_EQ(Run("pref-set gold int 5\n"
                  "prefs watch\n"
                  "frames 4\n"
                  "pref-set gold int 5   # no change, no line\n"
                  "pref-set gold int 6\n"
                  "prefs watch off\n"
                  "pref-set gold int 7\n"),
              0)
        << err.str();
    EXPECT_EQ(Lines(out), (std::vector<std::string>{
                              R"({"frame":0,"line":2,"prefs":{"gold":{"type":"int","value":5}}})",
                              R"({"frame":2,"line":3,"prefs":{"at":{"type":"int","value":2},"gold":{"type":"int","value":5}}})",
                              R"({"frame":3,"line":3,"prefs":{"at":{"type":"int","value":3},"gold":{"type":"int","value":5}}})",
                              R"({"frame":4,"line":5,"prefs":{"at":{"type":"int","value":3},"gold":{"type":"int","value":6}}})",
                          }));
}

// A source that never ends a line is not a script: the run stops at the bound instead of growing
// one line without end.
TEST_F(ScriptRunnerTest, ALineLongerThanTheBoundEndsTheRun) {
    // One byte over the bound, which the message gives as 4096.
    const std::string longLine(LineReader::kMaxLineBytes + 1, 'x');
    EXPECT_EQ(Run("frames 1\n" + longLine + "\nframes 1\n"), 1);
    EXPECT_EQ(Lines(err), (std::vector<std::string>{
                              "t.td:2: the line is longer than 4096 bytes (is this a script?); the rest is not run"}));
    // The frame before the long line has run, the one after it has not: unlike a bad command, this
    // ends the run.
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(ScriptRunnerTest, ALineAtTheBoundIsStillALine) {
    // "frames 1" is 8 characters, so the blanks bring the line to exactly the bound.
    EXPECT_EQ(Run("frames 1" + std::string(LineReader::kMaxLineBytes - 8, ' ') + "\nframes 1"), 0) << err.str();
    EXPECT_EQ(Time::frameCount(), 2) << "the last line needs no line feed";
}

TEST(LineReader, AWokenReaderStopsWaitingForAPipeAndLeavesTheLinesItHasUnread) {
    // In each pair index 0 is the end to read from and index 1 the end to write to.
    int script[2], wake[2];
    ASSERT_EQ(pipe(script), 0);
    ASSERT_EQ(pipe(wake), 0);
    // Both lines are 9 bytes with their line feed. They are in the pipe before the first read, so
    // the second is available when the wake-up comes.
    ASSERT_EQ(write(script[1], "frames 1\nframes 2\n", 18), 18);
    LineReader reader(script[0], wake[0]);
    std::string line;
    ASSERT_EQ(reader.Next(line), LineReader::Result::Line);
    EXPECT_EQ(line, "frames 1");
    ASSERT_EQ(write(wake[1], "x", 1), 1);
    // Both a line and the wake-up are waiting here, and the wake-up must win.
    EXPECT_EQ(reader.Next(line), LineReader::Result::Woken) << "the quit comes before the lines still to run";
    for (int fd : {script[0], script[1], wake[0], wake[1]}) close(fd);
}

// Shortest means the fewest digits that read back as the same float, so a third is 0.33333334.
// Whole values keep ".0" and so stay floats in the JSON. NaN has no JSON form and becomes null,
// which as a field of the dump means it is left out.
TEST(DumpRegistry, FloatsPrintAsTheirShortestForm) {
    EXPECT_EQ(DumpRegistry::Float(0.1f).dump(), "0.1");
    EXPECT_EQ(DumpRegistry::Float(1.5f).dump(), "1.5");
    EXPECT_EQ(DumpRegistry::Float(1.f / 3.f).dump(), "0.33333334");
    EXPECT_EQ(DumpRegistry::Float(16777216.f).dump(), "16777216.0");
    EXPECT_TRUE(DumpRegistry::Float(std::numeric_limits<float>::quiet_NaN()).is_null());
}

}  // namespace
