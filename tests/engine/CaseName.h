#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace engine::testing {

// A readable, valid test name for a case of a parameterised test:
// "a double narrows to 2.5" -> "ADoubleNarrowsTo25".
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool upper = true;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

}  // namespace engine::testing
