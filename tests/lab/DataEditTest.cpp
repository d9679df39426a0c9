// What-ifs on the authored data: an edit changes the one value it names and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/JsonError.h"
#include "engine/io/TempDir.h"
#include "lab/DataEdit.h"

namespace lab {
namespace {

using json = nlohmann::json;

// The document the edits start from. Apply changes its argument in place, so tests work on a copy
// and keep this one to compare with.
const json kCatalogue = json::parse(R"({
  "ATK": [ { "nameID": "ATK", "startValue": 10, "maxValue": 200 },
           { "nameID": "ATK_SPEED", "startValue": 1.0, "maxValue": 4 } ],
  "HP": [ { "nameID": "HP", "startValue": 100, "maxValue": 0 } ],
  "note": "text", "on": true
})");

// For edits that must parse. The check does not end the test, so the caller goes on with whatever
// Parse returned.
DataEdit Edit(const std::string& text) {
    std::string error;
    DataEdit e = DataEdit::Parse(text, error);
    EXPECT_EQ(error, "") << text;
    return e;
}

TEST(DataEdit, ChangesTheValueItNamesAndNothingElse) {
    // `changed` names the edited spot as a JSON pointer, so the expected document is built without
    // the path code being tested.
    struct Case {
        const char* edit;
        json::json_pointer changed;
        json value;
    };
    // An element is picked by index or by the value of one of its fields: [1] and
    // [nameID=ATK_SPEED] both reach /ATK/1. Bare 6 is read as a number, and bare words as a text;
    // quotes keep "12" a text, which a field holding a text needs.
    const Case cases[] = {
        {"c.json:ATK[1].maxValue=6", json::json_pointer("/ATK/1/maxValue"), 6},
        {"c.json:ATK[nameID=ATK_SPEED].startValue=1.25", json::json_pointer("/ATK/1/startValue"), 1.25},
        {"c.json:HP[nameID=\"HP\"].maxValue=-1", json::json_pointer("/HP/0/maxValue"), -1},
        {"c.json:note=other words", json::json_pointer("/note"), "other words"},
        {"c.json:note=\"12\"", json::json_pointer("/note"), "12"},
        {"c.json:on=false", json::json_pointer("/on"), false},
    };
    for (const Case& c : cases) {
        json document = kCatalogue;
        Edit(c.edit).Apply(document, "c.json");
        json expected = kCatalogue;
        // Whole documents are compared, so a stray change anywhere else fails too.
        expected[c.changed] = c.value;
        EXPECT_EQ(document, expected) << c.edit;
    }
}

TEST(DataEdit, AnEditThatDoesNotFitItsFileIsRefusedWithItsPath) {
    // These edits are expected to parse and are refused when they meet the document. [2] is
    // already past the end, since two elements have indices 0 and 1. The messages are searched for
    // as parts of the full error text.
    const std::pair<const char*, const char*> cases[] = {
        {"c.json:ATK[0].maxValu=3", "c.json: ATK[0].maxValu: no such field"},
        {"c.json:ATK[2].maxValue=3", "c.json: ATK: [2] is past the end (the list has 2 elements)"},
        {"c.json:ATK[nameID=DEF].maxValue=3", "c.json: ATK: no element has nameID=DEF"},
        {"c.json:ATK[0].maxValue=high", "holds a number (200), cannot take a text (high)"},
        {"c.json:note=3", "holds a text (\"text\"), cannot take a number (3)"},
        {"c.json:ATK=3", "holds a list"},
        {"c.json:note[0]=3", "c.json: note is a text, not a list"},
        {"c.json:ATK[0]x.maxValue=3", "expected '.' or '['"},
    };
    for (const auto& [text, message] : cases) {
        json document = kCatalogue;
        try {
            Edit(text).Apply(document, "c.json");
            ADD_FAILURE() << text << " was applied";
        } catch (const engine::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << text << ": " << e.what();
        }
        EXPECT_EQ(document, kCatalogue) << text << ": a refused edit changes nothing";
    }
    // These are malformed in themselves, so Parse refuses them through `error` without seeing a
    // document: no colon, no equals sign, an empty path, file or value, and an unclosed bracket.
    for (const char* bad : {"no colon=3", "c.json:path", "c.json:=3", ":a=3", "c.json:a=", "c.json:ATK[0.maxValue=3"}) {
        std::string error;
        DataEdit::Parse(bad, error);
        EXPECT_NE(error, "") << bad;
    }
}

TEST(DataEdit, ASweepIsOneEditPerValue) {
    std::string error;
    // The equals sign inside the brackets belongs to the path; the values start after the one that
    // follows maxValue.
    const auto edits = DataEdit::ParseSweep("config/c.json:ATK[nameID=ATK].maxValue=100,150,200", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[1].ToString(), "config/c.json:ATK[nameID=ATK].maxValue=150");
    // The value must be the number 200: a JSON text "200" would not compare equal.
    EXPECT_EQ(edits[2].value, json(200));
    DataEdit::ParseSweep("c.json:a=1,,2", error);
    EXPECT_NE(error.find("empty value"), std::string::npos) << error;
    // `error` still holds the message of the call before, so this one must replace it for the
    // check to pass.
    DataEdit::ParseSweep("c.json:a=1,1", error);
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

TEST(DataEdit, TheDataFolderLinksEveryFileButTheOneChanged) {
    engine::testing::TempDir dir;
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::create_directories(assets / "config");
    std::filesystem::create_directories(assets / "text");
    // The leading comment is not standard JSON, so the file passes only if comments are accepted
    // when it is read for editing.
    ASSERT_TRUE(engine::File::WriteAllText(assets / "config" / "c.json", "// a comment\n" + kCatalogue.dump()).Ok());
    ASSERT_TRUE(engine::File::WriteAllText(assets / "config" / "other.json", "{\"a\": 1}").Ok());
    ASSERT_TRUE(engine::File::WriteAllText(assets / "text" / "t.csv", "key,zh\n").Ok());

    const std::filesystem::path folder = dir / "data";
    // The short name and the one with its folder mean the same file, so both edits must end up in
    // one copy.
    MakeDataFolder(assets, {Edit("c.json:ATK[0].maxValue=250"), Edit("config/c.json:on=false")}, folder);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "text")) << "a folder without a change is linked whole";
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "config" / "other.json"));
    // The changed file has to be a real file: writing through a link would alter the asset behind
    // it.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "config" / "c.json"));
    json expected = kCatalogue;
    expected["ATK"][0]["maxValue"] = 250;
    expected["on"] = false;
    EXPECT_EQ(engine::Json::ParseFile(folder / "config" / "c.json"), expected) << "both edits of one file, nothing else";
    EXPECT_EQ(engine::Json::ParseFile(assets / "config" / "c.json"), kCatalogue) << "the assets themselves are untouched";

    // An edit whose file is not found is an error; leaving it out quietly would play unchanged
    // data under the edit's name.
    EXPECT_THROW(MakeDataFolder(assets, {Edit("missing.json:a=1")}, folder), engine::JsonError);
    EXPECT_THROW(MakeDataFolder(assets, {Edit("../c.json:a=1")}, folder), engine::JsonError)
        << "an edit stays inside the assets";
}

}  // namespace
}  // namespace lab
