#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// A screen or panel of the battle scene. Views stay active for the life of the scene, so their
// per-frame hooks run whether they can be seen or not; showing and hiding only acts on the
// panel's canvas group, with a short fade.
//
// A fade changes the input flags only when it completes: a view fading in takes no taps yet, a
// view fading out still takes them. Two fades of one view are not cancelled by each other; the
// one started later completes later and decides. The immediate show (ShowNow) is a request too:
// it ends the fades still running, so a late completion cannot hide what it just showed.
class BaseView : public engine::Component {
public:
    static constexpr float kFadeDuration = 0.2f;  // seconds of scaled time

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // set when the scene is built
    bool isShow = false;  // true once a show completed, false once a hide completed

    void Start() override = 0;
    void Update() override = 0;
    // Fills the view's content from game data.
    virtual void InitView() = 0;
    // Rewrites the view's fixed labels from the localisation table.
    virtual void SetLangText() = 0;
    // Alpha to 0 at once, then up to 1 over the fade; shown and taking input when it completes.
    virtual void ShowView();
    // The same; the text is not used.
    virtual void ShowView(const std::string& content);
    // Alpha from where it is down to 0 over the fade; hidden when it completes.
    virtual void HideView();

protected:
    // Shown at once, without a fade (the home view's show).
    void ShowNow();

private:
    void Fade(float to, bool shownAtEnd);
    void Apply(bool shown);
    bool HasGroup() const;

    std::vector<engine::Tween> fades_;  // started and maybe still running
};

}  // namespace game
