#include "game/ui/HomeView.h"

#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGeometry.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKey.h"
#include "game/settings/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/GameView.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

void HomeView::InitView() { currentClaimTimer = engine::PlayerPrefs::GetFloat(SaveKey::ClaimTimer); }

void HomeView::SetLangText() {
    if (battleTxt) battleTxt->text = engine::LocalizationManager::GetText("HOME_BATTLE");
}

void HomeView::ShowView() {
    ShowNow();
    SetLangText();
}

void HomeView::SaveTimer() { engine::PlayerPrefs::SetFloat(SaveKey::ClaimTimer, currentClaimTimer); }

void HomeView::GoBattle() {
    GameManager* gm = GameManager::instance;
    UIManager* ui = gm ? gm->uiManager.get() : nullptr;
    HideView();
    if (ui && ui->homeTab) ui->homeTab->HideView();
    if (ui && ui->gameView) {
        ui->gameView->InitView();
        ui->gameView->ShowView();
    }
    if (gm) gm->InitGame();

    TutView* tut = ui ? ui->tutView.get() : nullptr;
    if (!tut) return;
    if (tut->finishTut1 == 0) {
        tut->HideView();
        tut->finishTut1 = 1;
        engine::PlayerPrefs::SetInt(SaveKey::Tut1, 1);
    }
    if (tut->finishTut2 == 0) {
        tut->StartCoroutine(tut->ShowTut2IE());
        engine::PlayerPrefs::SetInt(SaveKey::Tut2, 1);
    }
}

void BuildHomeView(HomeView& view, engine::Transform& panel) {
    constexpr float kWidth = 420.f, kHeight = 128.f;
    widgets::LabelButton battle = widgets::BigButton("BattleButton", &panel, "ui_button_orange", style::kTitle);
    widgets::PlaceIn(battle.button->gameObject(), (engine::ui::kReferenceWidth - kWidth) / 2.f, 930.f, kWidth, kHeight);
    view.battleTxt = battle.label;
    battle.button->onClick.AddListener(&view, &HomeView::GoBattle);
}

}  // namespace game
