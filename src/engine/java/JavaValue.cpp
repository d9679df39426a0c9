/*
 * Turns Java bridge values into C++ values, and into text for messages. Accepts holds the table of
 * which argument type fits which parameter type. Each FromValue specialisation asks it first,
 * throws through WrongType on a refusal, and only then reads the value with Get, which yields null
 * for a type not held. The unchecked dereferences rely on that order, so widening a case in
 * Accepts needs a matching branch in the FromValue for that parameter.
 */
#include "engine/java/JavaValue.h"

#include <fmt/format.h>

#include "engine/java/JavaCallable.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaInstance.h"

namespace engine::java {

namespace {

// Never returning is what lets callers dereference straight after their check. An int 3 read as a
// bool gives "int 3 cannot be cast to boolean".
[[noreturn]] void WrongType(const JavaValue& value, JavaType wanted) {
    throw JavaException(std::string(kClassCast),
                        fmt::format("{} cannot be cast to {}", value.Describe(), JavaTypeName(wanted)));
}

}  // namespace

std::string_view JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void: return "void";
        case JavaType::Boolean: return "boolean";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::Float: return "float";
        case JavaType::Double: return "double";
        case JavaType::String: return "java.lang.String";
        case JavaType::Object: return "java.lang.Object";
    }
    // Reached only by a number outside the enumerators, since each enumerator returns above.
    return "?";
}

std::string JavaObject::ClassName() const { return instance_ ? instance_->className() : std::string("null"); }

// A null handle is an instance of nothing, as with Java's instanceof.
bool JavaObject::IsInstanceOf(std::string_view typeName) const {
    return instance_ && instance_->IsInstanceOf(typeName);
}

std::string JavaValue::Describe() const {
    // type() is the variant's index, so the Get in each case matches the alternative held and
    // cannot be null. Reordering the enumerators or the alternatives alone would break that.
    switch (type()) {
        case JavaType::Void: return "void";
        case JavaType::Boolean: return *Get<bool>() ? "boolean true" : "boolean false";
        case JavaType::Int: return fmt::format("int {}", *Get<int32_t>());
        case JavaType::Long: return fmt::format("long {}", *Get<int64_t>());
        case JavaType::Float: return fmt::format("float {}", *Get<float>());
        case JavaType::Double: return fmt::format("double {}", *Get<double>());
        case JavaType::String: return fmt::format("java.lang.String \"{}\"", *Get<std::string>());
        case JavaType::Object: return Get<JavaObject>()->ClassName();
    }
    return "?";
}

bool Accepts(JavaType parameter, const JavaValue& argument) {
    const JavaType a = argument.type();
    switch (parameter) {
        // Nothing can be passed for void, not even a void value.
        case JavaType::Void: return false;
        case JavaType::Boolean: return a == JavaType::Boolean;
        case JavaType::Int: return a == JavaType::Int;
        case JavaType::Long: return a == JavaType::Int || a == JavaType::Long;
        case JavaType::Float: return a == JavaType::Int || a == JavaType::Long || a == JavaType::Float;
        case JavaType::Double:
            return a == JavaType::Int || a == JavaType::Long || a == JavaType::Float || a == JavaType::Double;
        // A null handle has type Object, so it needs its own test to pass for a String.
        case JavaType::String: return a == JavaType::String || argument.IsNullObject();
        // Handles only, null ones included; a value held as std::string is refused.
        case JavaType::Object: return a == JavaType::Object;
    }
    return false;
}

template <> bool FromValue<bool>(const JavaValue& value) {
    if (!Accepts(JavaType::Boolean, value)) WrongType(value, JavaType::Boolean);
    return *value.Get<bool>();
}

template <> int32_t FromValue<int32_t>(const JavaValue& value) {
    if (!Accepts(JavaType::Int, value)) WrongType(value, JavaType::Int);
    return *value.Get<int32_t>();
}

template <> int64_t FromValue<int64_t>(const JavaValue& value) {
    if (!Accepts(JavaType::Long, value)) WrongType(value, JavaType::Long);
    // Accepts also lets an int through here, and for an int the Get<int64_t> below would be null.
    if (auto* i = value.Get<int32_t>()) return *i;
    return *value.Get<int64_t>();
}

template <> float FromValue<float>(const JavaValue& value) {
    if (!Accepts(JavaType::Float, value)) WrongType(value, JavaType::Float);
    // Large integers may round: int 16777217 becomes 16777216.0f, as a float has 24 significant
    // bits.
    if (auto* i = value.Get<int32_t>()) return static_cast<float>(*i);
    if (auto* l = value.Get<int64_t>()) return static_cast<float>(*l);
    return *value.Get<float>();
}

template <> double FromValue<double>(const JavaValue& value) {
    if (!Accepts(JavaType::Double, value)) WrongType(value, JavaType::Double);
    if (auto* i = value.Get<int32_t>()) return *i;
    // Every int is exact in a double, but a long beyond 2^53 may round.
    if (auto* l = value.Get<int64_t>()) return static_cast<double>(*l);
    if (auto* f = value.Get<float>()) return *f;
    return *value.Get<double>();
}

template <> std::string FromValue<std::string>(const JavaValue& value) {
    if (!Accepts(JavaType::String, value)) WrongType(value, JavaType::String);
    if (auto* s = value.Get<std::string>()) return *s;
    return {};  // a null String reads as empty
}

template <> JavaObject FromValue<JavaObject>(const JavaValue& value) {
    if (!Accepts(JavaType::Object, value)) WrongType(value, JavaType::Object);
    return *value.Get<JavaObject>();
}

// Shows argument types rather than values, with handles under their own class name: "add" with an
// int and a null handle gives "add(int, null)".
std::string DescribeCall(std::string_view name, std::span<const JavaValue> args) {
    std::string out(name);
    out += '(';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        const JavaType t = args[i].type();
        out += t == JavaType::Object ? args[i].Get<JavaObject>()->ClassName() : std::string(JavaTypeName(t));
    }
    out += ')';
    return out;
}

}  // namespace engine::java
