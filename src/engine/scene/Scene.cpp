/*
 * Implements a scene's ownership of its game objects. New objects enter through Adopt, and Remove
 * hands ownership back to the caller.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* go = owned.get();
    Adopt(std::move(owned));
    go->AddComponent<Transform>();
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    // Remove moves objects about in the list, so creation order has to be restored here by sorting
    // on instance id.
    std::sort(roots.begin(), roots.end(),
              [](GameObject* a, GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(go));
}

// Constant-time removal: the last object fills the gap and takes over its index. Removing index 1
// of [a, b, c, d] leaves [a, d, c]. The object must belong to this scene.
std::unique_ptr<GameObject> Scene::Remove(GameObject* go) {
    const size_t i = go->sceneIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    return owned;
}

}  // namespace engine
