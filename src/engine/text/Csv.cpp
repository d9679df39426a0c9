/*
 * Turns CSV text into rows of string cells in one forward pass, after dropping a leading byte
 * order mark and checking the whole text as UTF-8. Bad encoding or quoting throws a CsvError with
 * the source name and a line number counted from 1, so a caller gets every row or none. The
 * encoding check runs first, so a bad byte is reported even when a quoting error comes earlier in
 * the text.
 */
#include "engine/text/Csv.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::size_t LineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

}  // namespace

// A row without cells counts as blank too, but a cell holding only spaces does not.
bool CsvRow::IsBlank() const {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
}

// Returns the offset of the lead byte of the first bad sequence, even when a later byte of it is
// at fault, or npos when there is none.
std::size_t FindInvalidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) { ++i; continue; }
        std::size_t length;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they are rejected below along
        // with stray continuation bytes.
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) lo = 0xA0;       // overlong
            else if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) lo = 0x90;       // overlong
            else if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
        } else {
            return i;
        }
        // Must come before the reads of the following bytes, which a sequence cut off at the end
        // does not have.
        if (i + length > n) return i;
        if (s[i + 1] < lo || s[i + 1] > hi) return i;
        for (std::size_t k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
        i += length;
    }
    return std::string_view::npos;
}

std::vector<CsvRow> ParseCsv(std::string_view text, std::string_view sourceName) {
    const std::string source(sourceName);
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    if (const std::size_t bad = FindInvalidUtf8(text); bad != std::string_view::npos) {
        throw CsvError(source, LineAt(text, bad),
                       fmt::format("invalid UTF-8 byte 0x{:02X} (is the file saved as UTF-8?)",
                                   static_cast<unsigned char>(text[bad])));
    }

    std::vector<CsvRow> rows;
    const std::size_t n = text.size();
    std::size_t pos = 0;
    std::size_t line = 1;
    // A '\r' without '\n' after it is ordinary cell data. The caller must ensure p < n.
    auto atLineEnd = [&](std::size_t p) {
        return text[p] == '\n' || (text[p] == '\r' && p + 1 < n && text[p + 1] == '\n');
    };

    while (pos < n) {
        CsvRow row;
        row.line = line;
        while (true) {
            std::string cell;
            // A quote is special only as the first character of a cell: a"b is kept as it stands.
            if (text[pos] == '"') {
                const std::size_t openLine = line;
                ++pos;
                while (true) {
                    if (pos >= n) {
                        throw CsvError(source, openLine,
                                       "unterminated quoted field (the quote opened on this line "
                                       "is never closed)");
                    }
                    const char c = text[pos];
                    if (c == '"') {
                        if (pos + 1 < n && text[pos + 1] == '"') {
                            cell += '"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    // Line breaks inside quotes stay in the cell, so a row's line can run ahead of
                    // its index.
                    if (c == '\n') ++line;
                    cell += c;
                    ++pos;
                }
                if (pos < n && text[pos] != ',' && !atLineEnd(pos)) {
                    throw CsvError(source, line,
                                   "unexpected text after a closing quote (a quote inside a quoted "
                                   "field must be doubled: \"\")");
                }
            } else {
                const std::size_t start = pos;
                while (pos < n && text[pos] != ',' && !atLineEnd(pos)) ++pos;
                cell.assign(text.substr(start, pos - start));
            }
            row.cells.push_back(std::move(cell));

            if (pos >= n) break;
            if (text[pos] == ',') {
                ++pos;
                if (pos >= n) {
                    row.cells.emplace_back();  // "a," at the very end: the last field is empty
                    break;
                }
                continue;
            }
            // A final line break adds no row: "a\n" gives one row, "a\n\n" a second one with a
            // single empty cell.
            pos += text[pos] == '\r' ? 2 : 1;
            ++line;
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace engine
