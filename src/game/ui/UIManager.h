#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class GameView;
class RetriveView;
class ResultView;
class HomeView;
class FactoryView;
class StoreView;
class RewardView;
class BottomHomeTab;
class SettingView;
class NotifyView;
class TutView;
class TWUpView;
class BaseView;

// Holds the one instance of every view of the battle scene; callers reach a view through it.
class UIManager : public engine::Component {
public:
    engine::Ref<GameView> gameView;
    engine::Ref<RetriveView> retriveView;
    engine::Ref<ResultView> resultView;
    engine::Ref<HomeView> homeView;
    engine::Ref<FactoryView> factoryView;
    engine::Ref<StoreView> storeView;
    engine::Ref<RewardView> rewardView;
    engine::Ref<BottomHomeTab> homeTab;
    engine::Ref<SettingView> settingView;
    engine::Ref<NotifyView> notiView;
    engine::Ref<TutView> tutView;
    engine::Ref<TWUpView> twUpView;

    // Writes the fixed labels of the views (start-up, once).
    void InitView();
    // Rewrites every label after a language change, the upgrade rows of the factory and of the
    // battle board included.
    void UpdateLang();

    // Every view by its field name, in field order (for automation and tests).
    std::vector<std::pair<std::string_view, BaseView*>> Views() const;
};

}  // namespace game
