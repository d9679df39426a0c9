// The views: one full-screen panel per view on the battle scene's canvas, each built by its
// view's own builder, held by the view manager. Later panels draw over earlier ones. The views
// listen to the game manager's signals (ConnectViews) and pay the rewarded videos the reward
// policy reports earned (ConnectRewards).
#include "engine/automation/DumpRegistry.h"
#include "engine/log/Debug.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PinToWidget.h"
#include "game/platform/ads/AdsControl.h"
#include "game/scenes/SceneParts.h"
#include "game/ui/SettingView.h"
#include "game/ui/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardView.h"
#include "game/ui/SaveStatusBanner.h"
#include "game/ui/StoreView.h"
#include "game/ui/TWUpView.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/widgets/CountUp.h"
#include "game/ui/widgets/WalletBar.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;

// A full-screen panel of the canvas carrying a view, filled by `build` when given. Views start
// hidden; the start-up shows the ones a player sees first.
template <class View>
View* Panel(const char* name, Transform* canvas, void (*build)(View&, Transform&) = nullptr) {
    GameObject* go = SceneChild(name, canvas);
    // Makes the panel cover the whole canvas, so a view's builder lays out its children against
    // the full screen.
    engine::ui::RectTransform::Of(go)->Stretch();
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    // Hiding goes through the canvas group: this function leaves the panel's object active, and
    // the group is already hidden when the view component is added.
    group->SetVisible(false);
    auto* view = go->AddComponent<View>();
    // The group is handed over before `build` runs, so a builder can already reach it through the
    // view. DumpViews leaves out a view whose group is missing.
    view->canvasGroup = group;
    if (build) build(*view, *go->transform());
    return view;
}

// Gems are added at home (the idle reward, the store, the chest, the result's claim on the way
// home): their burst plays on the home wallet's gem counter.
void PinGemBurst(GameManager* gm, UIManager& ui) {
    auto* pin = gm->gemsFx ? gm->gemsFx->GetComponent<PinToWidget>() : nullptr;
    const auto* wallet = ui.homeTab ? ui.homeTab->GetComponentInChildren<widgets::WalletBar>(true) : nullptr;
    if (!pin || !wallet || !wallet->gemTxt) {
        engine::Debug::LogWiringError("[BuildViews] the gem burst has no gem counter to play on");
        return;
    }
    pin->widget = engine::ui::RectTransform::Of(wallet->gemTxt->transform()->parent()->gameObject());
}

}  // namespace

void BuildViews(GameManager* gm) {
    GameObject* canvasGo = engine::CreateGameObject("Canvas");
    engine::ui::RectTransform::Of(canvasGo);
    canvasGo->AddComponent<engine::ui::Canvas>();
    canvasGo->AddComponent<engine::ui::GraphicRaycaster>();
    Transform* canvas = canvasGo->transform();

    auto* ui = engine::CreateGameObject("UIManager")->AddComponent<UIManager>();
    ui->gameView = Panel<GameView>("GameView", canvas, BuildGameView);
    // The home screens: the tab bar's panel (the wallet and the tabs) draws over all three.
    ui->homeView = Panel<HomeView>("HomeView", canvas, BuildHomeView);
    ui->factoryView = Panel<FactoryView>("FactoryView", canvas, BuildFactoryView);
    ui->storeView = Panel<StoreView>("StoreView", canvas, BuildStoreView);
    ui->homeTab = Panel<BottomHomeTab>("BottomHomeTab", canvas, BuildBottomHomeTab);
    ui->twUpView = Panel<TWUpView>("TWUpView", canvas, BuildTWUpView);
    ui->resultView = Panel<ResultView>("ResultView", canvas, BuildResultView);
    ui->retriveView = Panel<RetriveView>("RetriveView", canvas, BuildRetriveView);
    ui->rewardView = Panel<RewardView>("RewardView", canvas, BuildRewardView);
    ui->settingView = Panel<SettingView>("SettingView", canvas, BuildSettingView);
    ui->tutView = Panel<TutView>("TutView", canvas, BuildTutView);
    ui->notiView = Panel<NotifyView>("NotifyView", canvas, BuildNotifyView);
    // Over the views: word of progress that does not reach the saved settings.
    GameObject* saveStatus = SceneChild("SaveStatusPanel", canvas);
    engine::ui::RectTransform::Of(saveStatus)->Stretch();
    BuildSaveStatusBanner(saveStatus->transform());
    BuildHomeSidebar(ui, canvas);
    gm->uiManager = ui;
    PinGemBurst(gm, *ui);
    ConnectViews(gm->signals, *ui);
}

namespace {

void ShowSettingButton(const engine::Ref<GameView>& hud, bool shown) {
    if (hud && hud->settingBtn) hud->settingBtn->SetActive(shown);
}

}  // namespace

// Each signal's listeners in the order the rules call the views at that moment.
void ConnectViews(GameSignals& signals, UIManager& ui) {
    const engine::Ref<GameView> hud = ui.gameView;
    const engine::Ref<HomeView> home = ui.homeView;
    const engine::Ref<BottomHomeTab> homeTab = ui.homeTab;
    const engine::Ref<TutView> tut = ui.tutView;
    const engine::Ref<ResultView> result = ui.resultView;
    const engine::Ref<RetriveView> revive = ui.retriveView;
    const engine::Ref<SettingView> settings = ui.settingView;
    const engine::Ref<UIManager> views(&ui);
    const engine::Ref<widgets::WalletBar> wallet = homeTab ? homeTab->walletBar : nullptr;

    // The start-up.
    signals.reviveCountdown.Connect([hud](float seconds) {
        if (hud) hud->timer = seconds;
    });
    signals.progressLoaded.Connect([tut] {
        if (tut) tut->LoadFlags();
    });
    signals.started.Connect([views, home, hud, wallet] {
        if (views) views->InitView();
        if (home) {
            home->InitView();
            home->ShowView();
        }
        if (hud) hud->RefreshCurrencyText();
        if (wallet) wallet->Refresh();
        ShowSettingButton(hud, false);
    });
    signals.tutorialStep.Connect([tut](int step) {
        if (tut) tut->Reach(step);
    });

    // A battle.
    signals.battleReady.Connect([hud] {
        if (!hud) return;
        hud->InitView();
        if (hud->mainBoard) hud->mainBoard->IniteView();
        ShowSettingButton(hud, true);
    });
    signals.turretHitPointsChanged.Connect([hud](float hp, float hpMax) {
        if (hud) hud->UpdateTurretHPSlider(hp, hpMax);
    });
    signals.waveAdvanced.Connect([hud](int wave) {
        if (hud) hud->RefreshWaveText(wave);
    });
    signals.waveProgressed.Connect([hud](float progress) {
        if (hud) hud->RefreshWaveProgress(progress);
    });
    signals.turretFell.Connect([revive] {
        if (!revive) return;
        revive->InitView();
        revive->ShowView();
    });
    signals.battleEnded.Connect([result] {
        if (result) result->ShowView();
    });
    signals.speedChanged.Connect([hud] {
        if (hud) hud->RefreshSpeedText();
    });
    signals.returnedHome.Connect([settings, home, homeTab, hud, result] {
        if (settings) settings->HideView();
        if (home) home->ShowView();
        if (homeTab) homeTab->ShowView();
        if (hud) hud->HideView();
        if (result) result->HideView();
        ShowSettingButton(hud, false);
    });

    // The wallet: the battle screen's counters and the home screens' show it the same way, and a
    // result waiting for its claim shows the battle's earnings as they are credited.
    signals.currencyChanged.Connect([hud, wallet, result](const CurrencyChange& change) {
        if (hud) hud->RefreshCurrencyText();
        if (wallet) wallet->Refresh();
        const bool battle = change.currency == Currency::BattleCoin || change.currency == Currency::BattleGems;
        if (battle && result) result->RefreshEarnings();
    });
    // Gold on its way shows its change on the gold counters at once; they count when it lands.
    signals.currencyOnItsWay.Connect([hud, wallet](const CurrencyChange& change) {
        if (change.currency != Currency::Gold) return;
        if (hud) widgets::AnnounceChange(hud->goldTxt, change.change);
        if (wallet) widgets::AnnounceChange(wallet->goldTxt, change.change);
    });
    signals.savePoint.Connect([home] {
        // The idle seconds, once home has read them.
        if (home && home->IdleTimerLoaded()) home->SaveTimer();
    });
}

// The completion method of each rewarded video's view.
void ConnectRewards(AdsControl& ads, const UIManager& ui) {
    using TYPE = AdsControl::REWARD_TYPE;
    const auto pay = [](auto view, auto method) {
        return [view, method] {
            if (!view) return false;
            ((*view).*method)();
            return true;
        };
    };
    ads.SetRewardCompletion(TYPE::GEMS_REWARD, pay(ui.storeView, &StoreView::GetFreeGemsCB));
    ads.SetRewardCompletion(TYPE::X2GOLD_GAME_OVER, pay(ui.resultView, &ResultView::ClaimX2CB));
    ads.SetRewardCompletion(TYPE::X2GOLD_CHEST, pay(ui.rewardView, &RewardView::ClaimX2CB));
    ads.SetRewardCompletion(TYPE::X4_COIN, pay(ui.gameView, &GameView::GetX4GoldCB));
    ads.SetRewardCompletion(TYPE::RETRIVE, pay(ui.retriveView, &RetriveView::RetriveByRewardVideoCB));
}

namespace {

using json = nlohmann::ordered_json;

json TextOf(const engine::Ref<engine::ui::Text>& text) { return text ? json(text->text) : json(); }
// A counter: the amount it shows once its count is over (a dump in the middle of a count reads
// what the counter is counting to).
json AmountOf(const engine::Ref<engine::ui::Text>& figure) {
    const widgets::CountUp* counter = widgets::CounterOf(figure);
    return counter ? json(std::to_string(counter->target())) : TextOf(figure);
}
json ValueOf(const engine::Ref<engine::ui::Slider>& bar) { return bar ? engine::DumpRegistry::Float(bar->value()) : json(); }

}  // namespace

nlohmann::ordered_json DumpHud() {
    const GameView* hud = UiView(&UIManager::gameView);
    if (!hud) return nullptr;
    const GameView& v = *hud;
    json offer = {{"shown", v.coinX4Random && v.coinX4Random->activeSelf()},
                  {"counting", v.waitToDisableState()},
                  {"seconds", TextOf(v.rwCoinDisableTimerTxt)},
                  {"battleTime", engine::DumpRegistry::Float(v.timerGoldRW)},
                  {"threshold", engine::DumpRegistry::Float(v.rwCoinTimerRandomValue())}};
    json revive = {{"text", TextOf(v.remainRetriveTxt)},
                   {"refilling", v.activeTimerState()},
                   {"timer", engine::DumpRegistry::Float(v.timer)},
                   {"timerText", v.retriveTimerTxt && v.retriveTimerTxt->gameObject()->activeSelf() ? TextOf(v.retriveTimerTxt)
                                                                                                   : json()}};
    return {{"hp", TextOf(v.turretHpText)},
            {"hpBar", ValueOf(v.turretHPSlider)},
            {"wave", TextOf(v.waveValueTxt)},
            {"waveBar", ValueOf(v.waveProgress)},
            {"coin", AmountOf(v.goldBarTxt)},
            {"gold", AmountOf(v.goldTxt)},
            {"gem", AmountOf(v.gemTxt)},
            {"crystal", AmountOf(v.crystalTxt)},
            {"speed", TextOf(v.gameSpeedValueText)},
            {"settingBtn", v.settingBtn && v.settingBtn->activeSelf()},
            {"revive", std::move(revive)},
            {"offer", std::move(offer)}};
}

nlohmann::ordered_json DumpBoard() {
    const GameView* hud = UiView(&UIManager::gameView);
    if (!hud || !hud->mainBoard) return nullptr;
    const MainBoard& board = *hud->mainBoard;
    json rows = json::array();
    for (const UpgradeItem* row : board.VisibleRows(board.selectedTab())) {
        const UpgradeItemModel* data = row->currentData();
        rows.push_back({{"name", row->gameObject()->name},
                        {"level", data ? json(data->inGameLevel) : json()},
                        {"current", TextOf(row->currentValueTxt)},
                        {"next", TextOf(row->nextValueTxt)},
                        {"price", TextOf(row->priceUpdateTxt)},
                        {"affordable", row->lastAffordableState() == 1}});
    }
    return {{"tab", TabName(board.selectedTab())},
            {"attack", TextOf(board.attackValueTxt)},
            {"hp", TextOf(board.hpValueTxt)},
            {"attackSpeed", TextOf(board.attackSpeedValueTxt)},
            {"rows", std::move(rows)}};
}

nlohmann::ordered_json DumpViews() {
    nlohmann::ordered_json views = nlohmann::ordered_json::object();
    const UIManager* ui = Ui();
    if (!ui) return nullptr;
    for (const auto& [name, view] : ui->Views()) {
        if (!view || !view->canvasGroup) continue;
        const auto& g = *view->canvasGroup;
        views[name] = {{"alpha", engine::DumpRegistry::Float(g.alpha)},
                       {"interactable", g.interactable},
                       {"blocksRaycasts", g.blocksRaycasts}};
    }
    return views;
}

}  // namespace game
