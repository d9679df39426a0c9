#pragma once
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/core/GameManager.h"
#include "game/platform/ads/AdsControl.h"
#include "game/settings/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game {

// The views' way to each other and to the scene's sounds, through the game manager's single
// instance. Each returns null (or does nothing) while that part of the scene is missing.

inline UIManager* Ui() {
    const GameManager* gm = GameManager::instance;
    return gm && gm->uiManager ? gm->uiManager.get() : nullptr;
}

// A view of the view manager, as `UiView(&UIManager::resultView)`.
template <class View>
View* UiView(engine::Ref<View> UIManager::*field) {
    UIManager* ui = Ui();
    return ui ? ((*ui).*field).get() : nullptr;
}

// Plays one of the audio manager's sounds, as `PlaySfx(&AudioManager::goldRWSfx)`.
inline void PlaySfx(AudioManager::Source AudioManager::*sound) {
    if (AudioManager* audio = AudioManager::instance)
        if (engine::AudioSource* source = ((*audio).*sound).get()) source->Play();
}

// Asks the reward policy for a rewarded video of `type`; the policy calls the view's completion
// method only when the reward was earned. A video closed early, or none to show, brings a notice.
void AskRewardedVideo(AdsControl::REWARD_TYPE type);

// A notice (a shortage, a refusal): the text of `key` on the notice view, which hides itself
// after a second.
void ShowNotice(std::string_view key);

}  // namespace game
