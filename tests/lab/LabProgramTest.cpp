// The lab as a designer runs it: the program turret-defence-lab itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/File.h"
#include "engine/io/TempDir.h"

namespace lab {
namespace {

// The exit code starts at -1, which no normal exit gives, as those lie between 0 and 255.
struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error
};

// Runs a program through the shell and waits for it. The quotes hold paths with spaces together,
// so neither path may contain a single quote; `arguments` goes in as it is and callers quote their
// own paths. Each call overwrites the same log, which is why the text is copied into the Outcome.
Outcome RunProgram(const char* program, const std::string& arguments, const engine::testing::TempDir& dir) {
    const std::filesystem::path log = dir / "output.txt";
    // The order of the redirections matters: standard output goes to the log first, then 2>&1
    // sends errors to the same place. The other way round, errors would miss the log.
    const std::string command = std::string("'") + program + "' " + arguments + " >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    Outcome o;
    // std::system returns a wait status, not the exit code itself; on Linux, exit code 2 arrives
    // as 512.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.output = engine::File::ReadAllText(log).ValueOr("");
    return o;
}

Outcome RunLab(const std::string& arguments, const engine::testing::TempDir& dir) {
    return RunProgram(TD_LAB_PROGRAM, arguments, dir);
}

// A file that cannot be read gives empty text, so a caller that needs the file to exist must look
// for something in it.
std::string Read(const std::filesystem::path& file) { return engine::File::ReadAllText(file).ValueOr(""); }

// The rows of runs.csv that start with `prefix` (a plan and a seed), without it.
std::vector<std::string> CareerOf(const std::string& rows, const std::string& prefix) {
    // The newline in front ties the prefix to the start of a row. For "h\nab,1\n" and the prefix
    // "ab," the match is at 1, the rest starts at 1 + 1 + 3 = 5 and ends before the newline at 6,
    // which leaves "1". A last row without a newline works too, because substr cuts an overlong
    // length to the end of the text.
    std::vector<std::string> out;
    for (std::size_t at = rows.find("\n" + prefix); at != std::string::npos; at = rows.find("\n" + prefix, at + 1))
        out.push_back(rows.substr(at + 1 + prefix.size(), rows.find('\n', at + 1) - at - 1 - prefix.size()));
    return out;
}

// Two plans, two seeds, a few minutes of play each: a few battles.
const std::string kCareers = "--only 'buys nothing,balanced' --seeds 2 --first-seed 7 --hours 0.06";

// The files that hold the figures: what one experiment gives, however it was played.
constexpr const char* kFigureFiles[] = {"runs.csv", "purchases.csv", "income.csv", "summary.csv", "meta.json"};

// Plays one experiment with one job, with eight, and as three merged shards, and expects the same
// bytes in the figure files. It then looks into the files of the first run, and at last checks two
// merges that must be refused.
TEST(LabProgram, TheSameCareersGiveTheSameFilesWhateverTheJobsOrShards) {
    engine::testing::TempDir dir;
    const Outcome one = RunLab(kCareers + " --jobs 1 --out '" + (dir / "one").string() + "'", dir);
    ASSERT_EQ(one.exitCode, 0) << one.output;
    EXPECT_NE(one.output.find("with 1 job,"), std::string::npos) << one.output;
    // Written with equals signs where the run above uses spaces, so both ways of giving an option
    // are covered.
    const Outcome eight = RunLab(kCareers + " --jobs=8 --out='" + (dir / "eight").string() + "'", dir);
    ASSERT_EQ(eight.exitCode, 0) << eight.output;
    // Three shards, played apart and merged.
    std::string shards;
    // Two plans with two seeds make four careers, which three shards cannot share evenly.
    for (int k = 1; k <= 3; ++k) {
        const std::string out = (dir / ("shard" + std::to_string(k))).string();
        const Outcome shard = RunLab(kCareers + " --shard " + std::to_string(k) + "/3 --out '" + out + "'", dir);
        ASSERT_EQ(shard.exitCode, 0) << shard.output;
        shards += " '" + out + "'";
    }
    const Outcome merged = RunLab("report" + shards + " --out '" + (dir / "merged").string() + "'", dir);
    ASSERT_EQ(merged.exitCode, 0) << merged.output;

    for (const char* file : kFigureFiles) {
        EXPECT_EQ(Read(dir / "one" / file), Read(dir / "eight" / file)) << file << ": 1 job against 8";
        EXPECT_EQ(Read(dir / "one" / file), Read(dir / "merged" / file)) << file << ": one run against merged shards";
    }
    const std::string rows = Read(dir / "one" / "runs.csv");
    // Plans in the file's order, seeds in order, every career with battles.
    const std::size_t a7 = rows.find("\nbase,buys nothing,7,1,"), a8 = rows.find("\nbase,buys nothing,8,1,");
    const std::size_t b7 = rows.find("\nbase,balanced,7,1,"), b8 = rows.find("\nbase,balanced,8,1,");
    // Checking b8 alone is enough: npos is the largest size_t, so if an earlier row were missing,
    // the chain of comparisons below would fail.
    ASSERT_NE(b8, std::string::npos) << rows;
    EXPECT_TRUE(a7 < a8 && a8 < b7 && b7 < b8) << rows;
    // CareerOf strips the plan and seed, so the seed column itself cannot make the two careers
    // look different.
    EXPECT_NE(CareerOf(rows, "base,buys nothing,7,"), CareerOf(rows, "base,buys nothing,8,"))
        << "two seeds played two different careers";
    EXPECT_NE(Read(dir / "shard1" / "runs.csv"), rows) << "a shard holds only its share";

    const nlohmann::json meta = nlohmann::json::parse(Read(dir / "one" / "meta.json"));
    EXPECT_EQ(meta["seeds"]["first"], 7);
    EXPECT_EQ(meta["plans"]["names"], nlohmann::json({"buys nothing", "balanced"}));
    EXPECT_TRUE(meta["variants"][0]["digest"].get<std::string>().starts_with("fnv1a64:"));
    EXPECT_FALSE(meta["commit"].get<std::string>().empty());
    const std::string page = Read(dir / "one" / "report.html");
    EXPECT_NE(page.find(meta["variants"][0]["digest"].get<std::string>()), std::string::npos)
        << "the report's head names the data it played";

    // file_size throws for a file that does not exist, so a missing picture fails the test as an
    // empty one does.
    for (const char* file : {"report.html", "progress.svg", "progress.png", "defeats.svg", "prices.png",
                             "income.png", "income_sources.svg", "worlds.png"})
        EXPECT_TRUE(std::filesystem::file_size(dir / "one" / file) > 0) << file;
    EXPECT_NE(one.output.find("hours of play a minute"), std::string::npos) << one.output;

    // A merge that lacks a shard, or mixes experiments, says so and writes nothing.
    const Outcome partial = RunLab("report '" + (dir / "shard1").string() + "' '" + (dir / "shard3").string() +
                                       "' --out '" + (dir / "partial").string() + "'",
                                   dir);
    // Exit code 1 stands for input that was understood but cannot be used; a wrongly written
    // command line gives 2, as the usage cases further down show.
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_NE(partial.output.find("shards missing: 2/3"), std::string::npos) << partial.output;
    const Outcome mixed = RunLab("report '" + (dir / "shard1").string() + "' '" + (dir / "one").string() + "' --out '" +
                                     (dir / "mixed").string() + "'",
                                 dir);
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "partial" / "runs.csv"));
}

// The rows of a CSV file, each by its column names.
std::vector<std::map<std::string, std::string>> Rows(const std::string& csv);
// Declared here because the tests below use it ahead of its definition, as with Rows.
double Number(const std::map<std::string, std::string>& row, const std::string& column);

// Sweeps one field over 60 and 200, which gives three variants counting the base. The rows, the
// digests and the comparison file are checked, then two edits that must be refused.
TEST(LabProgram, ASweepChangesTheValueItNamesAndNothingElse) {
    engine::testing::TempDir dir;
    // The first value is the one authored: its careers must be the base's, row for row.
    const Outcome o = RunLab("--only balanced --seeds 1 --hours 0.05 --sweep "
                             "'config/level_data.json:worlds[worldID=1].startCoin=60,200' --out '" +
                                 (dir / "out").string() + "'",
                             dir);
    ASSERT_EQ(o.exitCode, 0) << o.output;
    const auto rows = Rows(Read(dir / "out" / "runs.csv"));
    std::map<std::string, std::vector<std::map<std::string, std::string>>> byVariant;
    // Rows keep their file order within a variant, so the same index in two variants means the
    // same battle.
    for (const auto& r : rows) byVariant[r.at("variant")].push_back(r);
    ASSERT_EQ(byVariant.size(), 3u) << "the base and a variant per value";
    // Looking up a missing name would add an empty list, so the count is checked before these
    // lookups. Adding to a std::map leaves the references taken here valid.
    const auto& base = byVariant["base"];
    const auto& same = byVariant["worlds[worldID=1].startCoin=60"];
    const auto& more = byVariant["worlds[worldID=1].startCoin=200"];
    ASSERT_EQ(base.size(), same.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
        auto a = base[i], b = same[i];
        // The variant's name is the one column that has to differ, so it is dropped from both
        // copies.
        a.erase("variant");
        b.erase("variant");
        EXPECT_EQ(a, b) << "battle " << i + 1 << ": the authored value plays the base's career";
    }
    ASSERT_FALSE(more.empty());
    EXPECT_EQ(Number(base[0], "coin_start"), 60);
    EXPECT_EQ(Number(more[0], "coin_start"), 200) << "the swept value is played";
    EXPECT_NE(Number(more[0], "spent"), Number(base[0], "spent")) << "and changes what the battle's coin buys";
    const nlohmann::json meta = nlohmann::json::parse(Read(dir / "out" / "meta.json"));
    // Variants are listed with the base first and then in the order of the sweep: index 1 is 60
    // and index 2 is 200. The digest follows the data and not the edit, so 60 shares the base's.
    EXPECT_NE(meta["variants"][2]["digest"], meta["variants"][0]["digest"]);
    EXPECT_EQ(meta["variants"][1]["digest"], meta["variants"][0]["digest"]) << "the same data, the same digest";
    // Here the edit carries its file name, which the variant column of runs.csv leaves out.
    EXPECT_EQ(meta["variants"][2]["edits"][0], "config/level_data.json:worlds[worldID=1].startCoin=200");
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "compare.csv"));

    // The field name is misspelled, so the edit finds nothing to change and fails before any play.
    const Outcome bad = RunLab("--only balanced --seeds 1 --hours 0.05 --set 'config/level_data.json:worlds[0].startCoins=1'"
                               " --out '" + (dir / "bad").string() + "'",
                               dir);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("level_data.json: worlds[0].startCoins: no such field"), std::string::npos) << bad.output;
    // Here the edit itself fits, since -5 is a number like the value it replaces. The refusal
    // comes from the game's own range check on the edited data.
    const Outcome refused = RunLab("--only balanced --seeds 1 --hours 0.05 --set "
                                   "'config/turret_config.json:ATK[nameID=ATK].lvlupStartCoin=-5' --out '" +
                                       (dir / "refused").string() + "'",
                                   dir);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("[error] "), std::string::npos) << "the game's own error line: " << refused.output;
    EXPECT_NE(refused.output.find("field 'lvlupStartCoin': must be at least 1, found -5"), std::string::npos)
        << refused.output;
}

// Every coin, gold and gem the wallet holds came from a source the lab booked, and every one it
// spent went on a purchase it listed.
TEST(LabProgram, TheSourcesAddUpToTheWallet) {
    engine::testing::TempDir dir;
    const Outcome o = RunLab("--only 'balanced with every video,cheapest first' --seeds 2 --hours 0.4 --out '" +
                                 (dir / "out").string() + "'",
                             dir);
    ASSERT_EQ(o.exitCode, 0) << o.output;
    const auto rows = Rows(Read(dir / "out" / "runs.csv"));
    const auto purchases = Rows(Read(dir / "out" / "purchases.csv"));
    const auto income = Rows(Read(dir / "out" / "income.csv"));
    // Number gives -1 for a missing column or empty cell, so a wrong name upsets the sums instead
    // of passing as zero.
    auto sum = [](const std::map<std::string, std::string>& r, std::initializer_list<const char*> columns) {
        double s = 0;
        for (const char* c : columns) s += Number(r, c);
        return s;
    };
    // Both are keyed by plan, seed and column, such as "cheapest first/SEED:gold_idle". `booked`
    // is filled from runs.csv and `perBin` from income.csv, to be compared at the end.
    std::map<std::string, double> booked, perBin;  // by career and source
    // Prices added up by battle, keyed by plan, seed and battle number: coin purchases go to the
    // board's map, the rest to the factory's. The totals must match the spending columns of the
    // battle's own row.
    std::map<std::string, double> boardBySeedBattle, factoryBySeedBattle;
    for (const auto& p : purchases) {
        const std::string key = p.at("plan") + "/" + p.at("seed") + "/" + p.at("battle");
        (p.at("currency") == "coin" ? boardBySeedBattle : factoryBySeedBattle)[key] += Number(p, "price");
    }
    const char* kSourceColumns[] = {"coin_kills", "coin_gifts", "coin_offer", "coin_bonus", "bank_result", "bank_video",
                                    "gold_idle", "gold_chest", "gold_video", "gems_result", "gems_idle",
                                    "gems_chest", "gems_video", "gems_free"};
    // These show that the careers really reached such income; if none had, the equations below
    // would hold between zeros and prove little.
    int videos = 0, chests = 0, idle = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        const std::string career = r.at("plan") + "/" + r.at("seed");
        const std::string key = career + "/" + r.at("battle");
        const std::string where = key + " (battle " + r.at("battle") + ")";
        for (const char* c : kSourceColumns) booked[career + ":" + c] += Number(r, c);
        // Adds one for a battle in which either column paid something, so this counts battles and
        // not videos.
        videos += static_cast<int>(Number(r, "coin_offer") + Number(r, "gems_free") > 0);
        chests += static_cast<int>(Number(r, "chests"));
        idle += static_cast<int>(Number(r, "gold_idle") > 0);
        // The battle's coin: its sources, less what the board took, is what the claim banked.
        EXPECT_EQ(Number(r, "coin"), sum(r, {"coin_kills", "coin_gifts", "coin_offer", "coin_bonus"})) << where;
        // A battle without purchases has no entry; the lookup then gives 0, which its row must
        // show as well.
        EXPECT_EQ(boardBySeedBattle[key], Number(r, "spent")) << where << ": the board's purchases are its spending";
        EXPECT_EQ(factoryBySeedBattle[key], Number(r, "gold_spent")) << where << ": the factory's purchases";
        if (r.at("result") != "cut") {
            // Starting with 60, earning 100 and spending 130 leaves 30 to claim. A battle with the
            // result "cut" is left out of these two checks.
            const double claimed = Number(r, "coin_start") + Number(r, "coin") - Number(r, "spent");
            EXPECT_EQ(Number(r, "bank_result"), claimed) << where;
            // The video pays the claim a second time or nothing, so a claim of 30 moves the bank
            // by 60 or by 30.
            EXPECT_TRUE(Number(r, "bank_video") == 0 || Number(r, "bank_video") == claimed) << where;
        }
        // A career's first row has no row before it to start from. The checks that need one stand
        // last in the loop, so that `continue` skips nothing else.
        if (i == 0 || rows[i - 1].at("plan") + "/" + rows[i - 1].at("seed") != career) continue;
        // The wallet moves by what the row earned and spent, nothing else.
        const auto& before = rows[i - 1];
        // The wallet columns hold what is left after the row's income and spending: 90 gold
        // before, 50 earned and 40 spent must give 100.
        EXPECT_EQ(Number(r, "gold"), Number(before, "gold") + sum(r, {"gold_idle", "gold_chest", "gold_video"}) -
                                         Number(r, "gold_spent"))
            << where;
        EXPECT_EQ(Number(r, "gems"), Number(before, "gems") +
                                         sum(r, {"gems_result", "gems_idle", "gems_chest", "gems_video", "gems_free"}) -
                                         Number(r, "gems_spent"))
            << where;
        // Nothing is subtracted here: across these rows the bank may only grow, by claims and
        // their videos.
        EXPECT_EQ(Number(r, "bank"), Number(before, "bank") + sum(r, {"bank_result", "bank_video"})) << where;
    }
    EXPECT_GT(videos, 0) << "the videos paid";
    EXPECT_GT(chests, 0) << "chests were opened";
    EXPECT_GT(idle, 0) << "the idle reward was claimed";
    // Income over time holds the same amounts, spread where they were earned.
    for (const auto& row : income)
        for (const char* c : kSourceColumns) perBin[row.at("plan") + "/" + row.at("seed") + ":" + c] += Number(row, c);
    // The tolerance comes to 10 units for a source over a whole career, as amounts spread over
    // many rows need not add up to the last digit.
    for (const auto& [key, total] : booked) EXPECT_NEAR(perBin[key], total, 0.05 * 200) << key;
}

TEST(LabProgram, BadInputIsNamedWithItsField) {
    engine::testing::TempDir dir;
    const std::filesystem::path plans = dir / "plans.json";
    ASSERT_TRUE(engine::File::WriteAllText(
                    plans, R"({ "plans": [ { "name": "x", "battle": { "buy": "all" }, "factory": { "buy": "nothing" },
                                 "revive": "never" } ] })")
                    .Ok());
    const Outcome o = RunLab("--plans '" + plans.string() + "' --out '" + (dir / "out").string() + "'", dir);
    EXPECT_EQ(o.exitCode, 1);
    // The message leads from the file down to the field: the list, the row counted from 0, then
    // `battle` and `buy`.
    EXPECT_NE(o.output.find(plans.string() + ": field 'plans': row 0: field 'battle': field 'buy': expected"),
              std::string::npos)
        << o.output;
    // The plans are refused before a row of figures is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "runs.csv"));

    // The first two differ just in how the value is attached and must get the same message. Two
    // seeds from 4294967295 would need 4294967296, which no 32-bit seed can hold; 3/2 asks for a
    // shard beyond the last.
    const std::pair<const char*, const char*> usages[] = {
        {"--seeds none", "--seeds: expected a whole number from 1 to 100000, found 'none'"},
        {"--seeds=none", "--seeds: expected a whole number from 1 to 100000, found 'none'"},
        {"--first-seed 4294967295 --seeds 2", "runs past the last seed, 4294967295"},
        {"--shard 3/2", "--shard: expected K/N with 1 <= K <= N, found '3/2'"},
        {"compare one", "compare: name two output folders"},
        {"--hours=", "--hours needs a value"},
    };
    for (const auto& [arguments, message] : usages) {
        const Outcome usage = RunLab(arguments, dir);
        EXPECT_EQ(usage.exitCode, 2) << arguments;
        EXPECT_NE(usage.output.find(message), std::string::npos) << arguments << ": " << usage.output;
    }
    // The option is well formed, and the name can only be found wrong by looking it up in the
    // catalogue, hence 1 and not 2.
    const Outcome without = RunLab("--without ATK_SPED --out '" + (dir / "out").string() + "'", dir);
    EXPECT_EQ(without.exitCode, 1);
    EXPECT_NE(without.output.find("--without: \"ATK_SPED\" is no row of the catalogue"), std::string::npos)
        << without.output;
}

// The rows of a CSV file, each by its column names.
std::vector<std::map<std::string, std::string>> Rows(const std::string& csv) {
    // The first line names the columns and later lines become maps by those names.
    std::istringstream in(csv);
    std::string line;
    // Splits at every comma and knows no quoting, so the cells must not contain commas. An empty
    // cell at the end is lost: "a,b," gives two cells.
    auto fields = [](const std::string& l) {
        std::vector<std::string> out;
        std::istringstream f(l);
        for (std::string cell; std::getline(f, cell, ',');) out.push_back(cell);
        return out;
    };
    std::getline(in, line);
    const std::vector<std::string> header = fields(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = fields(line);
        std::map<std::string, std::string> row;
        // Stops at the shorter of the two, so a row with a lost last cell simply lacks that
        // column: Number then gives -1, while at() would throw.
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// The -1 for a missing or empty cell keeps it apart from a real 0. Text that is no number makes
// std::stod throw.
double Number(const std::map<std::string, std::string>& row, const std::string& column) {
    const auto it = row.find(column);
    return it == row.end() || it->second.empty() ? -1.0 : std::stod(it->second);
}

// Only a missing column gives -1 here. An empty cell reaches std::stoi and throws, so this suits
// columns that are filled in the rows it reads.
int Int(const std::map<std::string, std::string>& row, const std::string& column) {
    const auto it = row.find(column);
    return it == row.end() ? -1 : std::stoi(it->second);
}

// A small career of the lab against the same decisions tapped by hand on the game itself: the
// lab's rows must tell what the game's own screens showed.
TEST(LabProgram, ACareerMatchesTheSameDecisionsTappedOnTheGame) {
    // The lab follows a plan file and the game a script of taps, both with seed 3. The two files
    // must describe the same decisions, so a change to one calls for the same change in the other.
    engine::testing::TempDir dir;
    const std::string source = TD_SOURCE_DIR;
    const Outcome lab = RunLab("--plans '" + source + "/tests/lab/career-plan.json' --seeds 1 --first-seed 3 --hours 0.15 --jobs 1 --out '" +
                                   (dir / "lab").string() + "'",
                               dir);
    ASSERT_EQ(lab.exitCode, 0) << lab.output;
    const auto rows = Rows(Read(dir / "lab" / "runs.csv"));
    // The comparison below needs two battles of the one career.
    ASSERT_GE(rows.size(), 2u);

    // The game keeps its data in a folder of this test's temporary directory, apart from the lab's
    // output.
    const Outcome game = RunProgram(TD_GAME_PROGRAM,
                             "--headless --scene Game --seed 3 --data-dir '" + (dir / "game").string() + "' --script '" +
                                 source + "/tests/lab/hand-played-career.td'",
                             dir);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    std::vector<nlohmann::json> dumps;
    // The output mixes other lines with the dumps, so only lines that begin with {"scene" are
    // parsed; rfind with position 0 looks at the start of the line alone.
    std::istringstream out(game.output);
    for (std::string line; std::getline(out, line);)
        if (line.rfind("{\"scene\"", 0) == 0) dumps.push_back(nlohmann::json::parse(line));
    // The dumps are told apart by position, so the script must print these four in this order:
    // first result, home, second result, end.
    ASSERT_EQ(dumps.size(), 4u) << game.output;
    const nlohmann::json &result1 = dumps[0], &home = dumps[1], &result2 = dumps[2], &end = dumps[3];
    const auto& first = rows[0];
    const auto& second = rows[1];
    // The taps are fixed while the lab decides by its plan, so new battle data can part the two
    // although both work.
    const char* replay = "; when the battle data changed, play the career again by hand (see the script)";

    // Battle 1: the waves of the result screen, the coin it banks.
    EXPECT_EQ(first.at("result"), "lost");
    EXPECT_EQ(result1["waiting"]["result"]["waves"].get<int>(), Int(first, "wave")) << replay;
    EXPECT_EQ(home["currentGoldBar"].get<int>(), Int(first, "bank")) << replay;
    // Between the battles: the factory purchases the lab counted are the gold the game took.
    EXPECT_GT(Int(second, "factory_buys"), 0);
    // Takes 200 as the gold held before the purchases: if home shows 150, the row must say 50 were
    // spent.
    EXPECT_EQ(200 - home["currentGold"].get<int>(), Int(second, "gold_spent")) << replay;
    // Battle 2 and the wallet after its claim.
    EXPECT_EQ(result2["waiting"]["result"]["waves"].get<int>(), Int(second, "wave")) << replay;
    // The bank column is a running total, so the second battle's own claim is the difference
    // between the two rows.
    EXPECT_EQ(result2["goldInGame"].get<int>(), Int(second, "bank") - Int(first, "bank")) << replay;
    EXPECT_EQ(end["currentGoldBar"].get<int>(), Int(second, "bank"));
    EXPECT_EQ(end["currentGold"].get<int>(), Int(second, "gold"));
    EXPECT_EQ(end["currentGem"].get<int>(), Int(second, "gems"));
    // The best wave covers the whole career, so it is the larger of the two battles' waves,
    // whichever came first.
    EXPECT_EQ(end["bestWave"].get<int>(), std::max(Int(first, "wave"), Int(second, "wave")));
}

}  // namespace
}  // namespace lab
