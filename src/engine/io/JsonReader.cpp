/*
 * Reads typed values out of a parsed JSON document and throws JsonError, through the context's
 * Fail, when a value has the wrong kind or lies outside its limits. Field readers look the value
 * up with RequireField or FindField and pass it to an As function or a kind check, along with a
 * context extended by the field's name. Overloads that take a range run the plain reader first and
 * CheckRange after it. No state is shared, and returned references and pointers lead into the
 * caller's document, which must outlive them.
 */
#include "engine/io/JsonReader.h"

#include <cmath>

#include <fmt/format.h>
#include <limits>

namespace engine {
namespace {

using json = nlohmann::json;

// Does not return, so callers can end on it without a return value. For a field holding true, the
// text ends in "expected an integer, found true".
[[noreturn]] void Expected(const json& value, std::string_view expected, const JsonContext& where) {
    where.Fail("expected " + std::string(expected) + ", found " + JsonReader::Describe(value));
}

// Optional* share one rule: absent or null takes the fallback, anything else is read strictly.
template <class T, class Read>
T ReadOptional(const json& object, std::string_view field, const JsonContext& where, T fallback, Read read) {
    // FindField gives nullptr for both absent and null, so a value of the wrong kind still throws
    // instead of quietly becoming the fallback.
    const json* value = JsonReader::FindField(object, field, where);
    return value ? read(*value, where.Field(field)) : fallback;
}

}  // namespace

std::string JsonReader::Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case json::value_t::string: {
            // dump() adds quotes and escapes, so the limit of 40 bytes counts those too. A
            // shortened string loses its closing quote and ends in "...".
            std::string text = value.dump();
            std::size_t cut = 40;
            if (text.size() > cut) {
                // Cut on a character boundary so the message stays valid UTF-8.
                while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
                text.resize(cut);
                text += "...";
            }
            return "string " + text;
        }
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "number " + value.dump();
        default: return "a binary value";
    }
}

// Hands back the same reference it was given, so the check can be used inside a larger expression.
const json& JsonReader::RequireObject(const json& value, const JsonContext& where) {
    if (!value.is_object()) Expected(value, "an object", where);
    return value;
}

const json& JsonReader::RequireArray(const json& value, const JsonContext& where) {
    if (!value.is_array()) Expected(value, "an array", where);
    return value;
}

std::int32_t JsonReader::AsInt(const json& value, const JsonContext& where) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // This test must precede is_number_integer, which is also true for unsigned values. Read as
    // signed 64-bit, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)) {
            where.Fail(value.dump() + " is out of range for a 32-bit integer");
        }
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        std::int64_t number = value.get<std::int64_t>();
        if (number < kMin || number > kMax) where.Fail(value.dump() + " is out of range for a 32-bit integer");
        return static_cast<std::int32_t>(number);
    }
    // 5.0 or 1e3 is a whole number written another way; 2.5 is not.
    if (value.is_number_float()) {
        double number = value.get<double>();
        // NaN differs from itself and so is rejected here as well.
        if (std::floor(number) != number) Expected(value, "an integer", where);
        // The range is checked before the cast because converting a double that does not fit an
        // int is undefined. 1e3 passes and gives 1000; 3e9 fails.
        if (number < kMin || number > kMax) where.Fail(value.dump() + " is out of range for a 32-bit integer");
        return static_cast<std::int32_t>(number);
    }
    Expected(value, "an integer", where);
}

// Integers are accepted too; beyond 2^53 they may be rounded to the nearest double.
double JsonReader::AsDouble(const json& value, const JsonContext& where) {
    if (!value.is_number()) Expected(value, "a number", where);
    return value.get<double>();
}

float JsonReader::AsFloat(const json& value, const JsonContext& where) {
    double number = AsDouble(value, where);
    // Checked on the double, since narrowing a value outside float's range is undefined: 1e39 is
    // refused here. Digits beyond float precision are rounded without complaint.
    if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        where.Fail(value.dump() + " is out of range for a float");
    }
    return static_cast<float>(number);
}

bool JsonReader::AsBool(const json& value, const JsonContext& where) {
    if (!value.is_boolean()) Expected(value, "true or false", where);
    return value.get<bool>();
}

std::string JsonReader::AsString(const json& value, const JsonContext& where) {
    if (!value.is_string()) Expected(value, "a string", where);
    return value.get<std::string>();
}

// A non-object throws rather than counting as an absent field. The pointer stays usable only while
// the object is alive and the field is not removed.
const json* JsonReader::FindField(const json& object, std::string_view field, const JsonContext& where) {
    RequireObject(object, where);
    auto it = object.find(field);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Unlike FindField, this returns an explicit null. The caller's kind check then reports "found
// null", while "missing" is kept for a field that is not there.
const json& JsonReader::RequireField(const json& object, std::string_view field, const JsonContext& where) {
    RequireObject(object, where);
    auto it = object.find(field);
    if (it == object.end()) where.Field(field).Fail("missing");
    return *it;
}

// RequireField takes the outer context because it adds the field name itself; AsInt needs it added
// already. Passing the extended context to both would name the field twice when it is missing.
std::int32_t JsonReader::RequireInt(const json& object, std::string_view field, const JsonContext& where) {
    return AsInt(RequireField(object, field, where), where.Field(field));
}

float JsonReader::RequireFloat(const json& object, std::string_view field, const JsonContext& where) {
    return AsFloat(RequireField(object, field, where), where.Field(field));
}

double JsonReader::RequireDouble(const json& object, std::string_view field, const JsonContext& where) {
    return AsDouble(RequireField(object, field, where), where.Field(field));
}

bool JsonReader::RequireBool(const json& object, std::string_view field, const JsonContext& where) {
    return AsBool(RequireField(object, field, where), where.Field(field));
}

std::string JsonReader::RequireString(const json& object, std::string_view field, const JsonContext& where) {
    return AsString(RequireField(object, field, where), where.Field(field));
}

// Looks up a field and applies the two-argument overload to it, so a failure can concern either
// the outer value or the field, and the context tells which.
const json& JsonReader::RequireObject(const json& object, std::string_view field, const JsonContext& where) {
    return RequireObject(RequireField(object, field, where), where.Field(field));
}

const json& JsonReader::RequireArray(const json& object, std::string_view field, const JsonContext& where) {
    return RequireArray(RequireField(object, field, where), where.Field(field));
}

std::int32_t JsonReader::OptionalInt(const json& object, std::string_view field, const JsonContext& where,
                                     std::int32_t fallback) {
    return ReadOptional(object, field, where, fallback, AsInt);
}

float JsonReader::OptionalFloat(const json& object, std::string_view field, const JsonContext& where,
                                float fallback) {
    return ReadOptional(object, field, where, fallback, AsFloat);
}

double JsonReader::OptionalDouble(const json& object, std::string_view field, const JsonContext& where,
                                  double fallback) {
    return ReadOptional(object, field, where, fallback, AsDouble);
}

bool JsonReader::OptionalBool(const json& object, std::string_view field, const JsonContext& where,
                              bool fallback) {
    return ReadOptional(object, field, where, fallback, AsBool);
}

std::string JsonReader::OptionalString(const json& object, std::string_view field, const JsonContext& where,
                                       std::string fallback) {
    return ReadOptional(object, field, where, std::move(fallback), AsString);
}

// Works on doubles, which hold every 32-bit integer and float exactly, so one function serves the
// int, float and double readers.
void JsonReader::CheckRange(double value, const json& object, std::string_view field, const JsonContext& where,
                            Range range) {
    const auto number = [](double v) { return fmt::format("{}", v); };
    const auto found = [&] {
        // Prefers the number as the document has it: a float read from 0.1 would otherwise print
        // as 0.10000000149011612. When the field is absent or null, the value under test is a
        // fallback and is printed itself.
        const json* raw = object.is_object() ? FindField(object, field, where) : nullptr;
        return ", found " + (raw ? raw->dump() : number(value));
    };
    // The comparisons are negated so that NaN, for which both are false, counts as too low. With a
    // minimum of 0, the value 0 passes unless aboveMin is set.
    const bool low = range.aboveMin ? !(value > range.min) : !(value >= range.min);
    if (low) {
        // A value of -3 against an inclusive minimum of 0 reads "must not be negative, found -3";
        // against a minimum of 1 it reads "must be at least 1, found -3".
        std::string rule = range.aboveMin     ? "must be greater than " + number(range.min)
                           : range.min == 0.0 ? std::string("must not be negative")
                                              : "must be at least " + number(range.min);
        where.Field(field).Fail(rule + found());
    }
    // The maximum itself is allowed.
    if (value > range.max) where.Field(field).Fail("must be at most " + number(range.max) + found());
}

// The plain overload runs first, so a missing field or wrong kind is reported before any limit.
std::int32_t JsonReader::RequireInt(const json& object, std::string_view field, const JsonContext& where, Range range) {
    const std::int32_t value = RequireInt(object, field, where);
    CheckRange(value, object, field, where, range);
    return value;
}

float JsonReader::RequireFloat(const json& object, std::string_view field, const JsonContext& where, Range range) {
    const float value = RequireFloat(object, field, where);
    CheckRange(value, object, field, where, range);
    return value;
}

double JsonReader::RequireDouble(const json& object, std::string_view field, const JsonContext& where, Range range) {
    const double value = RequireDouble(object, field, where);
    CheckRange(value, object, field, where, range);
    return value;
}

std::int32_t JsonReader::OptionalInt(const json& object, std::string_view field, const JsonContext& where,
                                     std::int32_t fallback, Range range) {
    const std::int32_t value = OptionalInt(object, field, where, fallback);
    // The fallback is checked as well: a default outside the range throws even when the document
    // leaves the field out.
    CheckRange(value, object, field, where, range);
    return value;
}

}  // namespace engine
