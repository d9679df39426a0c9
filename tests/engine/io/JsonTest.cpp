/*
 * Checks the JSON layer from raw text up to typed fields, mostly by comparing the error messages a
 * person editing a config file would read. Parse and ParseFile turn text into a document or raise
 * a JsonError that names the source and, for syntax errors, the line and column. JsonContext
 * builds the "file: row: field" prefix that JsonReader puts before its complaints about single
 * values. Two helpers turn a raised JsonError into its text, so that most error cases fit into
 * tables of input and expected message.
 */
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"

#include "engine/io/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using json = nlohmann::json;

// Returns a fixed sentence when nothing is raised, so a text that parses by mistake fails the
// caller's match with a readable reason. Only JsonError is caught: an exception of another type
// escapes and fails the test.
std::string ParseErrorOf(std::string_view text, std::string_view source = "cfg.json") {
    try {
        Json::Parse(text, source);
    } catch (const JsonError& error) {
        return error.what();
    }
    return "parsed without error";
}

// The position is matched as the start of the message and the reason as a part of it, so the words
// between and after them may change freely.
struct SyntaxCase {
    const char* name;
    std::string text;
    std::string position;
    std::string reason;
};

// Lines and columns count from 1 and point at the character where parsing stopped. "tru," fails at
// its fourth character, the comma, hence 1:4. An input that ends too early is reported one past
// its last character: {"a":1 has six, hence 1:7. In the case with "é" the x is the seventh
// character but the eighth byte in UTF-8, so a column counted in bytes would give 1:8.
TEST(JsonTest, SyntaxErrorsNameTheFileLineAndColumn) {
    const SyntaxCase cases[] = {
        {"bad literal", "tru,", "cfg.json:1:4: ", "invalid literal"},
        {"missing colon on line 3", "{\n  \"a\": 1,\n  \"b\" 2\n}", "cfg.json:3:7: ", "expected ':'"},
        {"end of input", "{\"a\":1", "cfg.json:1:7: ", "unexpected end of input"},
        {"empty text", "", "cfg.json:1:1: ", "unexpected end of input"},
        {"blank lines", "\n\n", "cfg.json:3:1: ", "unexpected end of input"},
        {"trailing comma", "[1,2,]", "cfg.json:1:6: ", "unexpected ']'"},
        {"columns count characters", "{\"é\": x}", "cfg.json:1:7: ", "invalid literal"},
        {"text after the document", "{\"a\":1}\n}", "cfg.json:2:1: ", "expected end of input"},
    };
    for (const SyntaxCase& c : cases) {
        std::string message = ParseErrorOf(c.text);
        EXPECT_THAT(message, StartsWith(c.position)) << c.name;
        EXPECT_THAT(message, HasSubstr(c.reason)) << c.name;
        // The JSON library opens its own messages with a tag holding this text; it must not reach
        // the reader.
        EXPECT_THAT(message, ::testing::Not(HasSubstr("json.exception"))) << c.name;
    }
}

// The path leads to the object that holds the key twice, with array indexes from 0: in enemies[1]
// it is the second enemy. For the outermost object there is no path, and the key follows the file
// name directly.
TEST(JsonTest, ADuplicateKeyNamesTheFileTheObjectAndTheKey) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"hp": 1, "hp": 2})", R"(cfg.json: duplicate key "hp")"},
        {R"({"enemies": [{"hp": 1}, {"hp": 2, "speed": 1, "hp": 3}]})", R"(cfg.json: enemies[1]: duplicate key "hp")"},
        {R"({"a": {"b": [[], {"c": 0, "c": 1}]}})", R"(cfg.json: a.b[1]: duplicate key "c")"},
    };
    for (const auto& c : cases) EXPECT_THAT(ParseErrorOf(c.text), StartsWith(c.message)) << c.text;
    // The same key in two objects is no duplicate.
    EXPECT_EQ(Json::Parse(R"([{"hp": 1}, {"hp": 2}])", "cfg.json")[1]["hp"], 2);
}

// Both comment styles are covered, one before the document and one inside an array. The JSON
// library refuses comments unless told otherwise, so this rests on how Json::Parse calls it.
TEST(JsonTest, ParsesDocumentsWithComments) {
    json doc = Json::Parse("// upgrade rows\n{\"rows\": [1, /* two */ 2]}", "cfg.json");
    EXPECT_EQ(doc["rows"], json::array({1, 2}));
}

// Takes one path through three states in order: not yet written, malformed, then valid. The
// missing file has to come first, since the later steps create it.
TEST(JsonTest, ParseFileNamesThePathInEveryError) {
    testing::TempDir dir;
    const std::filesystem::path path = dir / "turret.json";
    try {
        Json::ParseFile(path);
        FAIL() << "a missing file parsed";
    } catch (const JsonError& error) {
        EXPECT_THAT(error.what(), StartsWith(path.string() + ": cannot read"));
    }

    // ASSERT ends the test when the write fails, as the checks below would then judge a file that
    // is not there.
    ASSERT_TRUE(File::WriteAllText(path, "{\n  \"price\": ,\n}"));
    try {
        Json::ParseFile(path);
        FAIL() << "a malformed file parsed";
    } catch (const JsonError& error) {
        EXPECT_THAT(error.what(), StartsWith(path.string() + ":2:12: "));
    }

    ASSERT_TRUE(File::WriteAllText(path, "{\"price\": 10}"));
    EXPECT_EQ(Json::ParseFile(path)["price"], 10);
}

// Both chains start from the same context. The second shows no "row 3", so Row and Field must
// return a new context and leave the one they are called on unchanged.
TEST(JsonContextTest, NamesSourceRowsAndFieldsInOrder) {
    JsonContext file("assets/config/turret.json");
    EXPECT_EQ(file.Row(3).Field("price").ToString(), "assets/config/turret.json: row 3: field 'price'");
    EXPECT_EQ(file.Field("levels").Row(0).Field("cost").ToString(),
              "assets/config/turret.json: field 'levels': row 0: field 'cost'");
}

// Does for a single read what ParseErrorOf does for a whole text.
std::string ReadErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const JsonError& error) {
        return error.what();
    }
    return "read without error";
}

// Messages are compared whole, so a change of wording in JsonReader has to be made here too. The
// integers lie just outside or well outside the 32-bit range: -2147483649 is one below the
// minimum. A null field is reported as "found null", an absent one as "missing". An optional read
// still raises on a wrong type and does not hide it behind its fallback. When the row itself is no
// object, the message stops at the row and names no field.
TEST(JsonReaderTest, WrongOrMissingFieldsAreReportedWithRowAndField) {
    const json row = json::parse(R"({"price": "ten", "count": 2.5, "big": 3000000000, "small": -2147483649,
                                     "flag": 1, "name": 7, "speed": 1e300, "list": {}, "none": null})");
    const JsonContext at = JsonContext("assets/config/turret.json").Row(3);
    using R = JsonReader;
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    const Case cases[] = {
        {[&] { R::RequireFloat(row, "price", at); },
         "assets/config/turret.json: row 3: field 'price': expected a number, found string \"ten\""},
        {[&] { R::RequireInt(row, "count", at); },
         "assets/config/turret.json: row 3: field 'count': expected an integer, found number 2.5"},
        {[&] { R::RequireInt(row, "big", at); },
         "assets/config/turret.json: row 3: field 'big': 3000000000 is out of range for a 32-bit integer"},
        {[&] { R::RequireInt(row, "small", at); },
         "assets/config/turret.json: row 3: field 'small': -2147483649 is out of range for a 32-bit integer"},
        {[&] { R::RequireBool(row, "flag", at); },
         "assets/config/turret.json: row 3: field 'flag': expected true or false, found number 1"},
        {[&] { R::RequireString(row, "name", at); },
         "assets/config/turret.json: row 3: field 'name': expected a string, found number 7"},
        {[&] { R::RequireFloat(row, "speed", at); },
         "assets/config/turret.json: row 3: field 'speed': 1e+300 is out of range for a float"},
        {[&] { R::RequireArray(row, "list", at); },
         "assets/config/turret.json: row 3: field 'list': expected an array, found an object"},
        {[&] { R::RequireInt(row, "none", at); },
         "assets/config/turret.json: row 3: field 'none': expected an integer, found null"},
        {[&] { R::RequireInt(row, "missing", at); }, "assets/config/turret.json: row 3: field 'missing': missing"},
        {[&] { R::OptionalInt(row, "price", at, 0); },
         "assets/config/turret.json: row 3: field 'price': expected an integer, found string \"ten\""},
        {[&] { R::RequireInt(json::array({1}), "price", at); },
         "assets/config/turret.json: row 3: expected an object, found an array"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadErrorOf(c.read), c.message);
}

// A number with a zero fraction counts as an integer, so 5.0 reads as 5, while the test above has
// 2.5 refused. Both ends of the 32-bit range are still accepted.
TEST(JsonReaderTest, ReadsValuesOfTheirTypeAndFallsBackOnlyWhenAbsent) {
    const json row = json::parse(R"({"price": 120, "whole": 5.0, "rate": 0.2, "max": 2147483647, "min": -2147483648,
                                     "on": true, "name": "cannon", "none": null, "levels": [1, 2]})");
    const JsonContext at("cfg.json");
    using R = JsonReader;
    EXPECT_EQ(R::RequireInt(row, "price", at), 120);
    EXPECT_EQ(R::RequireInt(row, "whole", at), 5);
    EXPECT_EQ(R::RequireInt(row, "max", at), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(R::RequireInt(row, "min", at), std::numeric_limits<std::int32_t>::min());
    // The same 0.2 is read at both precisions; each must equal the literal of its own type
    // exactly, without tolerance.
    EXPECT_EQ(R::RequireFloat(row, "rate", at), 0.2f);
    EXPECT_EQ(R::RequireDouble(row, "rate", at), 0.2);
    EXPECT_EQ(R::RequireFloat(row, "price", at), 120.0f);
    EXPECT_TRUE(R::RequireBool(row, "on", at));
    EXPECT_EQ(R::RequireString(row, "name", at), "cannon");
    EXPECT_EQ(R::RequireArray(row, "levels", at).size(), 2u);

    EXPECT_EQ(R::OptionalInt(row, "absent", at, 7), 7);
    // For the optional reads and FindField a null is the same as no field: the fallback 7 comes
    // back here, and FindField gives nullptr below.
    EXPECT_EQ(R::OptionalInt(row, "none", at, 7), 7);
    EXPECT_EQ(R::OptionalInt(row, "price", at, 7), 120);
    EXPECT_EQ(R::OptionalFloat(row, "absent", at, 1.5f), 1.5f);
    EXPECT_EQ(R::OptionalString(row, "absent", at, "x"), "x");
    EXPECT_FALSE(R::OptionalBool(row, "absent", at, false));
    EXPECT_EQ(R::FindField(row, "none", at), nullptr);
    EXPECT_NE(R::FindField(row, "name", at), nullptr);
}

// The array carries no name of its own, so the caller passes the context of "rows" beside it and
// ForEachRow adds the row number, counted from 0. The third element raises as row 2; the error
// leaves the loop and reaches ReadErrorOf, with the prices 1 and 2 already collected.
TEST(JsonReaderTest, ForEachRowGivesEachElementItsRowContext) {
    const json doc = json::parse(R"({"rows": [{"price": 1}, {"price": 2}, {"price": "x"}]})");
    const JsonContext file("assets/config/turret.json");
    std::vector<int> prices;
    std::string message = ReadErrorOf([&] {
        JsonReader::ForEachRow(JsonReader::RequireArray(doc, "rows", file), file.Field("rows"),
                               [&](const json& row, const JsonContext& at) {
                                   prices.push_back(JsonReader::RequireInt(row, "price", at));
                               });
    });
    EXPECT_EQ(prices, (std::vector<int>{1, 2}));
    EXPECT_EQ(message, "assets/config/turret.json: field 'rows': row 2: field 'price': expected an integer, "
                       "found string \"x\"");
}

}  // namespace
}  // namespace engine
