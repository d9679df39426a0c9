#include "game/ui/HomeView.h"

#include "engine/settings/PlayerPrefs.h"
#include "game/core/SaveKey.h"

namespace game {

void HomeView::InitView() { currentClaimTimer = engine::PlayerPrefs::GetFloat(SaveKey::ClaimTimer); }

void HomeView::ShowView() {
    if (canvasGroup) canvasGroup->SetVisible(true);
    SetLangText();
    isShow = true;
}

void HomeView::SaveTimer() { engine::PlayerPrefs::SetFloat(SaveKey::ClaimTimer, currentClaimTimer); }

}  // namespace game
