#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A JSON text that cannot be read or does not hold what it should. The message always names the
// source: "FILE:LINE:COLUMN: what" for syntax, "FILE: row 3: field 'price': what" for content.
class JsonError : public std::runtime_error {
public:
    explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
