/*
 * Shortens a long value for a message, without splitting a UTF-8 character, and appends its full
 * byte length.
 */
#include "engine/log/Excerpt.h"

namespace engine {

std::string Excerpt(std::string_view value, std::size_t max) {
    if (value.size() <= max) return std::string(value);
    // With max 2, "aé" (3 bytes) has a continuation byte at index 2, so cut drops to 1.
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes)";
}

}  // namespace engine
