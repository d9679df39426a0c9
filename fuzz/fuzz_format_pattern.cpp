// Format patterns as the text table holds them: the check, then formatting with arguments of
// each kind the game passes (integers, floats, texts).
#include <string_view>

#include "FuzzInput.h"
#include "engine/text/FormatPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string pattern = fuzz::Text(data, size);
    (void)engine::CheckFormatPattern(pattern);
    (void)engine::FormatPattern(pattern, 3, 2147483647, -1.5f, 0.1, std::string_view("第3波"));
    (void)engine::FormatPattern(pattern);
    return 0;
}
