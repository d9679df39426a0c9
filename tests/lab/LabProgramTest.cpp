// The lab as a designer runs it: the program turret-defence-lab itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "engine/io/TempDir.h"

namespace lab {
namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error
};

Outcome RunLab(const std::string& arguments, const engine::testing::TempDir& dir) {
    const std::filesystem::path log = dir / "output.txt";
    const std::string command = std::string("'") + TD_LAB_PROGRAM + "' " + arguments + " >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.output = engine::File::ReadAllText(log).ValueOr("");
    return o;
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
    const std::size_t a7 = rows.find("\nbuys nothing,7,1,"), a8 = rows.find("\nbuys nothing,8,1,");
    const std::size_t b7 = rows.find("\nbalanced,7,1,"), b8 = rows.find("\nbalanced,8,1,");
    ASSERT_NE(b8, std::string::npos) << rows;
    EXPECT_TRUE(a7 < a8 && a8 < b7 && b7 < b8) << rows;
    EXPECT_NE(CareerOf(rows, "buys nothing,7,"), CareerOf(rows, "buys nothing,8,"))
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

}  // namespace
}  // namespace lab
