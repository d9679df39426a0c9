#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The most of an outside value a message quotes: a key, a field, a cell or an argument can be
// any length, and a message that repeats a megabyte of it helps nobody.
inline constexpr std::size_t kMaxQuotedBytes = 200;

// `value` as a message quotes it: whole when it is short enough, else its first `max` bytes (cut
// before a UTF-8 sequence, so the message stays valid text) followed by "... (N bytes)".
std::string Excerpt(std::string_view value, std::size_t max = kMaxQuotedBytes);

}  // namespace engine
