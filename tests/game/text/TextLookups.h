#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game::testing {

// The text keys C++ sources look up, found as a reader finds them:
//   - GetText with a string literal: GetText("HOME_BATTLE");
//   - a function that hands one of its parameters on to GetText (or to another such function),
//     called with a literal in that place: T("START_GAME"), Label(parent, "TUT_TITLE", 24);
//   - a lookup inside the pattern argument of FormatPattern is a format pattern used with the
//     arguments after it: FormatPattern(GetText("HOME_WORLD"), world + 1) passes one, and so is
//     a function that does that with a key parameter and its parameter pack:
//     SetLabelFormat(label, "HOME_WORLD", world + 1);
//   - a named string constant stands for its text: GetText(kTitleKey) with
//     `constexpr const char* kTitleKey = "TUT_TITLE";`;
//   - SetLangLabel(text, "TAB_FACTORY") (the label keeps its key and looks it up);
//   - a field or constant named as a key given a key-shaped text: `.labelKey = "TAB_HOME"`, and
//     the same member given in a braced list: {"AttackTab", "icon_sword", "BOARD_TAB_ATTACK"}
//     for `struct TabSpec { std::string name; std::string icon; std::string labelKey; };`.
// Comments are not code. Keys formed at run time (from authored data) are not found here.
class TextLookups {
public:
    TextLookups();
    ~TextLookups();
    TextLookups(TextLookups&&) noexcept;
    TextLookups& operator=(TextLookups&&) noexcept;

    std::set<std::string> keys;
    // Key -> the argument counts it is formatted with.
    std::map<std::string, std::set<std::size_t>> formatted;
    // Key -> "file:line" of its first lookup, for messages.
    std::map<std::string, std::string> where;

    void Add(std::string_view source, const std::string& fileName);
    // Every .h and .cpp below `dir`.
    void AddTree(const std::filesystem::path& dir);

private:
    struct Source;
    void Read(std::string_view source, const std::string& fileName);
    void Resolve();
    std::vector<std::string> KeysOf(const std::string& name, const std::vector<std::string>& args) const;
    bool ArgumentText(const std::string& arg, std::string& value) const;
    void CollectKeyFields(const std::string& code, const std::string& file);
    void CollectKeyMembers(const std::string& code);
    void CollectBracedKeys(const std::string& code, const std::string& file);

    std::vector<std::unique_ptr<Source>> sources_;
    std::map<std::string, std::set<std::size_t>> wrappers_;  // function -> indexes of its key parameters
    // Functions that format the text of a key parameter with their own arguments:
    // SetLabelFormat(label, key, args...) formats `key` with what follows it.
    struct FormatWrapper {
        std::size_t key = 0;
        std::size_t fixed = 0;      // arguments the function adds itself
        std::size_t pack = SIZE_MAX;  // index of its parameter pack, whose arguments it passes on
    };
    std::map<std::string, FormatWrapper> formatWrappers_;
    std::map<std::string, std::string> constants_;  // named string constants of the sources
    std::map<std::string, std::string> fieldKeys_;  // keys given to fields named as keys
    // Aggregates with a member named as a key: member count -> index of that member.
    std::set<std::pair<std::size_t, std::size_t>> keyMembers_;
    std::vector<std::pair<std::string, std::string>> codes_;  // (file, code) for the braced lists
};

// The positional placeholders of a format pattern: "{0} of {1}" gives {0, 1}; "{{" and "}}" are
// literal braces.
std::set<std::size_t> Placeholders(std::string_view pattern);

}  // namespace game::testing
