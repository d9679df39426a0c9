#include "game/settings/ProcessCSVFile.h"

#include <algorithm>
#include <system_error>

#include "engine/io/File.h"
#include "engine/log/Debug.h"
#include "engine/text/Csv.h"

namespace game {

namespace {

struct Record {
    std::size_t line = 1;  // where it starts, from 1 (the header is line 1 of the file)
    std::vector<std::string> fields;
};

// Splits at line feeds and commas outside quotes. A field that starts with a quote runs to the
// next lone quote ("" is a quote inside it); one that does not is taken as it stands, quotes and
// all, as the plain split would take it.
std::vector<Record> SplitRecords(const std::string& text, const std::string& source) {
    std::vector<Record> records;
    Record current;
    std::string field;
    std::size_t line = 1;
    std::size_t i = 0;
    auto endField = [&] { current.fields.push_back(std::move(field)); field.clear(); };
    auto endRecord = [&] {
        endField();
        records.push_back(std::move(current));
        current = Record{};
        current.line = line;
    };
    bool fieldStart = true;
    while (i < text.size()) {
        const char c = text[i];
        if (fieldStart && c == '"') {
            const std::size_t openedAt = line;
            ++i;
            for (;;) {
                if (i >= text.size())
                    throw LocalizationConvertError(source, openedAt, "a quoted field of field " +
                                                                         std::to_string(current.fields.size() + 1) +
                                                                         " is never closed");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n') ++line;
                field += text[i++];
            }
            // After the closing quote: the next field, the line's end (a CR before the line feed
            // stays with the field, as on a line without quotes), or the end of the text.
            if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') field += text[i++];
            if (i < text.size() && text[i] != ',' && text[i] != '\n')
                throw LocalizationConvertError(source, line, "text after the closing quote of field " +
                                                                 std::to_string(current.fields.size() + 1));
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        if (c == ',') {
            endField();
            fieldStart = true;
        } else if (c == '\n') {
            ++line;
            endRecord();
            fieldStart = true;
        } else {
            field += c;
        }
        ++i;
    }
    // A final line feed does not start a record of its own.
    if (!field.empty() || !current.fields.empty() || (!text.empty() && text.back() != '\n')) endRecord();
    return records;
}

// A field is quoted only when it must be; everything else is written as it is.
void AppendField(std::string& out, const std::string& value) {
    if (value.find_first_of(",\"\n") == std::string::npos) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

void ProcessCSVFile::LoadData() {
    // Refused before anything is split: a file of nothing, or not in UTF-8, is not the export.
    if (file.text.find_first_not_of(" \t\r\n") == std::string::npos)
        throw LocalizationConvertError(file.name, 0, "the file is empty: there is nothing to convert");
    if (const std::size_t bad = engine::FindInvalidUtf8(file.text); bad != std::string::npos) {
        const auto line = 1 + static_cast<std::size_t>(std::count(file.text.begin(), file.text.begin() + bad, '\n'));
        throw LocalizationConvertError(file.name, line, "invalid UTF-8 (is the sheet exported as UTF-8?)");
    }
    const std::vector<Record> records = SplitRecords(file.text, file.name);
    std::vector<LanguageItem> items = itemLangList;
    for (std::size_t n = 1; n < records.size(); ++n) {
        const std::vector<std::string>& f = records[n].fields;
        if (f.size() < kInputFields) {
            engine::Debug::LogWarning("{}:{}: {} field(s), {} needed; the line is skipped", file.name, records[n].line,
                                      f.size(), kInputFields);
            continue;
        }
        LanguageItem item;
        item.ID = f[0];
        item.EnumID = std::to_string(n - 1);
        item.English = f[1];
        item.Vietnamese = f[2];
        item.Spanish = f[3];
        item.Portuguese = f[4];
        item.French = f[5];
        item.German = f[6];
        item.Korean = f[7];
        item.Japanese = f[8];
        item.ChineseTraditional = f[9];
        item.Norwegian = f[10];
        item.Dutch = f[11];
        items.push_back(std::move(item));
    }
    itemLangList = std::move(items);
}

std::string ProcessCSVFile::OutputText() const {
    std::string out = kOutputHeader;
    out += '\n';
    for (const LanguageItem& item : itemLangList) {
        const std::string* fields[] = {&item.ID,        &item.EnumID,  &item.Dutch,      &item.English,   &item.French,
                                       &item.German,    &item.Japanese, &item.Korean,    &item.Norwegian, &item.Portuguese,
                                       &item.Spanish,   &item.Vietnamese, &item.ChineseTraditional};
        bool first = true;
        for (const std::string* value : fields) {
            if (!first) out += ',';
            first = false;
            AppendField(out, *value);
        }
        out += '\n';
    }
    return out;
}

engine::IoStatus ProcessCSVFile::SaveFile() const {
    std::error_code ec;
    std::filesystem::create_directories(outputFolder, ec);
    if (ec) return engine::IoStatus::Failure(outputFolder.string() + ": cannot create the folder: " + ec.message());
    return engine::File::WriteAllText(outputFolder / kOutputFileName, OutputText());
}

}  // namespace game
