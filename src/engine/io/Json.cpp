#include "engine/io/Json.h"

#include "engine/io/File.h"
#include "engine/log/Excerpt.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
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

// Follows the parse to know where it is, and refuses a key an object already has.
class DuplicateKeyCheck {
public:
    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start: stack_.push_back(Frame{false, 0, {}, {}}); break;
            case Event::array_start: stack_.push_back(Frame{true, 0, {}, {}}); break;
            case Event::key: {
                Frame& frame = stack_.back();
                std::string key = parsed.get<std::string>();
                if (!frame.keys.insert(key).second) throw DuplicateKey{Where(), std::move(key)};
                frame.key = std::move(key);
                break;
            }
            case Event::object_end:
            case Event::array_end:
                stack_.pop_back();
                Next();
                break;
            case Event::value: Next(); break;
        }
        return true;
    }

private:
    struct Frame {
        bool array;
        std::size_t index = 0;
        std::string key;
        std::set<std::string, std::less<>> keys;
    };
    void Next() {
        if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
    }
    // The object being read, as "rows[3].stats".
    std::string Where() const {
        std::string where;
        for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
            if (stack_[i].array) where += "[" + std::to_string(stack_[i].index) + "]";
            else where += (where.empty() ? "" : ".") + Excerpt(stack_[i].key);
        }
        return where;
    }
    std::vector<Frame> stack_;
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
        return nlohmann::json::parse(text.begin(), text.end(), DuplicateKeyCheck(), true, true);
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
