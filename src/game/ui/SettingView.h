#pragma once
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/BaseView.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// The settings screen, opened from the battle screen: music and sound volumes, the vibration and
// alarm switches, the language, the rate button and the quit button. Nothing is saved.
class SettingView : public BaseView {
public:
    // The store page of this application, by its identifier.
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

    engine::Ref<engine::ui::Text> langTxt;
    engine::Ref<engine::ui::Image> langImg;
    engine::Ref<engine::GameObject> virOn, virOff, alarmOn, alarmOff;
    std::vector<std::string> langSprList;  // the flags; the second is the language shown
    engine::Ref<engine::ui::Text> settingTxt, alarmTxt, soundTxt, musicTxt, quitGameTxt, vibrationTxt, rateTxt;
    engine::Ref<engine::ui::Slider> musicSlider, soundSlider;

    void Start() override { InitView(); }
    void Update() override {}
    void InitView() override;
    void SetLangText() override;
    void HideView() override { BaseView::HideView(); }
    using BaseView::ShowView;

    void SetMusic();
    void SetSound();
    void ToggleVir();
    void ToggleAlarm();
    void SwitchLang();
    void Rate();
    // Saves; then in a battle goes home, anywhere else asks to leave the game.
    void QuitGame();

private:
    void SetFlag();
};

// The settings dialog's widgets on its full-screen panel.
void BuildSettingView(SettingView& view, engine::Transform& panel);

}  // namespace game
