/*
 * Looks for the data folder by testing candidate folders for a marker file, and notes each one
 * tested so that Error() can list them. The one-argument search gathers the program's path and the
 * environment value, and the two-argument search does the work from those alone. An empty dir in
 * the result means failure.
 */
#include "engine/app/AssetsDir.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kMarker = "text/Localization.csv";
// How far above the program's folder a checkout's assets/ may be: build/PRESET/bench/PROGRAM.
constexpr int kLevelsUp = 3;

bool HoldsAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    // With the error code passed in, a missing or unreadable folder counts as a plain no instead
    // of throwing.
    return std::filesystem::is_regular_file(dir / kMarker, ec);
}

std::filesystem::path RunningProgram(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self;
    // A bare name would be resolved against the working directory, which says nothing about where
    // the program is.
    if (argv0 && std::string_view(argv0).find('/') != std::string_view::npos) return argv0;
    return {};
}

}  // namespace

std::string AssetsSearch::Error() const {
    std::string where;
    for (const std::filesystem::path& p : tried) where += "\n  " + p.string();
    if (tried.empty()) where = "\n  nowhere: the program's own path is unknown";
    return "cannot find the game's data (a folder holding " + std::string(kMarker) + "); looked in:" + where +
           "\nSet TD_ASSETS_DIR to the game's assets folder.";
}

AssetsSearch FindAssetsDir(const std::filesystem::path& program, const char* envValue) {
    AssetsSearch search;
    auto consider = [&search](const std::filesystem::path& dir) {
        search.tried.push_back(dir);
        if (HoldsAssets(dir)) search.dir = dir;
        return !search.dir.empty();
    };
    // A folder the user named is the only one looked at: falling back would hide the mistake.
    if (envValue && *envValue) {
        consider(std::filesystem::absolute(envValue));
        return search;
    }
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(program, ec);
    // Leaves tried empty, which Error() reports as an unknown program path.
    if (ec || dir.empty()) return search;
    dir = dir.parent_path();
    // For CHECKOUT/build/PRESET/bench/PROGRAM, level 0 is bench and level 3 is CHECKOUT, whose
    // assets folder then matches.
    for (int level = 0; level <= kLevelsUp && !dir.empty(); ++level) {
        if (consider(dir / "share" / "turret-defence") || consider(dir / "assets")) return search;
        // The root is its own parent, so going on would test it again.
        if (dir == dir.root_path()) break;
        dir = dir.parent_path();
    }
    return search;
}

AssetsSearch FindAssetsDir(const char* argv0) {
    return FindAssetsDir(RunningProgram(argv0), std::getenv("TD_ASSETS_DIR"));
}

}  // namespace engine
