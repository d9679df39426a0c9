#pragma once

#include "engine/io/JsonError.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

// Reading JSON documents. Both functions throw JsonError, and only JsonError.
class Json {
public:
    // Comments (// and /* */) are allowed, as authored files like to carry them.
    static nlohmann::json Parse(std::string_view text, std::string_view sourceName);
    static nlohmann::json ParseFile(const std::filesystem::path& path);

    struct Position {
        std::size_t line = 1;    // from 1
        std::size_t column = 1;  // from 1, in characters (UTF-8 sequences count once)
    };
    // The position of the byte at `offset` (from 0); an offset at or past the end points just
    // after the last character.
    static Position PositionOf(std::string_view text, std::size_t offset);
};

}  // namespace engine
