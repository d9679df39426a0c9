#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// The localisation table's languages the game uses.
enum class SupportedLanguages : std::int32_t {
    English = 10,
    ChineseSimplified = 42,
};

// The language's column name in the localisation table.
constexpr std::string_view LanguageName(SupportedLanguages language) {
    switch (language) {
        case SupportedLanguages::English: return "English";
        case SupportedLanguages::ChineseSimplified: return "ChineseSimplified";
    }
    return "English";
}

}  // namespace game
