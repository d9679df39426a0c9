#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the game's data folder (config/, text/, worlds/, ...) is. In order:
//   1. $TD_ASSETS_DIR, when it is set (another copy of the data, the tests' source tree);
//   2. beside the program: PREFIX/share/turret-defence for an installed copy (PREFIX/bin/PROGRAM),
//      CHECKOUT/assets for a build inside a checkout (CHECKOUT/build/PRESET/PROGRAM, its tools
//      and benchmarks a folder deeper), so a moved checkout or an installed copy runs.
// A folder counts when it holds text/Localization.csv. Nothing compiled in is used: a program
// that finds no data says where it looked instead of running with raw text keys.
struct AssetsSearch {
    std::filesystem::path dir;               // empty when nothing was found
    std::vector<std::filesystem::path> tried;  // the folders looked at, in order
    std::string Error() const;               // what to tell the user when dir is empty
};

// `program` is the running program's path; `envValue` the value of TD_ASSETS_DIR (null or
// empty: unset).
AssetsSearch FindAssetsDir(const std::filesystem::path& program, const char* envValue);
// The same for this process and its environment: the program is /proc/self/exe, else `argv0`
// when it names a path (a system without /proc).
AssetsSearch FindAssetsDir(const char* argv0 = nullptr);

}  // namespace engine
