/*
 * Checks a text's placeholders against a small grammar before fmt sees them. FormatPatternArgs
 * runs CheckFormatPattern first, which scans the bytes once and passes what follows "N:" to
 * CheckOptions; only a pattern without a complaint reaches fmt::vformat. A failed check and an fmt
 * error end the same way, in a logged error and the raw pattern. Nothing is kept between calls.
 */
#include "engine/text/FormatPattern.h"

#include "engine/log/Debug.h"
#include "engine/log/Excerpt.h"

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlign(char c) { return c == '<' || c == '>' || c == '^'; }

// Bytes in the UTF-8 sequence that starts with `lead` (1 for anything unexpected).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// A whole number of at most kMaxFormatWidth at `options[k]`, advancing k; false when it is larger.
bool ReadBounded(std::string_view options, std::size_t& k) {
    // The limit is tested after each digit, so value stays below 650 and cannot overflow however
    // many digits follow. Without a digit at k the result is true and k stays put, which is how an
    // absent width passes.
    int value = 0;
    while (k < options.size() && IsDigit(options[k])) {
        value = value * 10 + (options[k++] - '0');
        if (value > kMaxFormatWidth) return false;
    }
    return true;
}

// What is wrong with the options after "N:", or nullopt.
std::optional<std::string> CheckOptions(std::string_view options) {
    std::size_t k = 0;
    const std::size_t fill = options.empty() ? 0 : SequenceLength(static_cast<unsigned char>(options[0]));
    // The fill is tried first because an align character may itself be the fill: in "<>4" byte 1
    // is an align, so k becomes 2. In ">4" byte 1 is a digit, so the next test takes byte 0 as the
    // align and k becomes 1.
    if (fill < options.size() && IsAlign(options[fill])) k = fill + 1;
    else if (!options.empty() && IsAlign(options[0])) k = 1;
    if (k < options.size() && (options[k] == '+' || options[k] == '-' || options[k] == ' ')) ++k;
    if (k < options.size() && options[k] == '#') ++k;
    if (k < options.size() && options[k] == '0') ++k;
    if (!ReadBounded(options, k)) return "a width above " + std::to_string(kMaxFormatWidth);
    if (k < options.size() && options[k] == '.') {
        ++k;
        // ReadBounded accepts zero digits, so the digit has to be demanded here.
        if (k >= options.size() || !IsDigit(options[k])) return std::string("a precision without a number");
        if (!ReadBounded(options, k)) return "a precision above " + std::to_string(kMaxFormatWidth);
    }
    if (k < options.size() && options[k] == 'L') ++k;
    if (k < options.size() && std::string_view("aAbBcdeEfFgGopsxX").find(options[k]) != std::string_view::npos) ++k;
    // Each step above passes over its part only in this order, so whatever is left is unknown or
    // out of place.
    if (k != options.size()) return "options it cannot take (\"" + Excerpt(options) + "\")";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckFormatPattern(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const std::string at = " at byte " + std::to_string(i);
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                ++i;
                continue;
            }
            return "a lone '}'" + at + " (write \"}}\" for a brace)";
        }
        if (c != '{') continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            ++i;
            continue;
        }
        // The first '}' ends the placeholder, so "{0:{1}}" gives the inside "0:{1", whose '{'
        // reveals the nesting.
        const std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) return "a '{'" + at + " that is never closed";
        const std::string_view inside = pattern.substr(i + 1, close - i - 1);
        if (inside.find('{') != std::string_view::npos)
            return "a placeholder inside a placeholder" + at + " (widths come from the text, not the arguments)";
        // Only one digit may stand before the ':' or the end, so "{10}" fails on its second
        // character.
        if (inside.empty() || !IsDigit(inside[0]) || (inside.size() > 1 && inside[1] != ':'))
            return "a placeholder" + at + " that is not {0} to {" + std::to_string(kMaxFormatIndex) + "}";
        if (inside.size() > 1) {
            if (auto problem = CheckOptions(inside.substr(2))) return "a placeholder" + at + " with " + *problem;
        }
        i = close;
    }
    return std::nullopt;
}

std::string FormatPatternArgs(std::string_view pattern,
                              const fmt::dynamic_format_arg_store<fmt::format_context>& args) {
    if (auto problem = CheckFormatPattern(pattern)) {
        Debug::LogError(fmt::format("[FormatPattern] cannot format \"{}\": {}; showing it unformatted", Excerpt(pattern),
                                    *problem));
        return std::string(pattern);
    }
    try {
        // The check knows nothing of the arguments: "{3}" with two arguments passes it and makes
        // fmt throw here.
        return fmt::vformat(pattern, args);
    } catch (const fmt::format_error& e) {
        Debug::LogError(fmt::format("[FormatPattern] cannot format \"{}\": {}; showing it unformatted",
                                    Excerpt(pattern), e.what()));
        return std::string(pattern);
    }
}

}  // namespace engine
