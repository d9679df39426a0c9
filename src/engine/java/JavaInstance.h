#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::java {

// An object of the Java side as C++ sees it: an instance of a class registered with the
// in-process registry, or a proxy (JavaProxy). Instances may be called from several threads (the
// game's and an SDK's); a class whose state both touch guards it itself.
class JavaInstance : public std::enable_shared_from_this<JavaInstance> {
public:
    explicit JavaInstance(std::string className, std::vector<std::string> supertypes = {})
        : className_(std::move(className)), supertypes_(std::move(supertypes)) {}
    virtual ~JavaInstance() = default;
    JavaInstance(const JavaInstance&) = delete;
    JavaInstance& operator=(const JavaInstance&) = delete;

    const std::string& className() const { return className_; }
    // The class itself, a superclass or an implemented interface.
    bool IsInstanceOf(std::string_view typeName) const {
        if (typeName == className_) return true;
        for (const std::string& s : supertypes_)
            if (s == typeName) return true;
        return false;
    }

private:
    std::string className_;
    std::vector<std::string> supertypes_;
};

}  // namespace engine::java
