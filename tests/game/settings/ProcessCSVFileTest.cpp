/*
 * Feeds small sheets to the localization converter and compares its output text byte for byte. The
 * input has 12 columns; the output puts them in another order and adds a row number after the ID.
 * LoadData() parses and reports problems, and OutputText() and SaveFile() work on the rows it has
 * stored, so it has to run first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/TempDir.h"
#include "engine/log/LogCapture.h"
#include "game/settings/ProcessCSVFile.h"

namespace game {
namespace {

using engine::LogLevel;

constexpr const char* kInputHeader =
    "ID,English,Vietnamese,Spanish,Portuguese,French,German,Korean,Japanese,ChineseTraditional,Norwegian,Dutch\n";
constexpr const char* kOutputHeader =
    "ID,EnumID,Dutch,English,French,German,Japanese,Korean,Norwegian,Portuguese,Spanish,Vietnamese,ChineseTraditional\n";

std::string Convert(const std::string& body) {
    ProcessCSVFile converter;
    converter.file = {"sheet.csv", std::string(kInputHeader) + body};
    converter.LoadData();
    return converter.OutputText();
}

TEST(LocalizationConverter, ColumnsAreReorderedAndEachRowNumbered) {
    // Every value is named after its column, so a swapped pair shows in the output; the number
    // after the ID starts at 0.
    EXPECT_EQ(Convert("k,en,vi,es,pt,fr,de,ko,ja,zh,no,nl\n"
                      "k2,en2,vi2,es2,pt2,fr2,de2,ko2,ja2,zh2,no2,nl2\n"),
              std::string(kOutputHeader) +
                  "k,0,nl,en,fr,de,ja,ko,no,pt,es,vi,zh\n"
                  "k2,1,nl2,en2,fr2,de2,ja2,ko2,no2,pt2,es2,vi2,zh2\n");
}

TEST(LocalizationConverter, QuotedTextsKeepTheirCommasQuotesAndLineBreaks) {
    struct Case {
        const char* why;
        const char* inputEnglish;   // as it stands in the sheet
        const char* english;        // the text
        const char* outputEnglish;  // as it is written
    };
    // A text is quoted on output only when it holds a comma, a quote or a line break, and quotes
    // inside are doubled: 5" screen becomes "5"" screen". Quotes around a plain word are dropped.
    const Case cases[] = {
        {"a comma", R"("Hello, commander")", "Hello, commander", R"("Hello, commander")"},
        {"a doubled quote", R"("Tap ""Start""")", R"(Tap "Start")", R"("Tap ""Start""")"},
        {"a line break", "\"Line one\nline two\"", "Line one\nline two", "\"Line one\nline two\""},
        {"quotes around a plain text are not needed", R"("Battle")", "Battle", "Battle"},
        {"a quote inside an unquoted text is a character", R"(5" screen)", R"(5" screen)", R"("5"" screen")"},
    };
    for (const Case& c : cases) {
        ProcessCSVFile converter;
        // The text under test stands in the second of the 12 columns, so a wrongly split comma
        // would shift every column after it.
        converter.file = {"sheet.csv", std::string(kInputHeader) + "KEY," + c.inputEnglish +
                                           ",vi,es,pt,fr,de,ko,ja,zh,no,nl\n"};
        converter.LoadData();
        ASSERT_EQ(converter.itemLangList.size(), 1u) << c.why;
        EXPECT_EQ(converter.itemLangList[0].English, c.english) << c.why;
        EXPECT_EQ(converter.itemLangList[0].Dutch, "nl") << c.why << ": the later columns stay in place";
        EXPECT_EQ(converter.OutputText(),
                  std::string(kOutputHeader) + "KEY,0,nl," + c.outputEnglish + ",fr,de,ja,ko,no,pt,es,vi,zh\n")
            << c.why;
    }
}

TEST(LocalizationConverter, ACarriageReturnStaysInTheLastFieldAsThePlainSplitLeavesIt) {
    // The carriage return belongs to Dutch, the last input column, and moves with it to the third
    // place of the output row, in the middle of the line.
    EXPECT_EQ(Convert("k,en,vi,es,pt,fr,de,ko,ja,zh,no,nl\r\n"),
              std::string(kOutputHeader) + "k,0,nl\r,en,fr,de,ja,ko,no,pt,es,vi,zh\n");
}

TEST(LocalizationConverter, ShortLinesAreSkippedWithAWarningAndKeepTheRowNumbers) {
    engine::LogCapture log;
    // The rows have the numbers 0 to 3, and the two skipped ones use up 1 and 2, so k3 keeps 3. An
    // empty line counts as one empty field, which is why it warns as well.
    const std::string out = Convert("k,en,vi,es,pt,fr,de,ko,ja,zh,no,nl\n"
                                    "short,en\n"
                                    "\n"
                                    "k3,en,vi,es,pt,fr,de,ko,ja,zh,no,nl\n");
    EXPECT_EQ(out, std::string(kOutputHeader) +
                       "k,0,nl,en,fr,de,ja,ko,no,pt,es,vi,zh\n"
                       "k3,3,nl,en,fr,de,ja,ko,no,pt,es,vi,zh\n");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sheet.csv:3: 2 field(s), 12 needed"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sheet.csv:4: 1 field(s)"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "the empty line after the final line feed is not a line";
}

TEST(LocalizationConverter, BrokenQuotingNamesTheLineAndConvertsNothing) {
    struct Case {
        const char* body;
        const char* message;
    };
    // Fields are counted from 1, so the broken text behind the ID is field 2. The first case has a
    // sound row before the broken one, which must not be kept either.
    const Case cases[] = {
        {"k,en,vi,es,pt,fr,de,ko,ja,zh,no,nl\nk2,\"never closed,vi\n", "sheet.csv:3: a quoted field of field 2 is never closed"},
        {"k,\"Hello\" there,vi,es,pt,fr,de,ko,ja,zh,no,nl\n", "sheet.csv:2: text after the closing quote of field 2"},
    };
    for (const Case& c : cases) {
        ProcessCSVFile converter;
        converter.file = {"sheet.csv", std::string(kInputHeader) + c.body};
        try {
            converter.LoadData();
            // Reached only when LoadData() returns normally; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error for: " << c.body;
        } catch (const LocalizationConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(converter.itemLangList.empty());
    }
}

TEST(LocalizationConverter, SaveFileWritesLocalizationCsvIntoTheFolderItIsGiven) {
    engine::testing::TempDir dir;
    ProcessCSVFile converter;
    converter.file = {"sheet.csv", std::string(kInputHeader) + "k,en,vi,es,pt,fr,de,ko,ja,zh,no,nl\n"};
    // Neither folder exists yet, so SaveFile() has to create both levels.
    converter.outputFolder = dir / "out" / "nested";
    converter.LoadData();
    ASSERT_TRUE(converter.SaveFile());
    std::stringstream written;
    // Read in binary mode, so that no translation of line ends hides a difference.
    written << std::ifstream(dir / "out" / "nested" / "Localization.csv", std::ios::binary).rdbuf();
    EXPECT_EQ(written.str(), converter.OutputText());
}

}  // namespace
}  // namespace game
