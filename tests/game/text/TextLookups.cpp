/*
 * Finds the text keys that C++ sources look up, without compiling them: a small scanner blanks
 * comments, skips literals and collects calls, definitions, constants and key-like fields. Read()
 * does this per source, and Resolve() then works over everything read so far, because a function
 * that passes its parameter on to GetText() may be defined in another source than its callers. The
 * results are the keys, the place of each, and the numbers of arguments with which each key's text
 * is formatted. Placeholders() gives the other side of that comparison, the argument indexes a
 * pattern uses.
 */
#include "game/text/TextLookups.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace game::testing {

namespace {

// The cast matters: the character functions are undefined for negative values, which the bytes of
// Chinese text have where char is signed.
bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Index just after the string or character literal that starts at i.
std::size_t SkipLiteral(std::string_view s, std::size_t i) {
    // A raw string has no escapes and ends only at its own delimiter. For R"re(a)re" the text
    // between the quote and the bracket is re, so the end is )re" and quotes before that do not
    // count.
    if (s[i] == 'R') {  // R"delim( ... )delim"
        const std::size_t open = s.find('(', i);
        const std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
        const std::size_t end = s.find(close, open);
        return end == std::string_view::npos ? s.size() : end + close.size();
    }
    // In a plain literal a backslash takes the next character with it, so an escaped quote does
    // not end it.
    const char q = s[i++];
    while (i < s.size() && s[i] != q) i += s[i] == '\\' ? 2 : 1;
    // One past the closing quote; for a literal that never closes, the end of the text.
    return std::min(i + 1, s.size());
}

bool LiteralStartsAt(std::string_view s, std::size_t i) {
    if (s[i] == '"') return true;
    // The character before R must not belong to a name, or an identifier that ends in R would be
    // read as a raw string prefix.
    if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"') return i == 0 || !IsIdent(s[i - 1]);
    // A quote after a hex digit is a digit separator (1'000), not a character literal.
    return s[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(s[i - 1])));
}

// The source with comments blanked; literals, positions and line breaks stay.
std::string WithoutComments(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < s.size();) {
        // Literals are passed over first, so that the // of an address inside a string is not
        // blanked. In turn a comment is jumped as a whole, so an apostrophe in it starts no
        // literal.
        if (LiteralStartsAt(s, i)) {
            i = SkipLiteral(s, i);
            continue;
        }
        // Stays equal to i when no comment starts here. An unclosed comment runs to the end of the
        // text.
        std::size_t end = i;
        if (s.compare(i, 2, "//") == 0) end = std::min(s.find('\n', i), s.size());
        else if (s.compare(i, 2, "/*") == 0) end = std::min(s.find("*/", i + 2), s.size() - 2) + 2;
        if (end == i) {
            ++i;
            continue;
        }
        // Blanks instead of removal keep every offset and line number valid for the original
        // source.
        for (std::size_t k = i; k < end; ++k)
            if (out[k] != '\n') out[k] = ' ';
        i = end;
    }
    return out;
}

std::string Trim(std::string_view a) {
    std::size_t b = 0, e = a.size();
    while (b < e && IsSpace(a[b])) ++b;
    while (e > b && IsSpace(a[e - 1])) --e;
    return std::string(a.substr(b, e - b));
}

// The top-level pieces between the bracket at `open` and its partner, split at commas; `close`
// receives the partner's index.
std::vector<std::string> Split(std::string_view s, std::size_t open, std::size_t& close) {
    // Brackets of the three kinds share one depth counter, so a comma inside a nested call or list
    // does not split. "(a, f(b, c))" gives "a" and "f(b, c)".
    std::vector<std::string> parts;
    std::size_t start = open + 1, i = open + 1;
    int depth = 0;
    for (; i < s.size(); ++i) {
        if (LiteralStartsAt(s, i)) {
            // One back, because the loop's own step adds it again.
            i = SkipLiteral(s, i) - 1;
            continue;
        }
        const char c = s[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        else if (c == ')' || c == ']' || c == '}') {
            // At depth 0 a closing bracket is the partner of the one at `open`; deeper ones only
            // lower the depth.
            if (depth-- == 0) break;
        } else if (c == ',' && depth == 0) {
            parts.push_back(Trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    // Without a partner the index is the size of the text, and the rest counts as the last piece.
    close = std::min(i, s.size());
    const std::string last = Trim(s.substr(start, close - start));
    // Empty brackets give no piece at all, so "()" has no arguments, while an empty piece after a
    // comma is kept and counted.
    if (!last.empty() || !parts.empty()) parts.push_back(last);
    return parts;
}

// Keywords that may stand before a bracket. Without this list "if (x) {" would look like the
// definition of a function named if.
const std::set<std::string, std::less<>> kNotCalls = {"if",     "for",    "while",    "switch",  "catch",
                                                      "return", "sizeof", "decltype", "alignof", "static_assert"};

// A call and a definition share this type because both start as a name with a bracketed list; what
// tells them apart later is whether the body is empty.
struct Call {
    std::string name;
    std::vector<std::string> args;  // for a definition: the parameter declarations
    std::size_t line = 0;
    std::string body;               // a definition's body; empty for a call
    std::vector<Call> inner;        // the calls in that body
};

// Every call and function definition in `code` (comments removed), nested ones included.
std::vector<Call> CallsIn(std::string_view code) {
    // The scan continues right behind each name and not behind its closing bracket, so calls
    // within arguments and bodies also get entries in this same flat list. A definition's body is
    // scanned once more for `inner`, whose line numbers count from the start of the body.
    std::vector<Call> calls;
    std::size_t line = 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\n') ++line;
        if (LiteralStartsAt(code, i)) {
            const std::size_t end = SkipLiteral(code, i);
            // A raw string may span lines; these line breaks are skipped by the jump and have to
            // be added here.
            line += static_cast<std::size_t>(std::count(code.begin() + static_cast<std::ptrdiff_t>(i),
                                                        code.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
            i = end - 1;
            continue;
        }
        // Only the first character of a name goes on from here, so each name is looked at once and
        // numbers are not taken for names.
        if (!IsIdent(code[i]) || (i > 0 && IsIdent(code[i - 1])) || std::isdigit(static_cast<unsigned char>(code[i])))
            continue;
        std::size_t end = i;
        while (end < code.size() && IsIdent(code[end])) ++end;
        std::size_t open = end;
        while (open < code.size() && (code[open] == ' ' || code[open] == '\t')) ++open;
        const std::string_view name = code.substr(i, end - i);
        if (open >= code.size() || code[open] != '(' || kNotCalls.count(name)) {
            i = end - 1;
            continue;
        }
        Call call{std::string(name), {}, line, {}, {}};
        std::size_t close = open;
        call.args = Split(code, open, close);
        // A definition: the parameter list is followed by its body (after qualifiers).
        std::size_t after = close + 1;
        // Qualifiers may come in any order, as in "const noexcept override {", so the loop repeats
        // until a round finds none. The character after the word is checked so that a longer name
        // such as constant is not accepted.
        for (;;) {
            while (after < code.size() && IsSpace(code[after])) ++after;
            bool qualifier = false;
            for (std::string_view q : {"const", "override", "noexcept", "final"})
                if (code.compare(after, q.size(), q) == 0 && (after + q.size() >= code.size() || !IsIdent(code[after + q.size()]))) {
                    after += q.size();
                    qualifier = true;
                }
            if (!qualifier) break;
        }
        if (after < code.size() && code[after] == '{') {
            std::size_t bodyEnd = after;
            // Called only to find the closing brace of the body.
            Split(code, after, bodyEnd);
            call.body = std::string(code.substr(after + 1, bodyEnd - after - 1));
            call.inner = CallsIn(call.body);
        }
        calls.push_back(std::move(call));
        i = end - 1;
    }
    return calls;
}

// A parameter's name: the last identifier before a default value.
std::string ParameterName(std::string decl) {
    // The default value is cut off first, or its last word would be taken: "const std::string& key
    // = kNone" gives key. What follows the name is skipped too, so "kTitle[]" gives kTitle.
    if (const auto eq = decl.find('='); eq != std::string::npos) decl.resize(eq);
    std::size_t end = decl.size();
    while (end > 0 && !IsIdent(decl[end - 1])) --end;
    std::size_t begin = end;
    while (begin > 0 && IsIdent(decl[begin - 1])) --begin;
    return decl.substr(begin, end - begin);
}

// The value of an argument that is exactly one plain string literal.
bool Literal(const std::string& arg, std::string& value) {
    // At least one character is needed between the quotes, so an empty literal is no key.
    if (arg.size() < 3 || arg.front() != '"' || arg.back() != '"') return false;
    // Written before the last check, so `value` may have changed even when the result is false;
    // callers use it only on true.
    value = arg.substr(1, arg.size() - 2);
    // A quote inside means several joined literals and a backslash means an escape; neither is one
    // plain text, so both are refused.
    return value.find_first_of("\"\\") == std::string::npos;
}

// Named string constants: `NAME = "text"` in a const or constexpr declaration.
void CollectConstants(std::string_view code, std::map<std::string, std::string>& out) {
    // Every equals sign is a candidate, and the checks below sort out comparisons and compound
    // assignments by the character before it.
    for (std::size_t eq = code.find('='); eq != std::string_view::npos; eq = code.find('=', eq + 1)) {
        std::size_t v = eq + 1;
        while (v < code.size() && IsSpace(code[v])) ++v;
        if (v >= code.size() || code[v] != '"' || (eq > 0 && std::string_view("=!<>+-*/").find(code[eq - 1]) != std::string_view::npos))
            continue;
        const std::size_t end = SkipLiteral(code, v);
        // The literal must be the whole value, so an initializer that goes on after it is left
        // out.
        if (end >= code.size() || code[end] != ';') continue;
        // The declaration is taken from the start of the line, so const and the name must stand on
        // the same line as the equals sign.
        const std::size_t lineStart = code.rfind('\n', eq) == std::string_view::npos ? 0 : code.rfind('\n', eq) + 1;
        const std::string_view decl = code.substr(lineStart, eq - lineStart);
        if (decl.find("const") == std::string_view::npos) continue;
        std::string value;
        // Stored by the bare name without its scope; when a name comes up again, the later value
        // replaces the earlier one.
        if (Literal(std::string(code.substr(v, end - v)), value)) out[ParameterName(std::string(decl))] = value;
    }
}

}  // namespace

// Defined here because it uses Call, which is local to this source.
struct TextLookups::Source {
    std::string file;
    std::vector<Call> calls;
};

// A literal argument, or a named string constant (qualified or not).
bool TextLookups::ArgumentText(const std::string& arg, std::string& value) const {
    if (Literal(arg, value)) return true;
    // Whatever stands before the last colon is dropped, so "keys::kTitle" is found under kTitle,
    // the form in which constants are stored.
    const std::size_t colon = arg.rfind(':');
    const std::string name = colon == std::string::npos ? arg : arg.substr(colon + 1);
    const auto it = constants_.find(name);
    if (it == constants_.end()) return false;
    value = it->second;
    return true;
}

// SetLangLabel(text, key) keeps the key on the label and writes its text.
TextLookups::TextLookups() : wrappers_{{"SetLangLabel", {1}}} {}
// The destructor and the moves are defaulted here and not in the class, because destroying the
// owned Source objects needs the complete type.
TextLookups::~TextLookups() = default;
TextLookups::TextLookups(TextLookups&&) noexcept = default;
TextLookups& TextLookups::operator=(TextLookups&&) noexcept = default;

void TextLookups::Add(std::string_view source, const std::string& fileName) {
    // Resolving after every single source gives complete results at once; AddTree() reads many
    // first and resolves once.
    Read(source, fileName);
    Resolve();
}

void TextLookups::Read(std::string_view source, const std::string& fileName) {
    const std::string code = WithoutComments(source);
    CollectConstants(code, constants_);
    CollectKeyFields(code, fileName);
    CollectKeyMembers(code);
    // The blanked text is kept because braced lists can be judged only after the key members of
    // every struct are known, and a struct may be read later than a list that fills it.
    codes_.emplace_back(fileName, code);
    sources_.push_back(std::make_unique<Source>(Source{fileName, CallsIn(code)}));
}

// Fields and constants named as keys, given a text key: `.labelKey = "TAB_FACTORY"`.
void TextLookups::CollectKeyFields(const std::string& code, const std::string& file) {
    // The name must end in key, Key or KEY, and the text must be capitals, digits and underscores
    // starting with a capital, so `key = "save_slot"` does not count.
    static const std::regex field(R"re((\w*(?:key|Key|KEY))\s*=\s*"([A-Z][A-Z0-9_]*)")re");
    std::size_t line = 1, counted = 0;
    for (std::sregex_iterator it(code.begin(), code.end(), field), end; it != end; ++it) {
        const auto pos = static_cast<std::size_t>(it->position());
        // Only the stretch since the previous match is counted, so the text is gone through once
        // for its line numbers.
        line += static_cast<std::size_t>(std::count(code.begin() + static_cast<std::ptrdiff_t>(counted),
                                                    code.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
        counted = pos;
        fieldKeys_.emplace((*it)[2].str(), file + ":" + std::to_string(line));
    }
}

std::vector<std::string> TextLookups::KeysOf(const std::string& name, const std::vector<std::string>& args) const {
    std::vector<std::string> keys;
    std::string key;
    // GetText() takes its key first; a wrapper may have several key positions, each of which can
    // add a key. Arguments that are neither a literal nor a known constant give nothing.
    if (name == "GetText" && !args.empty() && ArgumentText(args[0], key)) keys.push_back(key);
    if (const auto w = wrappers_.find(name); w != wrappers_.end())
        for (std::size_t index : w->second)
            if (index < args.size() && ArgumentText(args[index], key)) keys.push_back(key);
    return keys;
}

// Members named as keys, by their place in their struct: `std::string labelKey;`.
void TextLookups::CollectKeyMembers(const std::string& code) {
    // A struct with a base class does not match, because the brace has to follow the name or
    // final.
    static const std::regex head(R"re(\b(?:struct|class)\s+\w+\s*(?:final\s*)?\{)re");
    static const std::regex member(R"re(^\s*(?:const\s+)?[\w:<>]+[\s*&]+(\w+)\s*(?:=[^;]*|\{[^;]*\})?\s*;)re");
    for (std::sregex_iterator it(code.begin(), code.end(), head), end; it != end; ++it) {
        std::size_t close = 0;
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
        const std::vector<std::string> parts = Split(code, open, close);
        std::string body = code.substr(open + 1, close - open - 1);
        // A bracket hints at functions or computed values, where the order of the members says
        // nothing about a braced list.
        if (body.find('(') != std::string::npos) continue;  // only plain aggregates
        std::vector<std::string> names;
        std::stringstream lines(body);
        for (std::string statement; std::getline(lines, statement, ';');) {
            std::smatch m;
            // The semicolon was eaten by getline() and the pattern needs it as the end of the
            // declaration.
            const std::string withSemicolon = statement + ";";
            if (std::regex_search(withSemicolon, m, member)) names.push_back(m[1].str());
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& n = names[i];
            const bool isKey = n.size() >= 3 && (n.ends_with("key") || n.ends_with("Key") || n.ends_with("KEY"));
            // The pair is the number of members and the place of the key. A struct with icon,
            // labelKey and order gives {3, 1}.
            if (isKey) keyMembers_.insert({names.size(), i});
        }
        (void)parts;
    }
}

// Braced lists as long as such a struct with a key-shaped text in the key member's place.
void TextLookups::CollectBracedKeys(const std::string& code, const std::string& file) {
    static const std::regex keyShaped(R"re("[A-Z][A-Z0-9_]*")re");
    std::size_t line = 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\n') ++line;
        if (LiteralStartsAt(code, i)) {
            i = SkipLiteral(code, i) - 1;
            continue;
        }
        if (code[i] != '{') continue;
        std::size_t close = 0;
        const std::vector<std::string> items = Split(code, i, close);
        // With the pair {3, 1}, the list {"a.png", "TAB_FACTORY", 2} has three items and a
        // key-shaped one at index 1, so TAB_FACTORY is taken. The struct's type is not compared,
        // only length, place and shape. Nested lists are reached as well, because the scan walks
        // on into the braces.
        for (const auto& [count, index] : keyMembers_)
            if (items.size() == count && std::regex_match(items[index], keyShaped))
                fieldKeys_.emplace(items[index].substr(1, items[index].size() - 2), file + ":" + std::to_string(line));
    }
}

void TextLookups::Resolve() {
    // Functions that hand a parameter on to a lookup, found until no new one turns up.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& source : sources_)
            for (const Call& def : source->calls) {
                if (def.body.empty()) continue;
                for (std::size_t p = 0; p < def.args.size(); ++p) {
                    // Skipping known pairs also keeps `grew` false once nothing is new, which is
                    // what ends the loop.
                    if (wrappers_.count(def.name) && wrappers_.at(def.name).count(p)) continue;
                    const std::string param = ParameterName(def.args[p]);
                    if (param.empty()) continue;
                    for (const Call& inner : def.inner) {
                        auto passes = [&](std::size_t index) {
                            // The parameter must be handed on unchanged or moved; an expression
                            // built from it is not the key itself.
                            return index < inner.args.size() &&
                                   (inner.args[index] == param || inner.args[index] == "std::move(" + param + ")");
                        };
                        const bool direct = inner.name == "GetText" && passes(0);
                        const auto w = wrappers_.find(inner.name);
                        const bool forwarded = w != wrappers_.end() && std::any_of(w->second.begin(), w->second.end(), passes);
                        if (direct || forwarded) {
                            // Wrappers are known by bare name, so overloads and methods of the
                            // same name in different classes share one set of positions.
                            wrappers_[def.name].insert(p);
                            grew = true;
                            break;
                        }
                    }
                }
            }
    }
    // Functions that format a key parameter's text: FormatPattern(lookup(key), ..., args...).
    for (const auto& source : sources_)
        for (const Call& def : source->calls) {
            if (def.body.empty()) continue;
            for (const Call& inner : def.inner) {
                if (inner.name != "FormatPattern" || inner.args.empty()) continue;
                for (std::size_t p = 0; p < def.args.size(); ++p) {
                    const std::string param = ParameterName(def.args[p]);
                    bool looksUp = false;
                    // The first argument is scanned again as code, so the lookup is found even
                    // when it is nested in another call.
                    for (const Call& lookup : CallsIn(inner.args[0])) {
                        const bool direct = lookup.name == "GetText" && !lookup.args.empty() && lookup.args[0] == param;
                        const auto w = wrappers_.find(lookup.name);
                        const bool forwarded = w != wrappers_.end() &&
                                               std::any_of(w->second.begin(), w->second.end(), [&](std::size_t i) {
                                                   return i < lookup.args.size() && lookup.args[i] == param;
                                               });
                        looksUp = looksUp || direct || forwarded;
                    }
                    if (!looksUp) continue;
                    FormatWrapper f;
                    f.key = p;
                    // The arguments after the pattern: FormatPattern(GetText(key), a, b) gives 2.
                    f.fixed = inner.args.size() - 1;
                    const std::string& last = inner.args.back();
                    // A parameter pack stands for as many arguments as the caller passes, so it is
                    // taken out of the fixed number and its position is remembered for counting at
                    // each call.
                    if (inner.args.size() > 1 && last.ends_with("...")) {
                        const std::string packName = Trim(std::string_view(last).substr(0, last.size() - 3));
                        for (std::size_t q = 0; q < def.args.size(); ++q)
                            if (def.args[q].find("...") != std::string::npos && ParameterName(def.args[q]) == packName) {
                                f.pack = q;
                                --f.fixed;
                            }
                    }
                    formatWrappers_[def.name] = f;
                }
            }
        }

    // The results are rebuilt from scratch on each run, while wrappers and field keys stay and
    // only grow.
    keys.clear();
    formatted.clear();
    where.clear();
    for (const auto& [file, code] : codes_) CollectBracedKeys(code, file);
    for (const auto& [key, at] : fieldKeys_) {
        keys.insert(key);
        where.emplace(key, at);
    }
    for (const auto& source : sources_)
        for (const Call& call : source->calls) {
            // A definition's list holds declarations, not values; the calls inside its body have
            // entries of their own.
            if (!call.body.empty()) continue;
            for (const std::string& key : KeysOf(call.name, call.args)) {
                keys.insert(key);
                where.emplace(key, source->file + ":" + std::to_string(call.line));
            }
            if (const auto f = formatWrappers_.find(call.name); f != formatWrappers_.end()) {
                std::string key;
                const FormatWrapper& w = f->second;
                // For a wrapper with the parameters (key, args...), pack is 1 and fixed is 0, so a
                // call with a key and two values has 3 - 1 = 2 format arguments. The minimum keeps
                // a call that passes fewer arguments than that from wrapping below zero.
                if (w.key < call.args.size() && ArgumentText(call.args[w.key], key))
                    formatted[key].insert(w.fixed + (w.pack == SIZE_MAX ? 0 : call.args.size() - std::min(w.pack, call.args.size())));
            }
            if (call.name != "FormatPattern" || call.args.empty()) continue;
            // Formatting without a wrapper: everything after the pattern counts as a format
            // argument.
            for (const Call& inner : CallsIn(call.args[0]))
                for (const std::string& key : KeysOf(inner.name, inner.args)) formatted[key].insert(call.args.size() - 1);
        }
}

void TextLookups::AddTree(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorting makes the outcome repeatable where the
    // order of reading counts, as with constants of the same name.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        Read(text.str(), std::filesystem::relative(file, dir).string());
    }
    Resolve();
}

// Returns a set, so an index used twice counts once: "{0} of {1:N0}, {0}" gives 0 and 1.
std::set<std::size_t> Placeholders(std::string_view pattern) {
    std::set<std::size_t> found;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Doubled braces stand for a brace in the text, and both characters are skipped, so
        // "{{0}}" gives no index.
        if (pattern.compare(i, 2, "{{") == 0 || pattern.compare(i, 2, "}}") == 0) {
            ++i;
            continue;
        }
        if (pattern[i] != '{') continue;
        std::size_t j = i + 1, value = 0;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
            value = value * 10 + static_cast<std::size_t>(pattern[j++] - '0');
        // At least one digit is needed, followed by the closing brace or the colon before a
        // format; "{}" and "{name}" are passed over.
        if (j > i + 1 && j < pattern.size() && (pattern[j] == '}' || pattern[j] == ':')) found.insert(value);
    }
    return found;
}

}  // namespace game::testing
