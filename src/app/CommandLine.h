#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asks for. Options take their value as the next word or after "="
// (--frames 10, --frames=10); a next word that is an option itself is refused as a value
// (--data-dir --headless), so a value starting with "--" needs the "=" form.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool dev = false;
    std::optional<long> frames;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> script;      // a file, or "-" for standard input
    std::optional<std::string> screenshot;  // a PNG file
    std::optional<std::string> scene;
    bool adsOff = false;  // --ads off: the ad configuration's application id left at "TODO"

    // Parses argv[1..]; on a bad option `error` says what is wrong and the result is unusable.
    static CommandLine Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace app
