// The game's command line: the input is its words, separated by NUL bytes.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\0') {
            words.emplace_back(text, start, i - start);
            start = i + 1;
        }
    }
    std::string error;
    const app::CommandLine options = app::CommandLine::Parse(words, error);
    // A parse that succeeds gives values inside their bounds.
    if (error.empty() && options.frames && (*options.frames < 0 || *options.frames > 86400L * 60)) __builtin_trap();
    return 0;
}
