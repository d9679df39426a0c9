#pragma once
// What-ifs on the authored data without copying it: "FILE:PATH=VALUE" names one value of one of
// the game's JSON files and what to put there. FILE is relative to the assets folder
// ("config/turret_config.json"; a bare file name is looked for in config/ and worlds/). PATH
// walks the document: field names joined by dots, an array element by its index ("worlds[0]")
// or by a field of its own ("ATK[nameID=ATK_SPEED]"). VALUE is JSON (12, 0.5, true, "text"; a
// bare word is a text) and replaces a value of the same kind: an edit never adds a field, so a
// misspelt path is an error, not a silent no-op.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lab {

struct DataEdit {
    std::string file;    // as given
    std::string path;
    nlohmann::json value;
    std::string valueText;  // as given

    // "FILE:PATH=VALUE"; `error` says what is wrong, or is empty.
    static DataEdit Parse(std::string_view text, std::string& error);
    // "FILE:PATH=V1,V2,...": one edit per value.
    static std::vector<DataEdit> ParseSweep(std::string_view text, std::string& error);

    std::string ToString() const { return file + ":" + path + "=" + valueText; }
    // The file under `assets` this edit changes; throws engine::JsonError when there is none.
    std::filesystem::path Resolve(const std::filesystem::path& assets) const;
    // Puts the value into `document` (read from `source`, for messages); throws engine::JsonError
    // naming the file, the path and the step that failed.
    void Apply(nlohmann::json& document, const std::string& source) const;
};

// A copy of the assets folder that costs next to nothing: links to every file of `assets` but
// those `edits` change, which are written, changed, into `folder` (made, and emptied first).
// Throws engine::JsonError for an edit that does not fit its file.
void MakeDataFolder(const std::filesystem::path& assets, const std::vector<DataEdit>& edits,
                    const std::filesystem::path& folder);

}  // namespace lab
