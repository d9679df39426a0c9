#pragma once
// The lab's CSV rows: plain fields without quotes (the lab writes no comma into a field: plan
// and variant names are refused with one, enemy names have theirs replaced), read back with the
// C locale's number forms whatever the process's locale is.
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace lab::csv {

inline std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

template <class T>
bool Parse(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The column names of a header line.
inline std::vector<std::string> Columns(std::string_view header) {
    std::vector<std::string> out;
    for (std::string_view f : Split(header)) out.emplace_back(f);
    return out;
}

}  // namespace lab::csv
