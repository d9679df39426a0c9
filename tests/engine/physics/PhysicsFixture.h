/*
 * Shared base for the physics tests: it makes sure that a physics world exists, builds trigger
 * objects and records whom they meet. Circle and Box go through Make and attach a ContactLog,
 * which Log later fetches to read the meetings or set a reaction.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {

// Records the tags of the colliders it meets and runs an optional reaction.
struct ContactLog : Component {
    // One entry per call, repeats included, so the size counts meetings.
    std::vector<std::string> met;
    std::function<void(ContactLog&, Collider2D*)> react;

    void OnTriggerEnter2D(Collider2D* other) override {
        met.push_back(other->tag());
        // Runs last because a reaction may destroy this object; the meeting is already recorded by
        // then.
        if (react) react(*this, other);
    }
};

// An engine with a physics world, and builders for objects with one trigger and a contact log.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        // A second world is not added if the engine already made one.
        if (!PhysicsWorld::Current()) engine.AddSystem(std::make_unique<PhysicsWorld>());
        world = PhysicsWorld::Current();
    }

    static GameObject* Make(const std::string& name, std::string tag, Vector2 at, int layer) {
        GameObject* go = CreateGameObject(name);
        go->tag = std::move(tag);
        go->layer = layer;
        go->transform()->SetPosition({at.x, at.y, 0.f});
        return go;
    }
    static CircleCollider2D* Circle(const std::string& tag, Vector2 at, float radius = 0.5f, int layer = 0) {
        // The tag doubles as the name, so Found and ContactLog report the same text.
        GameObject* go = Make(tag, tag, at, layer);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(true);
        go->AddComponent<ContactLog>();
        return c;
    }
    static BoxCollider2D* Box(const std::string& tag, Vector2 at, Vector2 size, int layer = 0) {
        GameObject* go = Make(tag, tag, at, layer);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(true);
        go->AddComponent<ContactLog>();
        return c;
    }
    // The object must have a ContactLog, since the result is dereferenced unchecked.
    static ContactLog& Log(Collider2D* c) { return *c->GetComponent<ContactLog>(); }
    static void MoveTo(Component* c, Vector2 at) { c->transform()->SetPosition({at.x, at.y, 0.f}); }

    // Everything the circle query finds, in result order, by object name.
    static std::vector<std::string> Found(Vector2 centre, float radius, int mask = Physics2D::AllLayers) {
        // Scenes with more than 16 hits would be cut short here.
        Collider2D* buffer[16];
        const int n = Physics2D::OverlapCircleNonAlloc(centre, radius, buffer, mask);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(buffer[i]->name());
        return names;
    }

    Engine engine;
    PhysicsWorld* world = nullptr;
};

}  // namespace engine::testing
