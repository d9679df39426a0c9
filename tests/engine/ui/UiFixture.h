#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

// A world with an event system and one overlay canvas. Boxes are placed by their bottom-left
// corner in pointer space (origin bottom-left, y up), which is also what taps use.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        events = e.AddSystem(std::make_unique<EventSystem>());
        canvas = UIFactory::CreateCanvas("Canvas");
    }

    static RectTransform* Place(GameObject* go, Vector2 corner, Vector2 size) {
        RectTransform* rt = RectTransform::Of(go);
        rt->Place({0.f, 0.f}, corner, size);
        return rt;
    }
    Image* Box(const std::string& name, Transform* parent, Vector2 corner, Vector2 size) {
        Image* image = UIFactory::CreateImage(name, parent ? parent : canvas->transform());
        Place(image->gameObject(), corner, size);
        return image;
    }
    // A full-screen panel with a canvas group, as the views are built.
    CanvasGroup* View(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = UIFactory::CreateObject(name, parent ? parent : canvas->transform());
        RectTransform::Of(go)->Stretch();
        return go->AddComponent<CanvasGroup>();
    }
    Button* ButtonAt(const std::string& name, Transform* parent, Vector2 corner, Vector2 size, int* clicks) {
        Button* b = UIFactory::CreateButton(name, parent ? parent : canvas->transform());
        Place(b->gameObject(), corner, size);
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Press and release in one frame (as a script's tap does).
    void Tap(Vector2 p) {
        Input::QueuePointer(p, true);
        Input::QueuePointer(p, false);
        e.Step();
    }
    void Press(Vector2 p) {
        Input::QueuePointer(p, true);
        e.Step();
    }
    void MoveTo(Vector2 p) {
        Input::QueuePointer(p, std::nullopt);
        e.Step();
    }
    void Release(Vector2 p) {
        Input::QueuePointer(p, false);
        e.Step();
    }

    Engine e;
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace uitest
