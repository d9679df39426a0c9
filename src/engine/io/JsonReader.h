#pragma once

#include "engine/io/JsonContext.h"
#include "engine/io/JsonError.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Checked reads of authored JSON records. Every failure throws JsonError naming the source, the
// row and the field: "assets/config/turret.json: row 3: field 'price': expected a number, found
// string \"ten\"". Require* wants the field present and of its type; Optional* gives the fallback
// when the field is absent or null, but still rejects a value of the wrong type.
class JsonReader {
public:
    using json = nlohmann::json;

    // The value itself, checked for its kind.
    static const json& RequireObject(const json& value, const JsonContext& where);
    static const json& RequireArray(const json& value, const JsonContext& where);
    static std::int32_t AsInt(const json& value, const JsonContext& where);
    static float AsFloat(const json& value, const JsonContext& where);
    static double AsDouble(const json& value, const JsonContext& where);
    static bool AsBool(const json& value, const JsonContext& where);
    static std::string AsString(const json& value, const JsonContext& where);

    // A member of `object` (which must be an object).
    static const json& RequireField(const json& object, std::string_view field, const JsonContext& where);
    // Null when the member is absent or null.
    static const json* FindField(const json& object, std::string_view field, const JsonContext& where);

    static std::int32_t RequireInt(const json& object, std::string_view field, const JsonContext& where);
    static float RequireFloat(const json& object, std::string_view field, const JsonContext& where);
    static double RequireDouble(const json& object, std::string_view field, const JsonContext& where);
    static bool RequireBool(const json& object, std::string_view field, const JsonContext& where);
    static std::string RequireString(const json& object, std::string_view field, const JsonContext& where);
    static const json& RequireObject(const json& object, std::string_view field, const JsonContext& where);
    static const json& RequireArray(const json& object, std::string_view field, const JsonContext& where);

    static std::int32_t OptionalInt(const json& object, std::string_view field, const JsonContext& where,
                                    std::int32_t fallback);
    static float OptionalFloat(const json& object, std::string_view field, const JsonContext& where,
                               float fallback);
    static double OptionalDouble(const json& object, std::string_view field, const JsonContext& where,
                                 double fallback);
    static bool OptionalBool(const json& object, std::string_view field, const JsonContext& where, bool fallback);
    static std::string OptionalString(const json& object, std::string_view field, const JsonContext& where,
                                      std::string fallback);

    // Numbers an authored field may hold: [min, max], or (min, max] when `aboveMin` is set.
    // Out of range reads "must not be negative, found -1", "must be greater than 0, found 0",
    // "must be at least 1, found 0" or "must be at most 3600, found 1e+308".
    struct Range {
        double min;
        double max;
        bool aboveMin = false;
    };
    static std::int32_t RequireInt(const json& object, std::string_view field, const JsonContext& where, Range range);
    static float RequireFloat(const json& object, std::string_view field, const JsonContext& where, Range range);
    static double RequireDouble(const json& object, std::string_view field, const JsonContext& where, Range range);
    static std::int32_t OptionalInt(const json& object, std::string_view field, const JsonContext& where,
                                    std::int32_t fallback, Range range);
    // Throws the error above when `value` (read from `field`) lies outside `range`.
    static void CheckRange(double value, const json& object, std::string_view field, const JsonContext& where,
                           Range range);

    // Calls fn(element, where.Row(i)) for each element of the array `array`.
    template <class Fn>
    static void ForEachRow(const json& array, const JsonContext& where, Fn&& fn) {
        RequireArray(array, where);
        for (std::size_t i = 0; i < array.size(); ++i) fn(array[i], where.Row(i));
    }

    // How a value is described in messages: string "ten", number 3.5, true, null, an array, an object.
    static std::string Describe(const json& value);
};

}  // namespace engine
