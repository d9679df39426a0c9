// The views: one full-screen panel per view on the battle scene's canvas, each built by its
// view's own builder, held by the view manager. Later panels draw over earlier ones.
#include "engine/automation/DumpRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/scenes/SceneParts.h"
#include "game/settings/SettingView.h"
#include "game/settings/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardView.h"
#include "game/ui/StoreView.h"
#include "game/ui/TWUpView.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;

// A full-screen panel of the canvas carrying a view, filled by `build` when given. Views start
// hidden; the start-up shows the ones a player sees first.
template <class View>
View* Panel(const char* name, Transform* canvas, void (*build)(View&, Transform&) = nullptr) {
    GameObject* go = SceneChild(name, canvas);
    engine::ui::RectTransform::Of(go)->Stretch();
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    group->SetVisible(false);
    auto* view = go->AddComponent<View>();
    view->canvasGroup = group;
    if (build) build(*view, *go->transform());
    return view;
}

}  // namespace

void BuildViews(GameManager* gm) {
    GameObject* canvasGo = engine::CreateGameObject("Canvas");
    engine::ui::RectTransform::Of(canvasGo);
    canvasGo->AddComponent<engine::ui::Canvas>();
    canvasGo->AddComponent<engine::ui::GraphicRaycaster>();
    Transform* canvas = canvasGo->transform();

    auto* ui = engine::CreateGameObject("UIManager")->AddComponent<UIManager>();
    ui->gameView = Panel<GameView>("GameView", canvas);
    ui->gameView->mainBoard = SceneChild("MainBoard", ui->gameView->transform())->AddComponent<MainBoard>();
    ui->gameView->settingBtn = SceneChild("SettingBtn", ui->gameView->transform());
    ui->homeView = Panel<HomeView>("HomeView", canvas, BuildHomeView);
    ui->homeTab = Panel<BottomHomeTab>("BottomHomeTab", canvas);
    ui->twUpView = Panel<TWUpView>("TWUpView", canvas);
    ui->factoryView = Panel<FactoryView>("FactoryView", canvas);
    ui->storeView = Panel<StoreView>("StoreView", canvas);
    ui->resultView = Panel<ResultView>("ResultView", canvas);
    ui->retriveView = Panel<RetriveView>("RetriveView", canvas);
    ui->rewardView = Panel<RewardView>("RewardView", canvas);
    ui->settingView = Panel<SettingView>("SettingView", canvas);
    ui->tutView = Panel<TutView>("TutView", canvas);
    ui->notiView = Panel<NotifyView>("NotifyView", canvas, BuildNotifyView);
    gm->uiManager = ui;
}

nlohmann::ordered_json DumpViews() {
    nlohmann::ordered_json views = nlohmann::ordered_json::object();
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->uiManager) return nullptr;
    for (const auto& [name, view] : gm->uiManager->Views()) {
        if (!view || !view->canvasGroup) continue;
        const auto& g = *view->canvasGroup;
        views[name] = {{"alpha", engine::DumpRegistry::Float(g.alpha)},
                       {"interactable", g.interactable},
                       {"blocksRaycasts", g.blocksRaycasts}};
    }
    return views;
}

}  // namespace game
