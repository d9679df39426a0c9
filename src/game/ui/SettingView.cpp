/*
 * Carries out what the settings dialog's controls ask for. The sliders pass their values to
 * AudioManager, the switches flip its flags directly, and the remaining buttons rewrite the
 * language row, open the store page or quit. The label and flag of the language row are set in
 * InitView and the other captions in SetLangText.
 */
#include "game/ui/SettingView.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Debug.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/platform/gamecenter/PeloraJointSdk.h"
#include "game/settings/AudioManager.h"
#include "game/text/LangLabel.h"
#include "game/ui/ViewAccess.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::ui::Text>& widget, const char* key) {
    if (widget) widget->text = engine::LocalizationManager::GetText(key);
}

void ClickSound() {
    if (AudioManager* audio = AudioManager::instance)
        if (audio->btnClickSfx) audio->btnClickSfx->Play();
}

// Flips a switch and shows its matching look.
void Flip(bool& value, const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off) {
    // `value` is a reference to the AudioManager's own flag, so the flip takes effect there at
    // once. Both looks are set from the new value, which keeps one on and the other off.
    ClickSound();
    value = !value;
    if (on) on->SetActive(value);
    if (off) off->SetActive(!value);
}

}  // namespace

void SettingView::InitView() {
    SetText(langTxt, "SETTING_LANG");
    SetFlag();
}

void SettingView::SwitchLang() {
    // The game speaks one language: the label and the flag are written again, nothing changes.
    SetText(langTxt, "SETTING_LANG");
    SetFlag();
}

void SettingView::SetFlag() {
    // Index 1 needs a list of at least two names; with a shorter one the picture keeps its sprite.
    if (langImg && langSprList.size() > 1) langImg->sprite = langSprList[1];
}

void SettingView::SetLangText() {
    SetText(settingTxt, "SETTING_TITLE");
    SetText(alarmTxt, "SETTING_ALARM");
    SetText(soundTxt, "SETTING_SOUND");
    SetText(musicTxt, "SETTING_MUSIC");
    SetText(vibrationTxt, "SETTING_VIBRATE");
    SetText(rateTxt, "SETTING_REVIEW");
    SetText(quitGameTxt, "QUIT_GAME");
    RefreshLangLabels(transform());
}

// Reads the slider itself, so it must be assigned before its listener can have any effect.
void SettingView::SetMusic() {
    if (AudioManager::instance && musicSlider) AudioManager::instance->SetMusic(musicSlider->value());
}

void SettingView::SetSound() {
    if (AudioManager::instance && soundSlider) AudioManager::instance->SetSound(soundSlider->value());
}

void SettingView::ToggleVir() {
    if (AudioManager* audio = AudioManager::instance) Flip(audio->isVibration, virOn, virOff);
}

void SettingView::ToggleAlarm() {
    if (AudioManager* audio = AudioManager::instance) Flip(audio->isAlarm, alarmOn, alarmOff);
}

void SettingView::Rate() {
    const std::string page = kStorePage + engine::Application::identifier();
    // The notice is only for a page that could not be opened.
    if (engine::Application::OpenURL(page)) return;
    engine::Debug::LogWarning("[SettingView] could not open {}", page);
    ShowNotice("NOTICE_NO_STORE_PAGE");
}

void SettingView::QuitGame() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // Saving comes before the choice below, since Exit may end the program.
    gm->SaveAllData();
    if (gm->currentState == GAME_STATE::PLAYING)
        gm->BackToHome();
    else
        PeloraJointSdk::Exit();
}

}  // namespace game
