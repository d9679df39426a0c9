#pragma once
// What every fuzz target shares: the input as text, quiet logging, and reading it as JSON.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonError.h"
#include "engine/log/Debug.h"

namespace fuzz {

// The input as text. The log goes on (its buffer and formatting are part of what runs), but not
// to stderr.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Debug::SetStderrEnabled(false), true);
    (void)quiet;
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input as a JSON document, or nothing when it is not JSON (the reader's own error: expected).
inline std::optional<nlohmann::json> JsonInput(const std::uint8_t* data, std::size_t size) {
    try {
        return engine::Json::Parse(Text(data, size), "fuzz.json");
    } catch (const engine::JsonError&) {
        return std::nullopt;
    }
}

// Runs a reader that reports faults as JsonError; any other exception escapes and is a finding.
template <class Read>
void Expecting(Read&& read) {
    try {
        read();
    } catch (const engine::JsonError&) {
    }
}

}  // namespace fuzz
