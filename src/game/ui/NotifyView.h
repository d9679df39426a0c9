#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/ui/BaseView.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

// A short notice: the caller writes the text, the view fades in over everything else and, one
// second of scaled time later, fades out by itself. Each show starts its own second.
class NotifyView : public BaseView {
public:
    static constexpr float kShowSeconds = 1.f;

    engine::Ref<engine::ui::Text> contentTxt;  // written by the caller before ShowView

    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
    void ShowView() override;
    using BaseView::ShowView;
    void HideView() override { BaseView::HideView(); }
    void InitContent(const std::string& _value);

private:
    engine::Routine HideLater();
};

// The notice's widgets on its full-screen panel: a dark pill under the top counters that takes no
// taps, room for two lines.
void BuildNotifyView(NotifyView& view, engine::Transform& panel);

}  // namespace game
