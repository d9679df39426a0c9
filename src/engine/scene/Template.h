#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;

// A "prefab": a named builder that makes a fresh object tree in the active scene and returns
// its root. Instantiate and the object pool run it; the pool tells templates apart by address,
// so templates live as long as the scene that uses them (normally as static or member values).
class Template {
public:
    using Builder = std::function<GameObject*()>;
    Template() = default;
    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(build_); }
    GameObject* Build() const { return build_ ? build_() : nullptr; }

private:
    std::string name_;
    Builder build_;
};

}  // namespace engine
