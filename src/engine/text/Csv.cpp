/*
 * Turns CSV text into rows in one forward pass. ParseCsv strips a leading byte order mark, then
 * calls ReadRecord until the position reaches the end of the text; the two share the position and
 * the line counter, which ReadRecord advances by reference. A broken record leaves ReadRecord as a
 * thrown RecordError that carries both the error and the place to resume, so ParseCsv can either
 * pass the error on or note it and continue.
 */
#include "engine/text/Csv.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

// An empty line parses as one empty cell and a line holding ",," as three, and both count as
// blank. A row without cells does too.
bool CsvRow::IsBlank() const {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
}

// The lead byte fixes the length of the sequence and the range of its second byte; later bytes
// must lie in 80 to BF. The result is the offset of the lead byte, not of the byte that broke the
// sequence: E2 82 41 gives 0, although 41 is the wrong one.
std::size_t FindInvalidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) { ++i; continue; }
        std::size_t length;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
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
            // Reached by a continuation byte with no lead before it, by C0 and C1, which could
            // only start overlong forms, and by F5 to FF.
            return i;
        }
        // A sequence cut off by the end of the text. This test has to come before the reads of the
        // following bytes.
        if (i + length > n) return i;
        if (s[i + 1] < lo || s[i + 1] > hi) return i;
        for (std::size_t k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
        i += length;
    }
    return std::string_view::npos;
}

namespace {

// A record that cannot be read, and where reading may go on.
struct RecordError {
    CsvError error;
    std::size_t resumeAt;
    std::size_t resumeLine;
};

// The position just after the line end at or after `p` (the end of the text when there is none).
std::size_t AfterLine(std::string_view text, std::size_t p) {
    const std::size_t end = text.find('\n', p);
    return end == std::string_view::npos ? text.size() : end + 1;
}

// Reads the record at `pos` (its first line is `line`), moving both past its line end.
CsvRow ReadRecord(std::string_view text, std::size_t& pos, std::size_t& line, const std::string& source) {
    const std::size_t n = text.size();
    const std::size_t start = pos;
    const std::size_t startLine = line;
    auto atLineEnd = [&](std::size_t p) {
        return text[p] == '\n' || (text[p] == '\r' && p + 1 < n && text[p + 1] == '\n');
    };
    CsvRow row;
    row.line = line;
    while (true) {
        std::string cell;
        // There is a byte to read here: the caller passes a position inside the text, and the
        // comma branch below leaves the loop when nothing follows the comma.
        if (text[pos] == '"') {
            ++pos;
            while (true) {
                if (pos >= n) {
                    throw RecordError{CsvError(source, startLine,
                                               "unterminated quoted field (the quote opened on this line is never "
                                               "closed)"),
                                      AfterLine(text, start), startLine + 1};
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
                if (c == '\n') ++line;
                cell += c;
                ++pos;
            }
            if (pos < n && text[pos] != ',' && !atLineEnd(pos)) {
                std::string problem =
                    "unexpected text after a closing quote (a quote inside a quoted field must be doubled: \"\")";
                if (line != startLine) problem += " in the row that starts on line " + std::to_string(startLine);
                throw RecordError{CsvError(source, line, std::move(problem)), AfterLine(text, pos), line + 1};
            }
        } else {
            const std::size_t cellStart = pos;
            while (pos < n && text[pos] != ',' && !atLineEnd(pos)) ++pos;
            cell.assign(text.substr(cellStart, pos - cellStart));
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
        // Neither a comma nor the end of the text, so this is a line end, and a CR here is known
        // to have its LF behind it.
        pos += text[pos] == '\r' ? 2 : 1;
        ++line;
        break;
    }
    // Checked once the record is split, so position and line already point at the next record and
    // serve as the resume point. Splitting first works because commas, quotes and line ends are
    // ASCII bytes, which never occur inside a valid multi-byte sequence.
    if (const std::size_t bad = FindInvalidUtf8(text.substr(start, pos - start)); bad != std::string_view::npos) {
        const std::string_view before = text.substr(start, bad);
        const std::size_t badLine = startLine + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        throw RecordError{CsvError(source, badLine,
                                   fmt::format("invalid UTF-8 byte 0x{:02X} (is the file saved as UTF-8?)",
                                               static_cast<unsigned char>(text[start + bad]))),
                          pos, line};
    }
    return row;
}

}  // namespace

std::vector<CsvRow> ParseCsv(std::string_view text, std::string_view sourceName, std::vector<CsvError>* skipped) {
    const std::string source(sourceName);
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    std::vector<CsvRow> rows;
    std::size_t pos = 0;
    std::size_t line = 1;
    while (pos < text.size()) {
        try {
            rows.push_back(ReadRecord(text, pos, line, source));
        } catch (RecordError& e) {
            if (!skipped) throw e.error;
            skipped->push_back(std::move(e.error));
            // ReadRecord may have stopped anywhere in the broken record, so both are set again.
            // The resume point lies beyond the record's start, which keeps the loop moving
            // forward.
            pos = e.resumeAt;
            line = e.resumeLine;
        }
    }
    return rows;
}

}  // namespace engine
