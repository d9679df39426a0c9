#pragma once

// The localisation table: texts by key, one column per language, and a current language.
//
// The source is a UTF-8 CSV file (see Csv.h). Its first row is the header: the first column is
// the key column (any name), every further column is a language named as the header names it
// ("English", "ChineseSimplified", ...). Each further row is a key and its texts; blank lines
// are skipped and a row with fewer cells than the header has empty texts for the rest (the load
// logs a warning naming its line, key and missing languages). A row that cannot be used (a
// duplicate key, more cells than the header, no key, an unterminated quote, text after a
// closing quote, invalid UTF-8, a text that is not a format pattern the game can use: see
// CheckFormatPattern) is left out with an error naming FILE:LINE, and the other rows load.
//
// A missing key, or an empty text in the current language, reads as the key itself and logs one
// warning per key and language. After a load the current language is kept when the new table has
// it, else it becomes the first language column.
//
// Static facade, frame-thread only.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/SourceError.h"

namespace engine {

// A table that could not be loaded. what() reads "SOURCE:LINE: PROBLEM", or "SOURCE: PROBLEM"
// with Line() 0 when the file could not be read at all.
class LocalizationError : public SourceError {
public:
    using SourceError::SourceError;
};

class LocalizationManager {
public:
    // Replace the table. When the source cannot be read as a table at all (unreadable file, a
    // missing or broken header, a language column without a name or named twice) they throw
    // LocalizationError and the previous table stays as it was.
    static void Load(const std::filesystem::path& path);
    static void LoadFromString(std::string_view text, std::string_view sourceName);
    // As Load, but a failure is logged as an error instead of thrown; returns whether it loaded.
    static bool TryLoad(const std::filesystem::path& path);

    // The current language's text for `key`; the key itself when there is none.
    static std::string GetText(std::string_view key);
    static bool HasKey(std::string_view key);

    // Switches to the language column of that name. An unknown name logs a warning, keeps the
    // current language and returns false.
    static bool SetCurrentLanguage(std::string_view language);
    // Empty until a table is loaded.
    static const std::string& CurrentLanguage();
    // The language columns in header order.
    static const std::vector<std::string>& Languages();
    static std::size_t KeyCount();
    // The file name given to the last successful load (empty before).
    static const std::string& SourceName();

    // Back to the start-up state: no table, no language, no warnings remembered. For tests.
    static void Reset();
};

}  // namespace engine
