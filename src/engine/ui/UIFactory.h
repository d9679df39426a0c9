#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
}

namespace engine::ui {

class Button;
class Canvas;
class Image;
class Text;

// Builders for scene code and tests: objects with a RectTransform, set up the usual way.
struct UIFactory {
    static GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A root overlay canvas covering the screen, with its hit tester.
    static Canvas* CreateCanvas(std::string name, int sortingOrder = 0, Transform* parent = nullptr);
    static Image* CreateImage(std::string name, Transform* parent, std::string sprite = {});
    static Text* CreateText(std::string name, Transform* parent, std::string text = {});
    // An image with a Button that tints it.
    static Button* CreateButton(std::string name, Transform* parent, std::string sprite = {});
};

}  // namespace engine::ui
