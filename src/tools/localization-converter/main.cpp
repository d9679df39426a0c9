// localization-converter: turns a localisation spreadsheet exported as CSV into the
// "Localization.csv" of the localisation table's import.
//
//   localization-converter INPUT.csv OUTPUT_FOLDER [--replace-game-table]
//
// The output goes to OUTPUT_FOLDER/Localization.csv. The game's own table (assets/text) is a
// different layout; writing over it needs --replace-game-table.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/AssetsDir.h"
#include "engine/io/File.h"
#include "game/settings/ProcessCSVFile.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: localization-converter INPUT.csv OUTPUT_FOLDER [--replace-game-table]\n"
    "       localization-converter --help | --version\n"
    "Reads a spreadsheet export with the columns ID, English, Vietnamese, Spanish, Portuguese,\n"
    "French, German, Korean, Japanese, ChineseTraditional, Norwegian, Dutch and writes\n"
    "OUTPUT_FOLDER/Localization.csv (ID, EnumID, then the languages in alphabetical order).\n"
    "The game's own text table is never overwritten unless --replace-game-table is given.\n";

// The game's own table, where this program's game keeps it (none found: nothing to protect).
fs::path GameTable() {
    const fs::path assets = engine::FindAssetsDir().dir;
    // An empty assets folder must give an empty path: joined as it is, it would become the
    // relative text/Localization.csv and point into the working directory.
    return assets.empty() ? fs::path() : assets / "text" / "Localization.csv";
}

// equivalent compares the files themselves, so it sees through links, but it needs them to exist.
// For an output not written yet the resolved paths are compared instead, so out/../assets/text and
// assets/text still count as one folder.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

}  // namespace

// Exits with 0 on success, help or version, 2 when the arguments are wrong or the output is
// refused, and 1 when reading, converting or saving fails.
int main(int argc, char** argv) {
    std::vector<std::string> positional;
    bool replaceGameTable = false;
    // Arguments are taken in order and the first that ends the run wins: --version --help prints
    // only the version.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("localization-converter %s\n", engine::Application::version().c_str());
            return 0;
        }
        // May stand before, between or after the two paths, as it is not counted among them.
        if (arg == "--replace-game-table") replaceGameTable = true;
        else if (arg.starts_with("--")) {
            std::fprintf(stderr, "localization-converter: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        } else positional.push_back(arg);
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const fs::path input = positional[0];
    const fs::path folder = positional[1];
    // Decided before the input is read, so a refused run has converted and written nothing. With
    // the flag given, the paths are not compared at all.
    if (!replaceGameTable && SameFile(folder / game::ProcessCSVFile::kOutputFileName, GameTable())) {
        std::fprintf(stderr,
                     "localization-converter: %s is the game's own text table; give another output folder, "
                     "or --replace-game-table to overwrite it\n",
                     (folder / game::ProcessCSVFile::kOutputFileName).string().c_str());
        return 2;
    }

    auto text = engine::File::ReadAllText(input);
    if (!text) {
        std::fprintf(stderr, "localization-converter: %s\n", text.Error().c_str());
        return 1;
    }
    game::ProcessCSVFile converter;
    converter.file = {input.string(), *text};
    converter.outputFolder = folder;
    // LoadData reports bad input by throwing, while SaveFile returns its error, hence the two ways
    // of handling failure. A throw here leaves before SaveFile is reached.
    try {
        converter.LoadData();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "localization-converter: %s\n", e.what());
        return 1;
    }
    if (auto saved = converter.SaveFile(); !saved) {
        std::fprintf(stderr, "localization-converter: %s\n", saved.Error().c_str());
        return 1;
    }
    // The count is the rows held after loading, printed only once the save has succeeded.
    std::printf("%zu rows written to %s\n", converter.itemLangList.size(),
                (folder / game::ProcessCSVFile::kOutputFileName).string().c_str());
    return 0;
}
