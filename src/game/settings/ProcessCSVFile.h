#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/IoResult.h"
#include "engine/text/SourceError.h"

namespace game {

// One row of the converted table.
struct LanguageItem {
    std::string ID;
    std::string EnumID;
    std::string Dutch;
    std::string English;
    std::string French;
    std::string German;
    std::string Japanese;
    std::string Korean;
    std::string Norwegian;
    std::string Portuguese;
    std::string Spanish;
    std::string Vietnamese;
    std::string ChineseTraditional;
};

// A spreadsheet export that cannot be converted. what() reads "SOURCE:LINE: PROBLEM".
class LocalizationConvertError : public engine::SourceError {
public:
    using engine::SourceError::SourceError;
};

// Turns a localisation spreadsheet, exported as comma-separated text with the columns ID,
// English, Vietnamese, Spanish, Portuguese, French, German, Korean, Japanese,
// ChineseTraditional, Norwegian, Dutch, into "Localization.csv" in the column layout of the
// localisation table's import (see kOutputHeader).
//
// Fields may be quoted, so a text can hold commas, quotes ("") and line breaks; such a field is
// written quoted again. Everything else goes through byte for byte: a line that needs no quotes
// comes out exactly as the plain split at commas gives it, a carriage return before a line feed
// included (it stays at the end of the line's last field).
class ProcessCSVFile {
public:
    struct TextResource {
        std::string name;  // for messages: the file it was read from
        std::string text;
    };

    static constexpr const char* kOutputFileName = "Localization.csv";
    static constexpr const char* kOutputHeader =
        "ID,EnumID,Dutch,English,French,German,Japanese,Korean,Norwegian,Portuguese,Spanish,Vietnamese,"
        "ChineseTraditional";
    static constexpr std::size_t kInputFields = 12;

    TextResource file;
    std::vector<LanguageItem> itemLangList;
    // Where SaveFile writes; created when missing.
    std::filesystem::path outputFolder;

    // Reads `file` into itemLangList. Line 0 is the header. A line with fewer than 12 fields is
    // skipped with a warning (an empty last line after the final line feed silently). Throws
    // LocalizationConvertError for an empty file, bytes that are not UTF-8, a quoted field that
    // never closes or text after a closing quote; itemLangList is then left as it was.
    void LoadData();
    // Writes outputFolder/Localization.csv: the header, then one line per item.
    engine::IoStatus SaveFile() const;

    // The file SaveFile writes as text.
    std::string OutputText() const;
};

}  // namespace game
