/*
 * Declares the container that owns game objects through unique pointers and gives out raw ones. A
 * raw pointer stays valid while the list grows or is reordered, and ends with the object. Each
 * object stores its own index in the list, so Adopt and Remove must keep both in step.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

// A loaded scene: it owns its game objects.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class Engine;
    friend class GameObject;
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Remove(GameObject* go);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
