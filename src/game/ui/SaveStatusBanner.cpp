/*
 * Turns the state of the settings store into a short message on a strip. Each Update compares the
 * status serial with the last one seen; a new serial picks a text key through KeyFor, sets the
 * time to hide and calls Show. An unchanged serial redraws the text only when the language has
 * changed.
 */
#include "game/ui/SaveStatusBanner.h"

#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/text/LocalizationManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGeometry.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

namespace {

using engine::SettingsStore;

// The text for a status, empty for none.
std::string KeyFor(const SettingsStore::Status& status) {
    switch (status.state) {
        case SettingsStore::State::Retrying: return "SAVE_RETRYING";
        case SettingsStore::State::Waiting:
        case SettingsStore::State::NotSaving: return "SAVE_OFF";
        case SettingsStore::State::Saving:
            return status.reason == SettingsStore::Reason::FolderRemade ? "SAVE_REMADE" : "";
        case SettingsStore::State::Memory: break;
    }
    return "";
}

}  // namespace

void SaveStatusBanner::Update() {
    const float now = engine::Time::unscaledTime();
    // Expiry is handled before the status is read, so a new message arriving in the same frame is
    // not wiped. A negative hideAt_ means that no message is timed.
    if (hideAt_ >= 0.f && now >= hideAt_) {
        hideAt_ = -1.f;
        Show("");
    }
    const SettingsStore::Status status = engine::PlayerPrefs::Status();
    // serial_ starts at 0, so without seen_ a first status numbered 0 would pass for one already
    // shown.
    if (seen_ && status.serial == serial_) {
        // The same message in the language chosen since.
        if (!key_.empty() && language_ != engine::LocalizationManager::CurrentLanguage()) Show(key_);
        return;
    }
    seen_ = true;
    serial_ = status.serial;
    const std::string key = KeyFor(status);
    // A message first shown at 10 s goes at 16 s.
    hideAt_ = key.empty() ? -1.f : now + kShowSeconds;
    Show(key);
}

void SaveStatusBanner::Show(const std::string& key) {
    key_ = key;
    language_ = engine::LocalizationManager::CurrentLanguage();
    if (!label) return;
    if (!key.empty()) label->text = engine::LocalizationManager::GetText(key);
    label->gameObject()->SetActive(!key.empty());
}

SaveStatusBanner* BuildSaveStatusBanner(engine::Transform* parent) {
    constexpr float kWidth = 660.f, kHeight = 64.f, kTop = 84.f;
    engine::ui::Text* text = widgets::PillLabel("SaveStatus", parent, style::kSmall, style::kTextGold);
    widgets::PlaceIn(text->gameObject(), (engine::ui::kReferenceWidth - kWidth) / 2.f, kTop, kWidth, kHeight);
    text->raycastTarget = false;
    text->enableWordWrapping = true;
    // The component sits on the parent, so hiding the strip does not switch off the object that
    // runs Update.
    auto* banner = parent->gameObject()->AddComponent<SaveStatusBanner>();
    banner->label = text;
    text->gameObject()->SetActive(false);
    return banner;
}

}  // namespace game
