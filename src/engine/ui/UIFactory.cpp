/*
 * Builds UI objects ready for use, each starting in CreateObject, which adds the RectTransform
 * before any widget component. The other builders return the component they add, not its object,
 * so callers reach the object through gameObject(). Strings are taken by value and moved along
 * into the object or component.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

GameObject* UIFactory::CreateObject(std::string name, Transform* parent) {
    GameObject* go = CreateGameObject(std::move(name), parent);
    go->AddComponent<RectTransform>();
    return go;
}

Canvas* UIFactory::CreateCanvas(std::string name, int sortingOrder, Transform* parent) {
    GameObject* go = CreateObject(std::move(name), parent);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // The raycaster goes on the canvas's own object, which lets the pointer hit the graphics under
    // it.
    go->AddComponent<GraphicRaycaster>();
    return canvas;
}

Image* UIFactory::CreateImage(std::string name, Transform* parent, std::string sprite) {
    GameObject* go = CreateObject(std::move(name), parent);
    auto* image = go->AddComponent<Image>();
    image->sprite = std::move(sprite);
    return image;
}

Text* UIFactory::CreateText(std::string name, Transform* parent, std::string text) {
    GameObject* go = CreateObject(std::move(name), parent);
    auto* t = go->AddComponent<Text>();
    t->text = std::move(text);
    return t;
}

Button* UIFactory::CreateButton(std::string name, Transform* parent, std::string sprite) {
    Image* image = CreateImage(std::move(name), parent, std::move(sprite));
    // The button shares the image's object, so one rectangle serves both.
    auto* button = image->gameObject()->AddComponent<Button>();
    // Named outright, so the tint does not depend on the fallback search for a Graphic on the same
    // object.
    button->targetGraphic = image;
    return button;
}

}  // namespace engine::ui
