#include "engine/io/Json.h"

#include "engine/io/File.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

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
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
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
