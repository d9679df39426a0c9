#pragma once

// Format patterns from the localisation table: positional placeholders "{0}", "{1}", ... filled
// through fmt ("{{" and "}}" are literal braces, "{0:>4}" takes fmt's alignment, width and
// precision options). Numbers take fmt's default form: integers in plain decimal, floats in the
// shortest round-trip form.
//
// The pattern is data, so it is checked before it is used: only the placeholders the game's
// texts need are allowed (CheckFormatPattern), since a width taken from a text would decide how
// much memory one label takes ("{0:>2147483647}"). A pattern outside them, or one that does not
// fit its arguments (a placeholder without an argument, options that do not fit the argument),
// does not throw; it logs an error and gives the pattern back unchanged.

#include <optional>
#include <string>
#include <string_view>

#include <fmt/args.h>
#include <fmt/format.h>

namespace engine {

// The largest placeholder index, and the largest width or precision a placeholder may ask for.
inline constexpr int kMaxFormatIndex = 9;
inline constexpr int kMaxFormatWidth = 64;

// Whether `pattern` holds only text, "{{", "}}" and placeholders "{N}" or "{N:OPTIONS}" with N from
// 0 to kMaxFormatIndex and OPTIONS of fmt's form [[fill]align][sign][#][0][width][.precision][L][type]
// with width and precision at most kMaxFormatWidth. Nullopt when it does; else what is wrong,
// naming the byte offset.
std::optional<std::string> CheckFormatPattern(std::string_view pattern);

// The non-template part: formats with arguments collected at run time.
std::string FormatPatternArgs(std::string_view pattern,
                              const fmt::dynamic_format_arg_store<fmt::format_context>& args);

template <class... Args>
std::string FormatPattern(std::string_view pattern, const Args&... args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    store.reserve(sizeof...(Args), 0);
    (store.push_back(args), ...);
    return FormatPatternArgs(pattern, store);
}

}  // namespace engine
