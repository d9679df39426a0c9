/*
 * Turns "FILE:PATH=VALUE" texts into edits of JSON documents and builds a folder that looks like
 * the assets with those edits made. Parsing reports trouble through an error string, while
 * resolving, applying and writing throw engine::JsonError by way of Fail. MakeDataFolder drives
 * the second half: it resolves an edit to its file, parses that file once, and applies the edits
 * to the document in memory. Only when all of them fit does it touch the target folder, writing
 * the changed documents and linking the rest.
 */
#include "lab/DataEdit.h"

#include <map>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/JsonError.h"

namespace lab {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Being noreturn, it lets Select and Resolve end on a call to it without a return value.
[[noreturn]] void Fail(const std::string& message) { throw engine::JsonError(message); }

// The wording fits after "is" and "holds" in the messages of Select and Apply.
const char* Kind(const json& v) {
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a text";
    if (v.is_boolean()) return "true or false";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

// Parsing runs with exceptions off, so text that is no JSON comes back discarded and is kept as a
// string: 12 becomes a number, ATK a text. Quotes force a text, so "12" in quotes is not a number.
json ParseValue(std::string_view text) {
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) return json(std::string(text));
    return value;
}

// One step of a path: a field, then any number of selectors.
struct Step {
    // Empty when the step is selectors alone, as in "[0].name" on a document that is itself a
    // list.
    std::string field;
    std::vector<std::string> selectors;  // "3" or "nameID=ATK"
};

// Cuts a path into steps: "ATK[nameID=X].cost" gives the field ATK with the selector "nameID=X",
// then the field cost. `where` only serves the messages.
std::vector<Step> Steps(const std::string& path, const std::string& where) {
    std::vector<Step> steps;
    std::size_t i = 0;
    while (i < path.size()) {
        Step step;
        while (i < path.size() && path[i] != '.' && path[i] != '[') step.field += path[i++];
        while (i < path.size() && path[i] == '[') {
            // The first ']' closes the selector, so a selector's value cannot contain one.
            const std::size_t close = path.find(']', i);
            if (close == std::string::npos) Fail(where + ": '[' without ']'");
            step.selectors.push_back(path.substr(i + 1, close - i - 1));
            i = close + 1;
        }
        if (i < path.size()) {
            // Reached by text that directly follows a selector, such as "a[0]b".
            if (path[i] != '.') Fail(where + ": expected '.' or '[' after \"" + step.field + "\"");
            ++i;
        }
        // Catches a leading dot and two dots in a row.
        if (step.field.empty() && step.selectors.empty()) Fail(where + ": an empty step");
        steps.push_back(std::move(step));
    }
    if (steps.empty()) Fail(where + ": no path");
    return steps;
}

// Returns a reference into the document, not a copy, because Apply walks on from it and finally
// assigns through it.
json& Select(json& array, const std::string& selector, const std::string& at) {
    if (!array.is_array()) Fail(at + " is " + Kind(array) + ", not a list");
    const std::size_t eq = selector.find('=');
    if (eq == std::string::npos) {
        std::size_t index = 0;
        try {
            std::size_t used = 0;
            index = std::stoul(selector, &used);
            // stoul stops at the first character that is no digit, so "3x" would pass as 3 without
            // this check; the throw joins the failures of stoul itself in the catch below.
            if (used != selector.size()) throw std::invalid_argument(selector);
        } catch (const std::exception&) {
            Fail(at + ": [" + selector + "] is neither an index nor FIELD=VALUE");
        }
        if (index >= array.size())
            Fail(fmt::format("{}: [{}] is past the end (the list has {} elements)", at, index, array.size()));
        return array[index];
    }
    const std::string field = selector.substr(0, eq);
    const json wanted = ParseValue(selector.substr(eq + 1));
    json* found = nullptr;
    for (json& element : array) {
        if (!element.is_object() || !element.contains(field)) continue;
        const json& have = element[field];
        // The second test lets [id=7] find the text "7" as well as the number 7, since ParseValue
        // has already turned the selector's 7 into a number.
        const bool same = have == wanted || (have.is_string() && have.get<std::string>() == selector.substr(eq + 1));
        if (!same) continue;
        // The search goes on after a hit so that an ambiguous selector is refused instead of
        // silently taking the first element.
        if (found) Fail(at + ": [" + selector + "] matches more than one element");
        found = &element;
    }
    if (!found) Fail(at + ": no element has " + selector);
    return *found;
}

// The '=' that ends the path: the first outside a selector ("[nameID=ATK]").
std::size_t ValueStart(std::string_view text, std::size_t from) {
    int depth = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '[') ++depth;
        else if (text[i] == ']') --depth;
        else if (text[i] == '=' && depth == 0) return i;
    }
    return std::string_view::npos;
}

}  // namespace

// On an error the returned edit is only partly filled, so callers must look at `error` before
// using it.
DataEdit DataEdit::Parse(std::string_view text, std::string& error) {
    error.clear();
    DataEdit edit;
    const std::size_t colon = text.find(':');
    const std::size_t eq = colon == std::string_view::npos ? std::string_view::npos : ValueStart(text, colon);
    // Besides a missing separator this refuses an empty file (colon first) and an empty path ('='
    // right after the colon). Only the first colon and the first '=' outside brackets count, so
    // the value may contain both.
    if (colon == std::string_view::npos || eq == std::string_view::npos || colon == 0 || eq == colon + 1) {
        error = "expected FILE:PATH=VALUE, found '" + std::string(text) + "'";
        return edit;
    }
    edit.file = std::string(text.substr(0, colon));
    edit.path = std::string(text.substr(colon + 1, eq - colon - 1));
    edit.valueText = std::string(text.substr(eq + 1));
    if (edit.valueText.empty()) {
        error = "'" + std::string(text) + "' gives no value";
        return edit;
    }
    edit.value = ParseValue(edit.valueText);
    return edit;
}

// Either every value yields an edit or the result is empty and `error` is set.
std::vector<DataEdit> DataEdit::ParseSweep(std::string_view text, std::string& error) {
    std::vector<DataEdit> edits;
    // This checks the form and supplies file and path; its value is the whole list "V1,V2" and is
    // replaced for each edit below.
    const DataEdit first = Parse(text, error);
    if (!error.empty()) return edits;
    std::string_view values = text.substr(ValueStart(text, text.find(':')) + 1);
    std::set<std::string> seen;
    while (true) {
        const std::size_t comma = values.find(',');
        // Commas split without regard to JSON, so a value that contains a comma cannot be swept.
        const std::string value(values.substr(0, comma));
        if (value.empty()) {
            error = "'" + std::string(text) + "' has an empty value";
            return {};
        }
        // Values are compared as written: 1 and 1.0 count as two.
        if (!seen.insert(value).second) {
            error = "'" + std::string(text) + "' names the value " + value + " twice";
            return {};
        }
        DataEdit edit = first;
        edit.valueText = value;
        edit.value = ParseValue(value);
        edits.push_back(std::move(edit));
        if (comma == std::string_view::npos) break;
        values.remove_prefix(comma + 1);
    }
    return edits;
}

fs::path DataEdit::Resolve(const fs::path& assets) const {
    const fs::path given(file);
    // The path is normalised first, so "config/../../x" is seen as "../x" and refused too.
    if (given.is_absolute() || given.lexically_normal().string().starts_with(".."))
        Fail(ToString() + ": the file must lie in the assets folder " + assets.string());
    std::vector<fs::path> candidates = {given};
    if (!given.has_parent_path()) candidates = {given, fs::path("config") / given, fs::path("worlds") / given};
    // The normalised form makes "./config/a.json" and "config/a.json" the same key in
    // MakeDataFolder's map. The order of the candidates decides when a bare name exists in several
    // places: the assets folder itself, then config, then worlds.
    for (const fs::path& c : candidates)
        if (fs::is_regular_file(assets / c)) return c.lexically_normal();
    Fail(ToString() + ": " + (assets / given).string() + " is not a file of the assets");
}

// Walks to the value and replaces it as the very last act, so an edit that fails leaves the
// document as it was.
void DataEdit::Apply(json& document, const std::string& source) const {
    const std::string where = source + ": " + path;
    json* at = &document;
    std::string walked;
    for (const Step& step : Steps(path, where)) {
        if (!step.field.empty()) {
            walked += (walked.empty() ? "" : ".") + step.field;
            if (!at->is_object()) Fail(source + ": " + walked + ": the value before is " + Kind(*at) + ", not an object");
            // Must come before the [] below, which would add a missing field to the document.
            if (!at->contains(step.field)) Fail(source + ": " + walked + ": no such field");
            at = &(*at)[step.field];
        }
        for (const std::string& s : step.selectors) {
            at = &Select(*at, s, source + ": " + walked);
            walked += "[" + s + "]";
        }
    }
    // Whole numbers and fractions are one kind, so 3 may become 0.5. Lists, objects and null can
    // be walked through but not replaced.
    const bool sameKind = (at->is_number() && value.is_number()) || (at->is_string() && value.is_string()) ||
                          (at->is_boolean() && value.is_boolean());
    if (!sameKind)
        Fail(fmt::format("{}: {}: holds {} ({}), cannot take {} ({})", source, path, Kind(*at), at->dump(), Kind(value),
                         valueText));
    *at = value;
}

void MakeDataFolder(const fs::path& assets, const std::vector<DataEdit>& edits, const fs::path& folder) {
    // The changed documents, by their place in the assets.
    std::map<fs::path, json> changed;
    // Edits of one file share one document and apply in order, so a later edit of the same value
    // wins.
    for (const DataEdit& edit : edits) {
        const fs::path file = edit.Resolve(assets);
        auto it = changed.find(file);
        if (it == changed.end()) it = changed.emplace(file, engine::Json::ParseFile(assets / file)).first;
        edit.Apply(it->second, (assets / file).string());
    }
    std::set<fs::path> folders;  // those holding a changed file, which are made, not linked
    for (const auto& [file, document] : changed)
        for (fs::path p = file.parent_path(); !p.empty(); p = p.parent_path()) folders.insert(p);

    // The old content goes only now, after every edit has been applied: a misspelt path leaves an
    // existing folder alone.
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) Fail("cannot make " + folder.string() + ": " + ec.message());
    // The link targets are built from this path, and a relative target would be looked up from the
    // link's own folder.
    const fs::path source = fs::absolute(assets);
    // Takes itself as a parameter because a lambda has no name to call itself by.
    auto fill = [&](auto& self, const fs::path& relative) -> void {
        for (const fs::directory_entry& entry : fs::directory_iterator(source / relative)) {
            const fs::path name = relative / entry.path().filename();
            // A folder without a changed file becomes a single link for its whole tree. One that
            // holds a changed file must be a real folder, or the write would go through the link
            // into the assets.
            if (const auto it = changed.find(name); it != changed.end()) {
                const engine::IoStatus written = engine::File::WriteAllText(folder / name, it->second.dump(1) + "\n");
                if (!written.Ok()) Fail("cannot write " + (folder / name).string());
            } else if (folders.count(name)) {
                fs::create_directories(folder / name, ec);
                self(self, name);
            } else {
                fs::create_symlink(entry.path(), folder / name, ec);
            }
            if (ec) Fail("cannot make " + (folder / name).string() + ": " + ec.message());
        }
    };
    fill(fill, fs::path());
}

}  // namespace lab
