#pragma once
// What the script targets share: the input run line by line as `--script` runs it, with waits
// and frame counts kept short.
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "engine/automation/LineReader.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace fuzz {

// A wait longer than `maxSeconds`, or a frame count above 4, is run as one frame: the time a
// script may take is the player's to choose, and a fuzzer has no day to spend on one input. The
// parsing of the line is kept as it was written when the number is not one.
inline std::string Bounded(std::string_view line, double maxSeconds) {
    std::string_view rest = line;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    for (std::string_view command : {"wait", "frames"}) {
        if (!rest.starts_with(command) || rest.size() == command.size() || rest[command.size()] != ' ') continue;
        std::string_view number = rest.substr(command.size() + 1);
        while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
        double value = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        const double most = command == "wait" ? maxSeconds : 4;
        if (ec == std::errc() && (value > most || value < 0)) return std::string(command) + " 1";
        (void)end;
    }
    return std::string(line);
}

// Whether the line is the `quit` command, split into words as the script runner splits it.
inline bool IsQuit(std::string_view line) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    return line.starts_with("quit") && (line.size() == 4 || blank(line[4]));
}

// Runs the input's lines on `engine` through the same line reader as the game's --script, until
// the lines run have stepped `maxFrames` frames. With `quitEndsInput`, a `quit` line ends the
// input instead of the game (the next input plays on).
inline void RunScript(engine::Engine& engine, const std::uint8_t* data, std::size_t size, double maxWait,
                      int maxFrames = 1 << 30, bool quitEndsInput = false) {
    const int firstFrame = engine::Time::frameCount();
    std::istringstream in(Text(data, size));
    std::ostringstream out, err;
    engine::ScriptRunner runner(engine, out, err);
    runner.SetScriptName("fuzz.td");
    engine::LineReader lines(in);
    std::string line;
    for (int number = 1; !runner.ended() && engine::Time::frameCount() - firstFrame < maxFrames; ++number) {
        const engine::LineReader::Result result = lines.Next(line);
        if (result != engine::LineReader::Result::Line || (quitEndsInput && IsQuit(line))) break;
        runner.RunLine(Bounded(line, maxWait), number);
    }
}

}  // namespace fuzz
