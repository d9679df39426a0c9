/*
 * Builds a small waiting dialog and polls the settings store from it until the game can go on.
 * BuildSettingsBusyScene lays out the canvas, the dialog and its texts, then adds a
 * WaitForSettings component that carries the name of the scene to open. From then on its Update
 * does the work each frame: it quits on Escape, stays while the store reports Waiting, and
 * otherwise loads that scene once.
 */
#include "game/scenes/SettingsBusyScene.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/scenes/GameScene.h"
#include "game/settings/ChineseFontManager.h"
#include "game/settings/SupportedLanguages.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/DialogFrame.h"
#include "game/ui/widgets/HomeScreen.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

namespace {

using engine::SettingsStore;

// Opens the next scene once the saved settings are no longer held.
class WaitForSettings : public engine::Component {
public:
    std::string next;

    void Update() override {
        if (opening_) return;
        // Tested before the store's state, so a press in the very frame the settings come free
        // still quits.
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            engine::Debug::Log("[SettingsBusy] the back key: the game quits, the saved settings untouched");
            engine::Application::Quit();
            return;
        }
        // Only Waiting holds the scene back; any other state lets the game go on.
        if (engine::PlayerPrefs::Current().GetStatus().state == SettingsStore::State::Waiting) return;
        // Set before the load, so a further Update on this component neither requests the scene
        // twice nor takes Escape.
        opening_ = true;
        engine::Debug::Log("[SettingsBusy] the saved settings are free: the game goes on to {}", next);
        engine::SceneManager::LoadScene(next);
    }

private:
    bool opening_ = false;
};

}  // namespace

void BuildSettingsBusyScene(engine::Scene& /*scene*/, const std::string& next) {
    // The table and language come before the labels, whose texts are looked up as they are made.
    // The language is fixed here, not taken from a saved choice.
    engine::LocalizationManager::TryLoad(AssetsDir() / "text" / "Localization.csv");
    engine::LocalizationManager::SetCurrentLanguage(LanguageName(SupportedLanguages::ChineseSimplified));
    engine::Transform* canvas = engine::ui::UIFactory::CreateCanvas("Canvas")->transform();
    widgets::BuildHomeBackdrop(canvas);

    constexpr float kWidth = 620.f, kHeight = 400.f;
    widgets::DialogFrame frame = widgets::BuildDialogFrame(canvas, 600.f, kWidth, kHeight);
    SetLangLabel(frame.title, "SAVE_BUSY_TITLE");
    frame.close->gameObject()->SetActive(false);  // it goes away by itself
    engine::Transform* body = frame.body->transform();
    const float width = kWidth - 2.f * style::kPadding;
    engine::ui::Text* message = widgets::Label("Message", body, style::kBody, style::kTextLight);
    // The message spans 10 to 200 down the body, which leaves a gap of 10 above the path at 210.
    widgets::PlaceIn(message->gameObject(), 0.f, 10.f, width, 190.f);
    message->enableWordWrapping = true;
    SetLangLabel(message, "SAVE_BUSY");
    // The file, for whoever looks for the program that holds it.
    engine::ui::Text* file = widgets::Label("File", body, style::kSmall, style::kTextGold);
    widgets::PlaceIn(file->gameObject(), 0.f, 210.f, width, 70.f);
    file->enableWordWrapping = true;
    // A path has no translation, so it is set directly instead of through a language key.
    file->text = engine::PlayerPrefs::Current().FilePath().string();

    engine::CreateGameObject("WaitForSettings")->AddComponent<WaitForSettings>()->next = next;
    // Runs last, once the title and both labels exist.
    ChineseFontManager::Instance()->ApplyChineseFontToAll();
}

}  // namespace game
