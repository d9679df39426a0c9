/*
 * Turns CSV text into a table of texts by key and answers lookups in the current language. A load
 * builds a complete Table on the side with BuildTable, which throws for a bad header but only logs
 * and skips a bad row, and then moves it into the State held by the current Context. Lookups go
 * through that State: GetText finds the entry and picks the text at currentIndex, falling back to
 * the key with a warning from WarnOnce. The code relies on currentIndex and currentLanguage naming
 * the same column, and on each entry having one text per language.
 */
#include "engine/text/LocalizationManager.h"

#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Context.h"
#include "engine/io/File.h"
#include "engine/log/Debug.h"
#include "engine/log/Excerpt.h"
#include "engine/text/Csv.h"
#include "engine/text/FormatPattern.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "[LocalizationManager] ";

struct Entry {
    std::size_t line = 0;            // where the key is defined, for duplicate reports
    std::vector<std::string> texts;  // one per language, in header order
};

// Built whole by BuildTable before it replaces the one in State. The std::less<> comparator lets
// entries be searched with a string_view, without making a std::string for each lookup.
struct Table {
    std::string source;
    std::vector<std::string> languages;
    std::map<std::string, Entry, std::less<>> entries;
};

// currentIndex is the position of currentLanguage in table.languages, so the two change together.
// An empty currentLanguage means that no table is loaded, since BuildTable refuses unnamed
// columns.
struct State {
    Table table;
    std::string currentLanguage;
    std::size_t currentIndex = 0;
    // (language, key) pairs already warned about.
    std::set<std::pair<std::string, std::string>, std::less<>> warned;
};

State& Current() { return Context::Current().Get<State>(); }

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// "English, Japanese": the languages after the first `present` ones.
std::string MissingLanguages(const std::vector<std::string>& languages, std::size_t present) {
    // With the languages English, Japanese and German and present = 1, the result is "Japanese,
    // German".
    std::string names;
    for (std::size_t i = present; i < languages.size(); ++i) names += (names.empty() ? "" : ", ") + languages[i];
    return names;
}

// Logs a row the table leaves out: "SOURCE:LINE: PROBLEM; the row is skipped".
void SkipRow(const std::string& source, std::size_t line, std::string_view problem) {
    Debug::LogError(fmt::format("{}{}:{}: {}; the row is skipped", kTag, source, line, problem));
}

// Why `key`'s texts cannot be used, or "".
std::string CheckTexts(const Table& table, const std::vector<std::string>& texts) {
    // Indexing table.languages by i relies on the caller having turned away rows with more cells
    // than the header. Empty texts pass as patterns.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (auto problem = CheckFormatPattern(texts[i]))
            return fmt::format("its {} text is not a pattern the game can use: {}", table.languages[i], *problem);
    }
    return {};
}

Table BuildTable(std::string_view text, const std::string& source) {
    std::vector<CsvError> broken;
    std::vector<CsvRow> rows = ParseCsv(text, source, &broken);
    // Without its header the table cannot be read at all.
    if (!broken.empty() && broken.front().Line() == 1) {
        throw LocalizationError(source, 1, broken.front().Problem());
    }
    if (rows.empty() || rows.front().IsBlank() || rows.front().line != 1)
        throw LocalizationError(source, 1, "missing header row (expected: Key,<language>,...)");

    Table table;
    table.source = source;
    const CsvRow& header = rows.front();
    if (header.cells.size() < 2) {
        throw LocalizationError(source, header.line,
                                "the header has no language columns after the key column");
    }
    // Column 0 holds the keys, so language i - 1 belongs to cell i. The message below counts
    // columns from 1 and so prints i + 1.
    for (std::size_t i = 1; i < header.cells.size(); ++i) {
        const std::string name(Trim(header.cells[i]));
        if (name.empty()) {
            throw LocalizationError(source, header.line,
                                    fmt::format("language column {} has no name", i + 1));
        }
        // Names must be unique because languages are looked up by name; a second column of the
        // same name could not be told from the first.
        for (const std::string& other : table.languages) {
            if (other == name) {
                throw LocalizationError(source, header.line,
                                        fmt::format("language \"{}\" appears twice in the header", Excerpt(name)));
            }
        }
        table.languages.push_back(name);
    }

    // A bad row costs that row only: it is logged with its line and the others load.
    for (const CsvError& e : broken) SkipRow(source, e.Line(), e.Problem());
    const std::size_t columns = header.cells.size();
    for (std::size_t r = 1; r < rows.size(); ++r) {
        CsvRow& row = rows[r];
        if (row.IsBlank()) continue;
        // This has to come before CheckTexts, which looks up a language name for each text. With a
        // header of 3 cells, a row of 4 would give it a third text but only two languages.
        if (row.cells.size() > columns) {
            SkipRow(source, row.line,
                    fmt::format("the row has {} cells but the header has {} (an unquoted comma in a text?)",
                                row.cells.size(), columns));
            continue;
        }
        std::string key(Trim(row.cells.front()));
        if (key.empty()) {
            SkipRow(source, row.line, "the row has texts but no key");
            continue;
        }
        // The first definition wins. Rows skipped for other reasons never enter entries, so a
        // later good row with the same key still loads.
        if (const auto it = table.entries.find(key); it != table.entries.end()) {
            SkipRow(source, row.line,
                    fmt::format("duplicate key \"{}\" (first defined on line {})", Excerpt(key), it->second.line));
            continue;
        }
        Entry entry;
        entry.line = row.line;
        // This moves the strings out but leaves the cells vector at its size, so row.cells.size()
        // below still gives the row's real width.
        entry.texts.assign(std::make_move_iterator(row.cells.begin() + 1),
                           std::make_move_iterator(row.cells.end()));
        if (const std::string problem = CheckTexts(table, entry.texts); !problem.empty()) {
            SkipRow(source, row.line, fmt::format("the row \"{}\": {}", Excerpt(key), problem));
            continue;
        }
        // The cell count includes the key: a row of 2 under a header of 4 has 1 text, so the names
        // reported start at language 1.
        if (row.cells.size() < columns) {
            // Kept, so the other languages still show; the missing texts show the key.
            Debug::LogWarning(fmt::format("{}{}:{}: the row \"{}\" has {} cells but the header has {}; the texts of {} "
                                          "are missing",
                                          kTag, source, row.line, Excerpt(key), row.cells.size(), columns,
                                          MissingLanguages(table.languages, row.cells.size() - 1)));
        }
        // Fills the missing texts with empty strings, so GetText can index by currentIndex without
        // a bounds check.
        entry.texts.resize(table.languages.size());
        table.entries.emplace(std::move(key), std::move(entry));
    }
    return table;
}

// The language is part of the remembered pair, so a key missing in two languages is reported once
// for each. Switching back to an earlier language does not repeat its warnings; only a load or
// Reset forgets them.
void WarnOnce(State& state, std::string_view key, std::string_view problem) {
    auto pair = std::make_pair(state.currentLanguage, std::string(key));
    if (state.warned.count(pair)) return;
    state.warned.insert(std::move(pair));
    if (state.currentLanguage.empty()) {
        Debug::LogWarning(fmt::format("{}{} for key \"{}\" (no table loaded); showing the key", kTag,
                                      problem, Excerpt(key)));
    } else {
        Debug::LogWarning(fmt::format("{}{} for key \"{}\" in language \"{}\"; showing the key", kTag,
                                      problem, Excerpt(key), state.currentLanguage));
    }
}

}  // namespace

void LocalizationManager::LoadFromString(std::string_view text, std::string_view sourceName) {
    // Everything that can reject the source happens here, before the State is touched, so a throw
    // leaves the previous table and language in use.
    Table table = BuildTable(text, std::string(sourceName));

    State& state = Current();
    // An index equal to the number of languages stands for "not found". The search goes by name
    // because columns may have moved: German at index 2 in the old table may be at 1 in the new
    // one.
    std::size_t index = table.languages.size();
    for (std::size_t i = 0; i < table.languages.size(); ++i)
        if (table.languages[i] == state.currentLanguage) index = i;
    if (index == table.languages.size()) {
        // No warning on a first load, when there is no earlier choice to lose.
        if (!state.currentLanguage.empty()) {
            Debug::LogWarning(fmt::format("{}{} has no language \"{}\"; switching to \"{}\"", kTag,
                                          table.source, state.currentLanguage, table.languages.front()));
        }
        index = 0;
    }
    // The local table is empty-handed after this move, so the name is read from state.table. The
    // index has to be found before it.
    state.table = std::move(table);
    state.currentIndex = index;
    state.currentLanguage = state.table.languages[index];
    state.warned.clear();
}

void LocalizationManager::Load(const std::filesystem::path& path) {
    const std::string source = path.string();
    auto text = File::ReadAllText(path);
    if (!text) {
        // The error names the path already ("PATH: cannot read: ..."); say it once.
        std::string_view problem = text.Error();
        // substr shortens its count to the text available, so a message shorter than the prefix
        // just compares unequal.
        if (problem.substr(0, source.size() + 2) == source + ": ") problem.remove_prefix(source.size() + 2);
        throw LocalizationError(source, 0, std::string(problem));
    }
    LoadFromString(*text, source);
}

bool LocalizationManager::TryLoad(const std::filesystem::path& path) {
    // Only LocalizationError is turned into false; other exceptions pass on to the caller.
    try {
        Load(path);
        return true;
    } catch (const LocalizationError& e) {
        Debug::LogError(fmt::format("{}{}; keeping the previous table", kTag, e.what()));
        return false;
    }
}

std::string LocalizationManager::GetText(std::string_view key) {
    State& state = Current();
    const auto it = state.table.entries.find(key);
    if (it == state.table.entries.end()) {
        WarnOnce(state, key, "no text");
        return std::string(key);
    }
    const std::string& text = it->second.texts[state.currentIndex];
    if (text.empty()) {
        WarnOnce(state, key, "empty text");
        return std::string(key);
    }
    return text;
}

// True as well for a key whose text is empty in the current language, where GetText returns the
// key.
bool LocalizationManager::HasKey(std::string_view key) {
    const State& state = Current();
    return state.table.entries.find(key) != state.table.entries.end();
}

bool LocalizationManager::SetCurrentLanguage(std::string_view language) {
    State& state = Current();
    for (std::size_t i = 0; i < state.table.languages.size(); ++i) {
        if (state.table.languages[i] == language) {
            state.currentIndex = i;
            state.currentLanguage = state.table.languages[i];
            return true;
        }
    }
    Debug::LogWarning(fmt::format("{}unknown language \"{}\"; keeping \"{}\"", kTag, Excerpt(language),
                                  state.currentLanguage));
    return false;
}

// This and the other getters that return references refer into the State, so a later load changes
// what the caller sees through them.
const std::string& LocalizationManager::CurrentLanguage() { return Current().currentLanguage; }

const std::vector<std::string>& LocalizationManager::Languages() { return Current().table.languages; }

std::size_t LocalizationManager::KeyCount() { return Current().table.entries.size(); }

const std::string& LocalizationManager::SourceName() { return Current().table.source; }

void LocalizationManager::Reset() { Current() = State{}; }

}  // namespace engine
