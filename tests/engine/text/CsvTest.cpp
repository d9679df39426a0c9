/*
 * Feeds CSV texts to ParseCsv and compares cells, starting lines and reported problems. Without a
 * list for skipped records, the first broken record throws a CsvError; with a list, broken records
 * are collected there and parsing continues. The tables of cases drive the parameterized tests,
 * while line counting, skipping and the UTF-8 check have tests of their own. Lines count from 1 in
 * the source text, so line breaks inside quoted fields and skipped records advance the count too.
 */
#include "engine/text/Csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/CaseName.h"

namespace engine {
namespace {

using testing::CaseName;

using Cells = std::vector<std::vector<std::string>>;

// Drops the line numbers so that expected tables can be written as nested braces;
// RowsKnowTheLineTheyStartOn checks the numbers separately.
Cells CellsOf(const std::vector<CsvRow>& rows) {
    Cells cells;
    for (const CsvRow& row : rows) cells.push_back(row.cells);
    return cells;
}

struct QuotingCase {
    const char* name;
    std::string input;
    Cells expected;
};
// GoogleTest prints a parameter through this operator when a test fails; without it the message
// would show the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const QuotingCase& c) { return os << c.name; }

class CsvQuoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(CsvQuoting, ParsesToTheExpectedCells) {
    // No list for skipped records is passed, so an input that the parser considers broken throws
    // and fails the case instead of quietly losing a row.
    EXPECT_EQ(CellsOf(ParseCsv(GetParam().input, "test.csv")), GetParam().expected);
}

// Four quotes alone make one cell holding a single quote: the outer two delimit the field and the
// inner pair stands for one character. A line end closes a record but does not open another, so
// "a\n" would be one record, while the empty line in "a\n\nb\n" counts as one. The names contain
// spaces, which GoogleTest does not accept in test names, so they go through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvQuoting,
    ::testing::Values(
        QuotingCase{"plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        QuotingCase{"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        QuotingCase{"CRLF line ends", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        QuotingCase{"mixed line ends", "a\r\nb\nc", {{"a"}, {"b"}, {"c"}}},
        QuotingCase{"quoted comma", "k,\"x, y\"\n", {{"k", "x, y"}}},
        QuotingCase{"doubled quotes", "k,\"say \"\"hi\"\"\"\n", {{"k", "say \"hi\""}}},
        QuotingCase{"only a doubled quote", "\"\"\"\"", {{"\""}}},
        QuotingCase{"LF inside quotes", "k,\"one\ntwo\"\nk2,v\n", {{"k", "one\ntwo"}, {"k2", "v"}}},
        QuotingCase{"CRLF inside quotes is kept", "k,\"a\r\nb\"\r\n", {{"k", "a\r\nb"}}},
        QuotingCase{"empty quoted field", "k,\"\"\n", {{"k", ""}}},
        QuotingCase{"quoted field at the end of the file", "k,\"v\"", {{"k", "v"}}},
        QuotingCase{"quoted key", "\"k,1\",v\n", {{"k,1", "v"}}},
        QuotingCase{"empty fields", ",,\n", {{"", "", ""}}},
        QuotingCase{"trailing comma at the end of the file", "a,", {{"a", ""}}},
        QuotingCase{"trailing comma before a line end", "a,\nb", {{"a", ""}, {"b"}}},
        QuotingCase{"BOM is stripped", "\xEF\xBB\xBFKey,English\n", {{"Key", "English"}}},
        QuotingCase{"BOM only in front", "a,\xEF\xBB\xBF\n", {{"a", "\xEF\xBB\xBF"}}},
        QuotingCase{"quote inside an unquoted field is literal", "k,5\" screen\n", {{"k", "5\" screen"}}},
        QuotingCase{"lone CR is data", "k,a\rb\n", {{"k", "a\rb"}}},
        QuotingCase{"spaces are kept", " a , b \n", {{" a ", " b "}}},
        QuotingCase{"blank line is a record with one empty cell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        QuotingCase{"empty text has no records", "", {}},
        QuotingCase{"a BOM alone has no records", "\xEF\xBB\xBF", {}},
        QuotingCase{"Chinese text", "键,中文\n你好,\"世界，\"\"引号\"\"\"\n",
                    {{"键", "中文"}, {"你好", "世界，\"引号\""}}}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST(Csv, RowsKnowTheLineTheyStartOn) {
    const auto rows = ParseCsv("h1,h2\r\nk,\"one\r\ntwo\r\nthree\"\r\n\r\nlast,x", "t.csv");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].line, 1u);
    EXPECT_EQ(rows[1].line, 2u);
    EXPECT_EQ(rows[2].line, 5u);
    EXPECT_TRUE(rows[2].IsBlank());
    EXPECT_EQ(rows[3].line, 6u);
    EXPECT_FALSE(rows[3].IsBlank());
}

struct MalformedCase {
    const char* name;
    std::string input;
    // The line the error must name. For an unterminated quote it is where the quote opened; for
    // text after a closing quote it is where that text stands, even if the record began earlier.
    std::size_t line;
    const char* problem;
};
std::ostream& operator<<(std::ostream& os, const MalformedCase& c) { return os << c.name; }

class CsvMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(CsvMalformed, ThrowsNamingTheFileAndLine) {
    const MalformedCase& c = GetParam();
    // A try block instead of EXPECT_THROW, because the fields of the caught error are checked too.
    try {
        ParseCsv(c.input, "texts/bad.csv");
        FAIL() << "no error for " << c.name;
    } catch (const CsvError& e) {
        EXPECT_EQ(e.Source(), "texts/bad.csv");
        EXPECT_EQ(e.Line(), c.line);
        EXPECT_THAT(e.Problem(), ::testing::HasSubstr(c.problem));
        EXPECT_THAT(e.what(), ::testing::StartsWith("texts/bad.csv:" + std::to_string(c.line) + ": "));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvMalformed,
    ::testing::Values(
        MalformedCase{"unterminated quote names the line it opened on", "k,v\nk2,\"abc\nmore\n", 2,
                      "unterminated"},
        MalformedCase{"unterminated quote at the end", "k,v\r\nk2,v\r\nk3,\"", 3, "unterminated"},
        MalformedCase{"text after a closing quote", "k,v\nk2,\"abc\"x\n", 2, "after a closing quote"},
        MalformedCase{"text after a closing quote on a later line", "k,\"a\nb\"x\n", 2,
                      "after a closing quote"},
        MalformedCase{"invalid UTF-8", "k,v\nk2,\xC3\x28\n", 2, "UTF-8"},
        MalformedCase{"a GBK-encoded file", "Key,中文\nHELLO,\xC4\xE3\xBA\xC3\n", 2, "UTF-8"}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST(CsvSkipping, EachBrokenRecordIsListedWithItsLineAndReadingGoesOnAfterIt) {
    std::vector<CsvError> skipped;
    const auto rows = ParseCsv("k,v\n"
                               "a,\"x\"y\n"       // text after a closing quote
                               "b,\xC3\x28\n"     // invalid UTF-8
                               "c,3\n"
                               "d,\"open\n"       // never closed
                               "e,5\n",
                               "t.csv", &skipped);
    EXPECT_EQ(CellsOf(rows), (std::vector<std::vector<std::string>>{{"k", "v"}, {"c", "3"}, {"e", "5"}}));
    // ASSERT rather than EXPECT, so that a shorter list ends the test before the indexing below.
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].Line(), 2u);
    EXPECT_EQ(skipped[1].Line(), 3u);
    EXPECT_EQ(skipped[2].Line(), 5u);
    EXPECT_EQ(rows[2].line, 6u) << "lines are still counted from the file";
}

// The result is the byte offset where the bad sequence begins, not where decoding gave up: in
// "ok\xE4\xB8" the three-byte character lacks its last byte, and the answer is 2, the position of
// its lead byte. Text that is valid throughout gives npos.
TEST(Utf8, FindsTheFirstInvalidByte) {
    EXPECT_EQ(FindInvalidUtf8("plain ascii"), std::string_view::npos);
    EXPECT_EQ(FindInvalidUtf8("中文 ok \xF0\x9F\x98\x80"), std::string_view::npos);
    EXPECT_EQ(FindInvalidUtf8("ab\x80"), 2u);                // stray continuation byte
    EXPECT_EQ(FindInvalidUtf8("a\xC0\xAF"), 1u);             // overlong '/'
    EXPECT_EQ(FindInvalidUtf8("\xE0\x80\xAF"), 0u);          // overlong, three bytes
    EXPECT_EQ(FindInvalidUtf8("\xED\xA0\x80"), 0u);          // surrogate
    EXPECT_EQ(FindInvalidUtf8("\xF4\x90\x80\x80"), 0u);      // above U+10FFFF
    EXPECT_EQ(FindInvalidUtf8("ok\xE4\xB8"), 2u);            // truncated at the end
    EXPECT_EQ(FindInvalidUtf8("\xF4\x8F\xBF\xBF"), std::string_view::npos);  // U+10FFFF
}

}  // namespace
}  // namespace engine
