#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// The outcome of a file operation: a value, or a message naming the path and what went wrong.
// Callers test it like a pointer: `if (auto text = File::ReadAllText(p)) use(*text);`
template <class T>
class IoResult {
public:
    static IoResult Success(T value) { return IoResult(std::move(value), {}); }
    static IoResult Failure(std::string error) { return IoResult(std::nullopt, std::move(error)); }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    // Only valid when Ok().
    const T& Value() const& { return *value_; }
    T&& Value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }

    T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
    // Empty when Ok().
    const std::string& Error() const { return error_; }

private:
    IoResult(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}

    std::optional<T> value_;
    std::string error_;
};

// The outcome of a file operation that yields nothing but success or an error message.
class IoStatus {
public:
    static IoStatus Success() { return IoStatus({}); }
    static IoStatus Failure(std::string error) { return IoStatus(std::move(error)); }

    bool Ok() const { return error_.empty(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error_; }

private:
    explicit IoStatus(std::string error) : error_(std::move(error)) {}

    std::string error_;
};

}  // namespace engine
