#include "engine/app/AssetsDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/CaseName.h"
#include "engine/io/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A program at `program` (relative to a scratch root) with data folders at `dataDirs`; the search
// must find `expected` ("" for none).
struct Layout {
    const char* name;
    const char* program;
    std::vector<const char*> dataDirs;
    const char* expected;
};

void MakeData(const fs::path& dir) {
    fs::create_directories(dir / "text");
    std::ofstream(dir / "text" / "Localization.csv") << "ID,English\n";
}

class AssetsDirLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(AssetsDirLayouts, TheDataBesideTheProgramIsFound) {
    const Layout& layout = GetParam();
    testing::TempDir root;
    fs::create_directories((root / layout.program).parent_path());
    std::ofstream(root / layout.program) << "";
    for (const char* dir : layout.dataDirs) MakeData(root / dir);

    const AssetsSearch search = FindAssetsDir(root / layout.program, nullptr);
    const fs::path expected = *layout.expected ? fs::weakly_canonical(root / layout.expected) : fs::path();
    EXPECT_EQ(search.dir, expected);
    if (search.dir.empty()) {
        EXPECT_FALSE(search.tried.empty());
        EXPECT_NE(search.Error().find("TD_ASSETS_DIR"), std::string::npos) << search.Error();
        EXPECT_NE(search.Error().find(search.tried.front().string()), std::string::npos) << search.Error();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetsDirLayouts,
    ::testing::Values(
        Layout{"installed in a prefix", "usr/bin/turret-defence", {"usr/share/turret-defence"}, "usr/share/turret-defence"},
        Layout{"a build in a checkout", "co/build/release/turret-defence", {"co/assets"}, "co/assets"},
        Layout{"a benchmark a folder deeper", "co/build/release/bench/bench_x", {"co/assets"}, "co/assets"},
        // An installed copy next to a checkout takes its own data, the nearer one.
        Layout{"the nearest folder wins", "co/build/usr/bin/turret-defence",
               {"co/assets", "co/build/usr/share/turret-defence"}, "co/build/usr/share/turret-defence"},
        // A folder without the text table is not the game's data (an unrelated assets/).
        Layout{"a folder without the text table", "co/build/release/turret-defence", {}, ""},
        Layout{"data too far above", "a/b/c/d/e/turret-defence", {"a/assets"}, ""}),
    [](const ::testing::TestParamInfo<Layout>& info) { return testing::CaseName(info.param.name); });

TEST(AssetsDir, TheVariableIsTheOnlyPlaceLookedAtWhenSet) {
    testing::TempDir root;
    MakeData(root / "usr/share/turret-defence");
    MakeData(root / "other");
    const fs::path program = root / "usr/bin/turret-defence";

    EXPECT_EQ(FindAssetsDir(program, (root / "other").c_str()).dir, root / "other");
    // A variable naming no data fails rather than quietly taking the installed data.
    const AssetsSearch wrong = FindAssetsDir(program, (root / "missing").c_str());
    EXPECT_TRUE(wrong.dir.empty());
    ASSERT_EQ(wrong.tried.size(), 1u);
    EXPECT_EQ(wrong.tried.front(), root / "missing");
    // An empty variable counts as unset.
    EXPECT_EQ(FindAssetsDir(program, "").dir, fs::weakly_canonical(root / "usr/share/turret-defence"));
}

}  // namespace
}  // namespace engine
