/*
 * Exercises the table of translated texts from loading to lookup. The first column of a table
 * holds the keys and each further column one language; lookups return the text of the current
 * language, or the key itself when there is none. Faults are graded: a broken header or unreadable
 * file makes the load fail and leaves the previous table in place, a bad row is skipped with an
 * error, and missing texts bring warnings. The manager's state is static, so the fixture resets it
 * around each test, and the captured log shows which grade was applied.
 */
#include "engine/text/LocalizationManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "engine/CaseName.h"
#include "engine/io/TempDir.h"
#include "engine/log/Debug.h"
#include "engine/log/LogCapture.h"
#include "engine/text/FormatPattern.h"

namespace engine {
namespace {

using testing::CaseName;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The quoting of a spreadsheet export: texts with commas, quotes and line breaks are quoted.
const std::string kTable =
    "Key,English,ChineseSimplified\n"
    "HOME_BATTLE,Battle,战斗\n"
    "LB_WAVE,Wave {0},第{0}波\n"
    "REVIVAL_STATUS_MAX,\"Revives: {0}/{1}\",复活次数：{0}/{1}\n"
    "QUOTED,\"He said \"\"go\"\", then left\",\"他说“走”，然后离开了\"\n"
    "MULTILINE,\"Line one\nLine two\",\"第一行\n第二行\"\n"
    "\n"
    "ENGLISH_ONLY,Only English,\n";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        // Resets before the test as well as after it, so that the outcome does not depend on what
        // ran earlier in the same process.
        LocalizationManager::Reset();
    }
    void TearDown() override {
        LocalizationManager::Reset();
        Debug::SetStderrEnabled(true);
    }
    LogCapture log;
};

TEST_F(LocalizationTest, LoadsTheHeaderLanguagesAndStartsWithTheFirst) {
    LocalizationManager::LoadFromString(kTable, "Localization.csv");
    EXPECT_THAT(LocalizationManager::Languages(), ElementsAre("English", "ChineseSimplified"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    // Seven records follow the header, but the blank one is passed over without a key or a log
    // entry.
    EXPECT_EQ(LocalizationManager::KeyCount(), 6u);
    EXPECT_EQ(LocalizationManager::SourceName(), "Localization.csv");
    EXPECT_EQ(LocalizationManager::GetText("HOME_BATTLE"), "Battle");
    EXPECT_TRUE(LocalizationManager::HasKey("LB_WAVE"));
    EXPECT_FALSE(LocalizationManager::HasKey("NOPE"));
    // The empty Chinese cell of ENGLISH_ONLY is not reported while loading, because the row has as
    // many cells as the header; the lookup warns about it instead.
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(LocalizationTest, SwitchingLanguageSwitchesEveryText) {
    LocalizationManager::LoadFromString(kTable, "Localization.csv");
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("ChineseSimplified"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ChineseSimplified");
    EXPECT_EQ(LocalizationManager::GetText("HOME_BATTLE"), "战斗");
    EXPECT_EQ(LocalizationManager::GetText("QUOTED"), "他说“走”，然后离开了");
    EXPECT_EQ(LocalizationManager::GetText("MULTILINE"), "第一行\n第二行");
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("English"));
    EXPECT_EQ(LocalizationManager::GetText("HOME_BATTLE"), "Battle");
    // The doubled quotes of the table arrive as single ones, and the comma inside the quoted field
    // does not split it.
    EXPECT_EQ(LocalizationManager::GetText("QUOTED"), "He said \"go\", then left");
    EXPECT_EQ(LocalizationManager::GetText("MULTILINE"), "Line one\nLine two");
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(LocalizationTest, UnknownLanguageWarnsAndKeepsThePreviousOne) {
    LocalizationManager::LoadFromString(kTable, "Localization.csv");
    // Moves away from the first language, so that a fallback to the default would be noticed
    // below.
    LocalizationManager::SetCurrentLanguage("ChineseSimplified");
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ChineseSimplified");
    EXPECT_EQ(LocalizationManager::GetText("HOME_BATTLE"), "战斗");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Klingon"));
    // Comes after the count of warnings above, since this refusal is free to log one of its own.
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("chinesesimplified"));  // names are exact
}

TEST_F(LocalizationTest, MissingKeyGivesTheKeyAndWarnsOncePerKey) {
    LocalizationManager::LoadFromString(kTable, "Localization.csv");
    // Lookups may run again and again for the same text, so three misses of one key must leave a
    // single warning.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LocalizationManager::GetText("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"NO_SUCH_KEY\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[LocalizationManager] "));

    // A second key gets its own warning: the limit is kept for each key, not for the manager as a
    // whole.
    EXPECT_EQ(LocalizationManager::GetText("OTHER_KEY"), "OTHER_KEY");
    EXPECT_EQ(LocalizationManager::GetText("OTHER_KEY"), "OTHER_KEY");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(LocalizationTest, EmptyTextGivesTheKeyAndWarnsOnce) {
    LocalizationManager::LoadFromString(kTable, "Localization.csv");
    // The same key works in English without a warning; what matters is the cell of the current
    // language, not whether the row is complete.
    EXPECT_EQ(LocalizationManager::GetText("ENGLISH_ONLY"), "Only English");
    LocalizationManager::SetCurrentLanguage("ChineseSimplified");
    EXPECT_EQ(LocalizationManager::GetText("ENGLISH_ONLY"), "ENGLISH_ONLY");
    // The repeated lookup adds nothing to the log, so an empty text follows the same once-per-key
    // rule as a missing key.
    EXPECT_EQ(LocalizationManager::GetText("ENGLISH_ONLY"), "ENGLISH_ONLY");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"ENGLISH_ONLY\""));
}

TEST_F(LocalizationTest, AShortRowLoadsAndTheLoadSaysWhichTextsItLacks) {
    LocalizationManager::LoadFromString("Key,English,ChineseSimplified,Japanese\n"
                                        "HOME_BATTLE,Battle,战斗,戦闘\n"
                                        "SHORT_ROW,Short\n",
                                        "Localization.csv");
    // Counted before any lookup, so the one entry must come from the load itself. The row has 2 of
    // 4 cells, the key and the English text, which leaves the third and fourth columns to be named
    // as missing. This is a warning and the row stays, whereas a row with too many cells is an
    // error and is dropped.
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_THAT(log.Entries()[0].message,
                HasSubstr("Localization.csv:3: the row \"SHORT_ROW\" has 2 cells but the header has 4; the texts of "
                          "ChineseSimplified, Japanese are missing"));
    // The texts it has still show; the missing ones show the key.
    EXPECT_EQ(LocalizationManager::GetText("SHORT_ROW"), "Short");
    LocalizationManager::SetCurrentLanguage("Japanese");
    EXPECT_EQ(LocalizationManager::GetText("SHORT_ROW"), "SHORT_ROW");
}

TEST_F(LocalizationTest, LookupsBeforeAnyLoadGiveTheKey) {
    EXPECT_EQ(LocalizationManager::GetText("HOME_BATTLE"), "HOME_BATTLE");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "");
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("English"));
    // One warning comes from the lookup and one from the attempt to set a language; reading the
    // current language logs nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no table loaded"));
}

TEST_F(LocalizationTest, ReloadKeepsTheLanguageWhenTheNewTableHasIt) {
    LocalizationManager::LoadFromString(kTable, "a.csv");
    LocalizationManager::SetCurrentLanguage("ChineseSimplified");
    // The languages have swapped columns here, so the choice must be remembered by name: kept as a
    // position, the second language would now be English and the text "Fight". The heading of the
    // key column differs as well, which shows that its wording is not fixed.
    LocalizationManager::LoadFromString("ID,ChineseSimplified,English\nHOME_BATTLE,开战,Fight\n", "b.csv");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ChineseSimplified");
    EXPECT_EQ(LocalizationManager::GetText("HOME_BATTLE"), "开战");
    EXPECT_EQ(log.Count(), 0u);

    LocalizationManager::LoadFromString("ID,English\nHOME_BATTLE,Fight\n", "c.csv");
    // The remembered language is gone, so the load falls back to the first one in the new table
    // and says so in a warning instead of failing.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(LocalizationManager::GetText("HOME_BATTLE"), "Fight");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "c.csv has no language \"ChineseSimplified\""));
}

TEST_F(LocalizationTest, ChineseFileWithBomAndCrlfRoundTrips) {
    engine::testing::TempDir dir;
    const auto path = dir / "Localization.csv";
    {
        // Binary mode keeps the CRLF bytes as written on platforms that translate line ends. The
        // enclosing block closes the stream, so the whole content is in the file before Load reads
        // it.
        std::ofstream out(path, std::ios::binary);
        out << "\xEF\xBB\xBF"
            << "Key,ChineseSimplified,English\r\n"
            << "LB_WAVE,第{0}波,Wave {0}\r\n"
            << "QUIT_GAME,\"确定要退出游戏吗？\r\n（进度已保存）\",Quit?\r\n"
            << "中文键,键也可以是中文,Keys may be Chinese\r\n";
    }
    LocalizationManager::Load(path);
    // For a table read from disk the source name is the full path, the same text that its error
    // messages start with.
    EXPECT_EQ(LocalizationManager::SourceName(), path.string());
    // Chinese stands first in this header, so it is the current language without being chosen, and
    // the lookups below expect Chinese texts.
    EXPECT_THAT(LocalizationManager::Languages(), ElementsAre("ChineseSimplified", "English"));
    EXPECT_EQ(LocalizationManager::GetText("LB_WAVE"), "第{0}波");
    EXPECT_EQ(FormatPattern(LocalizationManager::GetText("LB_WAVE"), 12), "第12波");
    // The CRLF inside the quotes belongs to the text and survives, while those that end the rows
    // are removed.
    EXPECT_EQ(LocalizationManager::GetText("QUIT_GAME"), "确定要退出游戏吗？\r\n（进度已保存）");
    EXPECT_EQ(LocalizationManager::GetText("中文键"), "键也可以是中文");
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(LocalizationTest, TextsAreFormatPatterns) {
    LocalizationManager::LoadFromString(kTable, "Localization.csv");
    LocalizationManager::SetCurrentLanguage("ChineseSimplified");
    // The table's quoting and the pattern's braces do not interfere: the placeholders pass through
    // the load untouched and are filled afterwards.
    EXPECT_EQ(FormatPattern(LocalizationManager::GetText("REVIVAL_STATUS_MAX"), 2, 5), "复活次数：2/5");
}

struct MalformedTable {
    const char* name;
    std::string text;
    // For a bad header this is the line named by the thrown error; for a bad row it is the line in
    // the logged message.
    std::size_t line;
    const char* problem;
};
std::ostream& operator<<(std::ostream& os, const MalformedTable& c) { return os << c.name; }

class LocalizationMalformed : public LocalizationTest,
                              public ::testing::WithParamInterface<MalformedTable> {};

// A source that is no table at all.
TEST_P(LocalizationMalformed, ThrowsWithFileAndLineAndKeepsThePreviousTable) {
    LocalizationManager::LoadFromString(kTable, "good.csv");
    // Selects the second language so that a failed load which reset the choice would show up as
    // English in the checks below.
    LocalizationManager::SetCurrentLanguage("ChineseSimplified");
    const MalformedTable& c = GetParam();
    try {
        LocalizationManager::LoadFromString(c.text, "bad.csv");
        FAIL() << "no error for " << c.name;
    } catch (const LocalizationError& e) {
        EXPECT_EQ(e.Source(), "bad.csv");
        EXPECT_EQ(e.Line(), c.line);
        EXPECT_THAT(e.Problem(), HasSubstr(c.problem));
        EXPECT_THAT(e.what(), StartsWith("bad.csv:" + std::to_string(c.line) + ": "));
    }
    // From here on the old table must answer as if the load had not been tried: name, languages,
    // current language, texts and number of keys. A load that cleared the old data before it had
    // accepted the new header would fail here.
    EXPECT_EQ(LocalizationManager::SourceName(), "good.csv");
    EXPECT_THAT(LocalizationManager::Languages(), ElementsAre("English", "ChineseSimplified"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ChineseSimplified");
    EXPECT_EQ(LocalizationManager::GetText("HOME_BATTLE"), "战斗");
    EXPECT_EQ(LocalizationManager::KeyCount(), 6u);
}

// Blank rows are passed over further down a table, but a blank first line counts as a missing
// header. Columns are numbered from 1 with the key column included, so in "Key,English," the
// nameless one is column 3. Bad UTF-8 or an open quote in the header rejects the table, since
// without a header the rows cannot be assigned to languages; the same faults in a later row cost
// that row.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationMalformed,
    ::testing::Values(
        MalformedTable{"empty file", "", 1, "missing header"},
        MalformedTable{"blank first line", "\nKey,English\nA,a\n", 1, "missing header"},
        MalformedTable{"BOM only", "\xEF\xBB\xBF", 1, "missing header"},
        MalformedTable{"header without languages", "Key\nA\n", 1, "no language columns"},
        MalformedTable{"language without a name", "Key,English,\nA,a,b\n", 1, "column 3 has no name"},
        MalformedTable{"language named twice", "Key,English,English\n", 1, "appears twice"},
        MalformedTable{"a header that is not UTF-8", "Key,Engl\xB0sh\nA,a\n", 1, "UTF-8"},
        MalformedTable{"a header with an unterminated quote", "Key,\"English\nA,a\n", 1, "unterminated"}),
    [](const auto& info) { return CaseName(info.param.name); });

class LocalizationBadRow : public LocalizationTest, public ::testing::WithParamInterface<MalformedTable> {};

// One bad row costs that row: it is logged with its file and line, and the rows around it load.
TEST_P(LocalizationBadRow, IsSkippedWithItsLineAndTheOthersLoad) {
    const MalformedTable& c = GetParam();
    LocalizationManager::LoadFromString("Key,English\nBEFORE,before\n" + c.text + "AFTER,after\n", "texts.csv");
    // Exactly one error, also for the cases that spread over two lines: a broken row must not set
    // off further errors in the rows behind it.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "texts.csv:" + std::to_string(c.line) + ": ")) << log.Entries().front().message;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.problem));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the row is skipped"));
    // In the duplicate case this shows that the first definition wins: the later row with "again"
    // is the one dropped.
    EXPECT_EQ(LocalizationManager::GetText("BEFORE"), "before");
    EXPECT_EQ(LocalizationManager::GetText("AFTER"), "after");
    EXPECT_FALSE(LocalizationManager::HasKey("BAD"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationBadRow,
    ::testing::Values(
        MalformedTable{"a stray comma", "BAD,b, c\n", 3, "3 cells but the header has 2"},
        MalformedTable{"a duplicate key", "BEFORE,again\n", 3, "duplicate key \"BEFORE\" (first defined on line 2)"},
        MalformedTable{"an unterminated quote", "BAD,\"open\n", 3, "unterminated"},
        MalformedTable{"an unterminated quote that a later row's quote closes", "BAD,\"open\nX,\"x\"\n", 4,
                       "closing quote (a quote inside a quoted field must be doubled: \"\") in the row that starts on "
                       "line 3"},
        MalformedTable{"text after a closing quote", "BAD,\"a\"b\n", 3, "closing quote"},
        MalformedTable{"texts without a key", ",orphan\n", 3, "no key"},
        MalformedTable{"not UTF-8", "BAD,\xB0\xA1\n", 3, "UTF-8"},
        MalformedTable{"not UTF-8 in a text of several lines", "BAD,\"one\ntw\xB0\"\n", 4, "UTF-8"},
        MalformedTable{"a width that would fill the memory", "BAD,{0:>2147483647}\n", 3,
                       "its English text is not a pattern the game can use: a placeholder at byte 0 with a width "
                       "above 64"}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(LocalizationTest, MissingFileThrowsNamingItAndTryLoadLogsInstead) {
    LocalizationManager::LoadFromString(kTable, "good.csv");
    engine::testing::TempDir dir;
    const auto path = dir / "missing.csv";
    try {
        LocalizationManager::Load(path);
        FAIL() << "no error";
    } catch (const LocalizationError& e) {
        EXPECT_EQ(e.Source(), path.string());
        EXPECT_EQ(e.Line(), 0u);
        EXPECT_THAT(e.what(), StartsWith(path.string() + ": "));
        EXPECT_THAT(e.Problem(), HasSubstr("No such file"));
    }
    EXPECT_FALSE(LocalizationManager::TryLoad(path));
    // One error after both attempts: Load only throws and leaves the reporting to its caller,
    // while TryLoad turns the failure into a log entry and a false result.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.csv"));
    EXPECT_EQ(LocalizationManager::SourceName(), "good.csv");
    EXPECT_EQ(LocalizationManager::GetText("HOME_BATTLE"), "Battle");
}

TEST_F(LocalizationTest, TryLoadReportsTheLineOfAMalformedFile) {
    engine::testing::TempDir dir;
    const auto path = dir / "Localization.csv";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before TryLoad opens it.
    std::ofstream(path, std::ios::binary) << "Key,English\nA,a\nA,b\n";
    EXPECT_TRUE(LocalizationManager::TryLoad(path)) << "a bad row does not cost the table";
    EXPECT_TRUE(log.Contains(LogLevel::Error, path.string() + ":3: duplicate key"));
    // Opening the file again for writing truncates it, so nothing of the first table remains. This
    // time the fault is in the header, and the load as a whole fails.
    std::ofstream(path, std::ios::binary) << "Key,English,English\nA,a\n";
    EXPECT_FALSE(LocalizationManager::TryLoad(path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, path.string() + ":1: language \"English\" appears twice"));
}

TEST_F(LocalizationTest, WarningsStartAfreshAfterAReload) {
    LocalizationManager::LoadFromString(kTable, "a.csv");
    LocalizationManager::GetText("NEW_KEY");
    LocalizationManager::LoadFromString(kTable, "a.csv");
    LocalizationManager::GetText("NEW_KEY");
    // One warning for each load, although the table is the same both times: loading clears the
    // record of keys already warned about, so a key that is still missing is reported again.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(LocalizationTest, ResetForgetsTheTable) {
    LocalizationManager::LoadFromString(kTable, "a.csv");
    LocalizationManager::Reset();
    // After a reset the manager reports the same empty state as before any load: no keys, no
    // languages and empty names.
    EXPECT_EQ(LocalizationManager::KeyCount(), 0u);
    EXPECT_TRUE(LocalizationManager::Languages().empty());
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "");
    EXPECT_EQ(LocalizationManager::SourceName(), "");
}

}  // namespace
}  // namespace engine
