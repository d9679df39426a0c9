#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Where a value sits in an authored document, for error messages:
// JsonContext("assets/config/turret.json").Row(3).Field("price") reads
// "assets/config/turret.json: row 3: field 'price'". Rows are array indices, from 0.
class JsonContext {
public:
    explicit JsonContext(std::string source) : text_(std::move(source)) {}

    JsonContext Row(std::size_t index) const { return JsonContext(text_ + ": row " + std::to_string(index)); }
    JsonContext Field(std::string_view name) const {
        return JsonContext(text_ + ": field '" + std::string(name) + "'");
    }

    const std::string& ToString() const { return text_; }

    // Throws JsonError("<this context>: <what>").
    [[noreturn]] void Fail(std::string_view what) const;

private:
    std::string text_;
};

}  // namespace engine
