#include "engine/io/Json.h"

#include "engine/io/File.h"
#include "engine/log/Excerpt.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 4: syntax
// error ..."; its own line and column are unreliable after a newline, so only the part after the
// position is kept and the position is recomputed from the byte offset.
std::string_view ReasonOf(std::string_view what) {
    std::size_t start = what.find("parse error");
    if (start == std::string_view::npos) return what;
    std::size_t colon = what.find(": ", start);
    return colon == std::string_view::npos ? what : what.substr(colon + 2);
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A key given twice in one object: JSON leaves the meaning open and the parser would keep the
// last one without a word, so an authored value would be lost unseen.
struct DuplicateKey {
    std::string where;  // "enemies[2]", or "" for the top level
    std::string key;
};

// Builds the document as nlohmann's own DOM parser does, and refuses a key the object being read
// already has (a lookup in the object itself, so a key costs no more than the parse needs).
class CheckedDom {
public:
    using json = nlohmann::json;
    explicit CheckedDom(json& root) : root_(root) {}

    bool null() { return Put(nullptr), true; }
    bool boolean(bool value) { return Put(value), true; }
    bool number_integer(json::number_integer_t value) { return Put(value), true; }
    bool number_unsigned(json::number_unsigned_t value) { return Put(value), true; }
    bool number_float(json::number_float_t value, const json::string_t&) { return Put(value), true; }
    bool string(json::string_t& value) { return Put(std::move(value)), true; }
    bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))), true; }
    bool start_object(std::size_t) { return Open(json::object()), true; }
    bool start_array(std::size_t) { return Open(json::array()), true; }
    bool end_object() { return Close(), true; }
    bool end_array() { return Close(), true; }
    bool key(json::string_t& key) {
        json& object = *stack_.back();
        if (object.contains(key)) throw DuplicateKey{Where(), key};
        slot_ = &object[key];
        key_ = std::move(key);
        return true;
    }
    // As nlohmann's DOM parser: the error as it was raised (a parse_error keeps its position).
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    json* Put(json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    void Open(json container) {
        const bool inObject = !stack_.empty() && stack_.back()->is_object();
        stack_.push_back(Put(std::move(container)));
        via_.push_back(inObject ? key_ : std::string());
    }
    void Close() {
        stack_.pop_back();
        via_.pop_back();
    }
    // The object being read, as "rows[3].stats".
    std::string Where() const {
        std::string where;
        for (std::size_t i = 1; i < stack_.size(); ++i) {
            if (stack_[i - 1]->is_array()) where += "[" + std::to_string(stack_[i - 1]->size() - 1) + "]";
            else where += (where.empty() ? "" : ".") + Excerpt(via_[i]);
        }
        return where;
    }

    json& root_;
    std::vector<json*> stack_;     // the containers being read, outermost first
    std::vector<std::string> via_; // the key each one sits under in its parent object ("" in an array)
    json* slot_ = nullptr;         // where the value after the last key goes
    std::string key_;
};

}  // namespace

Json::Position Json::PositionOf(std::string_view text, std::size_t offset) {
    std::size_t end = std::min(offset, text.size());
    std::string_view before = text.substr(0, end);
    Position position;
    position.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    std::size_t lineStart = before.rfind('\n');
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    std::string_view line = before.substr(lineStart);
    position.column = 1 + static_cast<std::size_t>(
                              std::count_if(line.begin(), line.end(), [](char c) { return !IsContinuationByte(c); }));
    return position;
}

nlohmann::json Json::Parse(std::string_view text, std::string_view sourceName) {
    try {
        nlohmann::json document;
        CheckedDom builder(document);
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/true);
        return document;
    } catch (const DuplicateKey& duplicate) {
        throw JsonError(fmt::format("{}: {}duplicate key \"{}\" (each key may appear once in an object)", sourceName,
                                    duplicate.where.empty() ? "" : duplicate.where + ": ", Excerpt(duplicate.key)));
    } catch (const nlohmann::json::parse_error& error) {
        // `byte` counts the characters read, so the offending one is at byte - 1.
        Position at = PositionOf(text, error.byte == 0 ? 0 : error.byte - 1);
        throw JsonError(fmt::format("{}:{}:{}: {}", sourceName, at.line, at.column, ReasonOf(error.what())));
    } catch (const nlohmann::json::exception& error) {
        throw JsonError(fmt::format("{}: {}", sourceName, error.what()));
    }
}

nlohmann::json Json::ParseFile(const std::filesystem::path& path) {
    IoResult<std::string> text = File::ReadAllText(path);
    if (!text) throw JsonError(text.Error());
    return Parse(*text, path.string());
}

}  // namespace engine
