#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::java {

// An exception of the Java side, raised to the caller of a bridge call: a missing class, method
// or field ("java.lang.ClassNotFoundException", "java.lang.NoSuchMethodError", ...) or one
// thrown inside the called method ("java.lang.IllegalStateException").
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, std::string message);

    // The Java class of the exception.
    const std::string& javaClass() const { return javaClass_; }
    // The message alone ("ad destroyed").
    const std::string& message() const { return message_; }
    // what(): the full text, class and message ("java.lang.IllegalStateException: ad destroyed").

private:
    std::string javaClass_;
    std::string message_;
};

// The exception classes the bridge raises itself.
inline constexpr std::string_view kClassNotFound = "java.lang.ClassNotFoundException";
inline constexpr std::string_view kNoSuchMethod = "java.lang.NoSuchMethodError";
inline constexpr std::string_view kNoSuchField = "java.lang.NoSuchFieldError";
inline constexpr std::string_view kNullPointer = "java.lang.NullPointerException";
inline constexpr std::string_view kClassCast = "java.lang.ClassCastException";
inline constexpr std::string_view kIllegalState = "java.lang.IllegalStateException";
inline constexpr std::string_view kIllegalArgument = "java.lang.IllegalArgumentException";

}  // namespace engine::java
