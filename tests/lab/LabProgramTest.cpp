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

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error
};

Outcome RunProgram(const char* program, const std::string& arguments, const engine::testing::TempDir& dir) {
    const std::filesystem::path log = dir / "output.txt";
    const std::string command = std::string("'") + program + "' " + arguments + " >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.output = engine::File::ReadAllText(log).ValueOr("");
    return o;
}

Outcome RunLab(const std::string& arguments, const engine::testing::TempDir& dir) {
    return RunProgram(TD_LAB_PROGRAM, arguments, dir);
}

std::string Read(const std::filesystem::path& file) { return engine::File::ReadAllText(file).ValueOr(""); }

// The rows of runs.csv that start with `prefix` (a plan and a seed), without it.
std::vector<std::string> CareerOf(const std::string& rows, const std::string& prefix) {
    std::vector<std::string> out;
    for (std::size_t at = rows.find("\n" + prefix); at != std::string::npos; at = rows.find("\n" + prefix, at + 1))
        out.push_back(rows.substr(at + 1 + prefix.size(), rows.find('\n', at + 1) - at - 1 - prefix.size()));
    return out;
}

// Two plans, two seeds, a few minutes of play each: a few battles.
const std::string kCareers = "--only 'buys nothing,balanced' --seeds 2 --first-seed 7 --hours 0.06";

TEST(LabProgram, TheSameCommandGivesTheSameRowsWhateverTheJobs) {
    engine::testing::TempDir dir;
    const Outcome one = RunLab(kCareers + " --jobs 1 --out '" + (dir / "one").string() + "'", dir);
    ASSERT_EQ(one.exitCode, 0) << one.output;
    const Outcome eight = RunLab(kCareers + " --jobs 8 --out '" + (dir / "eight").string() + "'", dir);
    ASSERT_EQ(eight.exitCode, 0) << eight.output;

    const std::string rows = Read(dir / "one" / "runs.csv");
    EXPECT_EQ(rows, Read(dir / "eight" / "runs.csv"));
    EXPECT_EQ(Read(dir / "one" / "summary.csv"), Read(dir / "eight" / "summary.csv"));
    // Plans in the file's order, seeds in order, every career with battles.
    const std::size_t a7 = rows.find("\nbase,buys nothing,7,1,"), a8 = rows.find("\nbase,buys nothing,8,1,");
    const std::size_t b7 = rows.find("\nbase,balanced,7,1,"), b8 = rows.find("\nbase,balanced,8,1,");
    ASSERT_NE(b8, std::string::npos) << rows;
    EXPECT_TRUE(a7 < a8 && a8 < b7 && b7 < b8) << rows;
    EXPECT_NE(CareerOf(rows, "base,buys nothing,7,"), CareerOf(rows, "base,buys nothing,8,"))
        << "two seeds played two different careers";

    for (const char* file : {"report.html", "progress.svg", "progress.png", "defeats.svg", "prices.png"})
        EXPECT_TRUE(std::filesystem::file_size(dir / "one" / file) > 0) << file;
    EXPECT_NE(one.output.find("hours of play a minute"), std::string::npos) << one.output;
}

TEST(LabProgram, ABrokenPlanFileIsNamedWithItsField) {
    engine::testing::TempDir dir;
    const std::filesystem::path plans = dir / "plans.json";
    ASSERT_TRUE(engine::File::WriteAllText(
                    plans, R"({ "plans": [ { "name": "x", "battle": { "buy": "all" }, "factory": { "buy": "nothing" },
                                 "revive": "never" } ] })")
                    .Ok());
    const Outcome o = RunLab("--plans '" + plans.string() + "' --out '" + (dir / "out").string() + "'", dir);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.output.find(plans.string() + ": field 'plans': row 0: field 'battle': field 'buy': expected"),
              std::string::npos)
        << o.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "runs.csv"));

    const Outcome usage = RunLab("--seeds none", dir);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.output.find("--seeds: expected a whole number from 1 to 100000, found 'none'"), std::string::npos)
        << usage.output;
}

// The rows of a runs.csv, each by its column names.
std::vector<std::map<std::string, std::string>> Rows(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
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
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

int Int(const std::map<std::string, std::string>& row, const std::string& column) {
    const auto it = row.find(column);
    return it == row.end() ? -1 : std::stoi(it->second);
}

// A small career of the lab against the same decisions tapped by hand on the game itself: the
// lab's rows must tell what the game's own screens showed.
TEST(LabProgram, ACareerMatchesTheSameDecisionsTappedOnTheGame) {
    engine::testing::TempDir dir;
    const std::string source = TD_SOURCE_DIR;
    const Outcome lab = RunLab("--plans '" + source + "/tests/lab/career-plan.json' --seeds 1 --first-seed 3 --hours 0.1 --jobs 1 --out '" +
                                   (dir / "lab").string() + "'",
                               dir);
    ASSERT_EQ(lab.exitCode, 0) << lab.output;
    const auto rows = Rows(Read(dir / "lab" / "runs.csv"));
    ASSERT_GE(rows.size(), 2u);

    const Outcome game = RunProgram(TD_GAME_PROGRAM,
                             "--headless --scene Game --seed 3 --data-dir '" + (dir / "game").string() + "' --script '" +
                                 source + "/tests/lab/hand-played-career.td'",
                             dir);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    std::vector<nlohmann::json> dumps;
    std::istringstream out(game.output);
    for (std::string line; std::getline(out, line);)
        if (line.rfind("{\"scene\"", 0) == 0) dumps.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(dumps.size(), 4u) << game.output;
    const nlohmann::json &result1 = dumps[0], &home = dumps[1], &result2 = dumps[2], &end = dumps[3];
    const auto& first = rows[0];
    const auto& second = rows[1];
    const char* replay = "; when the battle data changed, play the career again by hand (see the script)";

    // Battle 1: the waves of the result screen, the coin it banks.
    EXPECT_EQ(first.at("result"), "lost");
    EXPECT_EQ(result1["waiting"]["result"]["waves"].get<int>(), Int(first, "wave")) << replay;
    EXPECT_EQ(home["currentGoldBar"].get<int>(), Int(first, "bank")) << replay;
    // Between the battles: the factory purchases the lab counted are the gold the game took.
    EXPECT_GT(Int(second, "factory_buys"), 0);
    EXPECT_EQ(200 - home["currentGold"].get<int>(), Int(second, "gold_spent")) << replay;
    // Battle 2 and the wallet after its claim.
    EXPECT_EQ(result2["waiting"]["result"]["waves"].get<int>(), Int(second, "wave")) << replay;
    EXPECT_EQ(result2["goldInGame"].get<int>(), Int(second, "bank") - Int(first, "bank")) << replay;
    EXPECT_EQ(end["currentGoldBar"].get<int>(), Int(second, "bank"));
    EXPECT_EQ(end["currentGold"].get<int>(), Int(second, "gold"));
    EXPECT_EQ(end["currentGem"].get<int>(), Int(second, "gems"));
    EXPECT_EQ(end["bestWave"].get<int>(), std::max(Int(first, "wave"), Int(second, "wave")));
}

}  // namespace
}  // namespace lab
