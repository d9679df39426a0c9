#pragma once

// A UTF-8 CSV reader after RFC 4180: fields separated by commas, records ended by CRLF or LF,
// a field in double quotes may hold commas, line ends and doubled quotes (""), a UTF-8 byte
// order mark at the start is skipped. A quote inside an unquoted field is taken literally; a
// lone CR (not followed by LF) is data. Cells are not trimmed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/SourceError.h"

namespace engine {

struct CsvRow {
    std::size_t line = 0;  // 1-based line of the file where the record starts
    std::vector<std::string> cells;

    bool IsBlank() const;  // every cell empty (an empty line)
    friend bool operator==(const CsvRow&, const CsvRow&) = default;
};

// A malformed file. what() reads "SOURCE:LINE: PROBLEM".
class CsvError : public SourceError {
public:
    using SourceError::SourceError;
};

// Every record of `text`, in order; a final line end does not start another record. A record
// with an unterminated quoted field, text after a closing quote, or bytes that are not valid
// UTF-8 is an error naming sourceName and the line. Without `skipped` the first one throws
// CsvError; with it, the record is left out, its error added to `skipped`, and reading goes on
// at the next line (after the line the quote opened on, or the line where the text after a
// closing quote is), so one broken row costs that row only.
std::vector<CsvRow> ParseCsv(std::string_view text, std::string_view sourceName,
                             std::vector<CsvError>* skipped = nullptr);

// Offset of the first byte that does not belong to a valid UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF are invalid), or npos when the text is valid.
std::size_t FindInvalidUtf8(std::string_view text);

}  // namespace engine
