/*
 * Sends requests for rewarded videos to the reward policy and puts short notices on the notice
 * view; an unpaid video ends in such a notice. When the policy or the view is missing, the request
 * is logged and dropped.
 */
#include "game/ui/ViewAccess.h"

#include "engine/log/Debug.h"
#include "engine/ui/Text.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ViewText.h"

namespace game {

void AskRewardedVideo(AdsControl::REWARD_TYPE type) {
    AdsControl* ads = AdsControl::Instance();
    if (!ads) {
        engine::Debug::LogWiringError("[UIManager] no reward policy (AdsControl) to ask for a {} video",
                                      AdsControl::Name(type));
        return;
    }
    // A video that pays nothing says why, where the player waits for it.
    ads->ShowRewardedAd(type, [](bool videoShown) { ShowNotice(videoShown ? "NOTICE_VIDEO_SKIPPED" : "NOTICE_NO_VIDEO"); });
}

void ShowNotice(std::string_view key) {
    NotifyView* notice = UiView(&UIManager::notiView);
    if (!notice) {
        engine::Debug::LogWiringError("[UIManager] no notice view for \"{}\"", key);
        return;
    }
    // The text is set before the view is shown, so the previous notice's words do not appear.
    SetLabelKey(notice->contentTxt, key);
    notice->ShowView();
}

}  // namespace game
