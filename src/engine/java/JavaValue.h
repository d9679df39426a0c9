#pragma once
// Values that cross the Java bridge: the primitive types, strings and object handles.
//
//   JavaType     the Java type of a parameter or a value
//   JavaObject   a handle on a Java object (null when it holds none)
//   JavaValue    one argument or result
//   ToValue / FromValue   C++ values in and out, with Java's widening of numbers
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine::java {

class JavaInstance;

enum class JavaType : uint8_t { Void, Boolean, Int, Long, Float, Double, String, Object };

std::string_view JavaTypeName(JavaType type);

// A handle on an object of the Java side: an instance of a registered class, or a proxy that the
// game made to implement an interface. Copies share the object; the last handle releases it.
class JavaObject {
public:
    JavaObject() = default;
    JavaObject(std::nullptr_t) {}
    explicit JavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}
    // `new ClassName(args...)` through the installed bridge.
    template <class... A> static JavaObject New(std::string_view className, A&&... args);

    // Calls an instance method by name; R is void, bool, int32_t, int64_t, float, double,
    // std::string or JavaObject. Throws JavaException (a missing method, an exception inside it,
    // a null handle, a result of another type).
    template <class R = void, class... A> R Call(std::string_view method, A&&... args) const;
    template <class T> T Get(std::string_view field) const;
    template <class T> void Set(std::string_view field, T value) const;

    bool IsNull() const { return instance_ == nullptr; }
    explicit operator bool() const { return instance_ != nullptr; }
    // The object's class name ("null" for a null handle).
    std::string ClassName() const;
    // Whether the object is of the class, extends it or implements the interface.
    bool IsInstanceOf(std::string_view typeName) const;
    const std::shared_ptr<JavaInstance>& instance() const { return instance_; }
    // The object as the C++ type that implements it, or null.
    template <class T> std::shared_ptr<T> As() const { return std::dynamic_pointer_cast<T>(instance_); }

    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.instance_ == b.instance_; }

private:
    std::shared_ptr<JavaInstance> instance_;
};

class JavaValue {
public:
    JavaValue() = default;  // void
    JavaValue(bool v) : v_(v) {}
    JavaValue(int32_t v) : v_(v) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(std::string_view v) : v_(std::string(v)) {}
    JavaValue(const char* v) : v_(std::string(v)) {}
    JavaValue(JavaObject v) : v_(std::move(v)) {}
    JavaValue(std::nullptr_t) : v_(JavaObject()) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<JavaInstance, T>>>
    JavaValue(std::shared_ptr<T> instance) : v_(JavaObject(std::move(instance))) {}

    JavaType type() const { return static_cast<JavaType>(v_.index()); }
    bool IsNullObject() const { return type() == JavaType::Object && std::get<JavaObject>(v_).IsNull(); }
    // For messages: "int 3", "String \"abc\"", "com.x.Y", "null".
    std::string Describe() const;

    template <class T> const T* Get() const { return std::get_if<T>(&v_); }

private:
    // Alternative order follows JavaType.
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObject> v_;
};

// Whether an argument can be passed for a parameter of the type (Java's widening conversions:
// int to long, float and double; long to float and double; float to double; null to String or
// an object).
bool Accepts(JavaType parameter, const JavaValue& argument);

// The Java type a C++ parameter or result type stands for.
template <class T> constexpr JavaType JavaTypeOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<U>) return JavaType::Void;
    else if constexpr (std::is_same_v<U, bool>) return JavaType::Boolean;
    else if constexpr (std::is_same_v<U, int32_t>) return JavaType::Int;
    else if constexpr (std::is_same_v<U, int64_t>) return JavaType::Long;
    else if constexpr (std::is_same_v<U, float>) return JavaType::Float;
    else if constexpr (std::is_same_v<U, double>) return JavaType::Double;
    else if constexpr (std::is_same_v<U, std::string>) return JavaType::String;
    else if constexpr (std::is_same_v<U, JavaObject>) return JavaType::Object;
    else static_assert(sizeof(U) == 0, "not a type the Java bridge carries");
}

// A value as a C++ type, widened as Java would; throws JavaException (ClassCastException) when the
// value is of another type.
template <class T> T FromValue(const JavaValue& value);

template <> bool FromValue<bool>(const JavaValue& value);
template <> int32_t FromValue<int32_t>(const JavaValue& value);
template <> int64_t FromValue<int64_t>(const JavaValue& value);
template <> float FromValue<float>(const JavaValue& value);
template <> double FromValue<double>(const JavaValue& value);
template <> std::string FromValue<std::string>(const JavaValue& value);
template <> JavaObject FromValue<JavaObject>(const JavaValue& value);

}  // namespace engine::java
