#pragma once

// Format patterns from the localisation table: positional placeholders "{0}", "{1}", ... filled
// through fmt ("{{" and "}}" are literal braces, "{0:>4}" takes fmt's alignment, width and
// precision options). Numbers take fmt's default form: integers in plain decimal, floats in the
// shortest round-trip form.
//
// The pattern is data, so it is checked at run time: a malformed pattern (an unclosed brace, a
// placeholder without an argument, options that do not fit the argument) does not throw; it
// logs an error and gives the pattern back unchanged.

#include <string>
#include <string_view>

#include <fmt/args.h>
#include <fmt/format.h>

namespace engine {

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
