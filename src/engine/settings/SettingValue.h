/*
 * Defines a saved value as a variant and names its type by the variant's index. SettingsStore
 * writes that index to the file, so reordering the alternatives would change the meaning of saved
 * rows.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The three kinds of value the saved settings hold. The order matches SettingType.
using SettingValue = std::variant<std::int32_t, float, std::string>;

enum class SettingType { Int = 0, Float = 1, String = 2 };

inline SettingType TypeOf(const SettingValue& value) { return static_cast<SettingType>(value.index()); }

constexpr std::string_view SettingTypeName(SettingType type) {
    switch (type) {
        case SettingType::Int: return "int";
        case SettingType::Float: return "float";
        case SettingType::String: return "string";
    }
    // Reached only by a number outside the enumerators.
    return "int";
}

struct SettingEntry {
    std::string key;
    SettingValue value;

    SettingType Type() const { return TypeOf(value); }
    friend bool operator==(const SettingEntry&, const SettingEntry&) = default;
};

}  // namespace engine
