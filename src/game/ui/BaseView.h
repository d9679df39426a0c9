#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// A screen or panel of the battle scene. Views stay active for the life of the scene, so their
// per-frame hooks run whether they can be seen or not; showing and hiding only acts on the
// panel's canvas group.
class BaseView : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // set when the scene is built
    bool isShow = false;

    void Start() override = 0;
    void Update() override = 0;
    // Fills the view's content from game data.
    virtual void InitView() = 0;
    // Rewrites the view's fixed labels from the localisation table.
    virtual void SetLangText() = 0;
    // The show and hide take effect at once for now; the short fades come with the view
    // framework's animations.
    virtual void ShowView();
    virtual void ShowView(const std::string& content);
    virtual void HideView();
};

}  // namespace game
