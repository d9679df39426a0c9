/*
 * Shows a chest's gold and gems, settles how the player claims them, and pays. InitValue sets the
 * totals; ShowView copies them to the labels and opens the offer. From there Claim pays at once,
 * while ClaimX2 asks for a video and leaves the payment to ClaimX2CB; both ways end in Pay.
 * KeepChest writes the saved copy, Start reads it back, and Pay deletes it.
 */
#include "game/ui/RewardView.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKey.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/ViewText.h"
#include "game/text/LangLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/widgets/DialogFrame.h"
#include "game/ui/widgets/HomeScreen.h"
#include "game/ui/widgets/RewardParts.h"
#include "game/ui/widgets/Style.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// "GOLD GEMS", two decimal integers and one space, as KeepChest writes it.
bool ParseChest(std::string_view text, std::int32_t& gold, std::int32_t& gems) {
    // from_chars stops at the first character that cannot belong to the number, so for "120 3" p
    // lands on the space and q on the end. The test on q refuses trailing text such as "120 3x". A
    // minus sign does parse: "-5 3" passes here, and Start then raises the gold to 50.
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, gold);
    if (ec != std::errc() || p == end || *p != ' ') return false;
    auto [q, ec2] = std::from_chars(p + 1, end, gems);
    return ec2 == std::errc() && q == end;
}

}  // namespace

void RewardView::Start() {
    if (!PlayerPrefs::HasKey(SaveKey::LuckyChest)) return;
    const std::string saved = PlayerPrefs::GetString(SaveKey::LuckyChest);
    std::int32_t gold = 0;
    std::int32_t gems = 0;
    if (!ParseChest(saved, gold, gems)) {
        engine::Debug::LogError("[RewardView] the saved \"LuckyChest\" (\"{}\") is not \"GOLD GEMS\": the chest is dropped",
                                saved);
        // Without this the same unreadable entry would be met again at the next start.
        PlayerPrefs::DeleteKey(SaveKey::LuckyChest);
        return;
    }
    // A damaged value must not pay what no chest holds.
    const std::int32_t keptGold = std::clamp<std::int32_t>(gold, kMinGold, kMaxGold);
    // A saved "2000 3" becomes 999 gold and 3 gems, and "10 0" becomes 50 and 1.
    const std::int32_t keptGems = std::clamp<std::int32_t>(gems, kMinGems, kMaxGems);
    if (keptGold != gold || keptGems != gems)
        engine::Debug::LogWarning("[RewardView] the saved \"LuckyChest\" ({} gold, {} gems) holds more or less than a "
                                  "chest can: it pays {} gold and {} gems",
                                  gold, gems, keptGold, keptGems);
    // The totals come first, because ShowView reads them for the labels. The saved entry stays
    // until Pay deletes it, so quitting again before the claim still keeps the chest.
    InitValue(keptGold, keptGems);
    ShowView();
}

void RewardView::SetLangText() {
    RefreshLangLabels(transform());
    SetLabelKey(rw1Txt, "ACHIEVE_REWARD_TX");
    SetLabelKey(rw2Txt, "DAILY_GIFT_REWARD_TX");
    SetLabelKey(claimTxt, "ACHIEVE_CLAIM");
    SetLabelKey(claimX2Txt, "DAILY_GIFT_CLAIM_VIDEO");
}

void RewardView::InitValue(std::int32_t coins, std::int32_t gems) {
    bonusCoinTotal = coins;
    bonusGemTotal = gems;
}

// Saves the current totals, so InitValue must have run before. The format has to stay the one
// ParseChest reads: 120 gold and 3 gems give "120 3".
void RewardView::KeepChest() const {
    PlayerPrefs::SetString(SaveKey::LuckyChest, std::to_string(bonusCoinTotal) + " " + std::to_string(bonusGemTotal));
}

void RewardView::ShowView() {
    BaseView::ShowView();
    PlaySfx(&AudioManager::rwPopupSfx);
    SetLabel(coinValueTxt, std::to_string(bonusCoinTotal));
    SetLabel(gemValueTxt, std::to_string(bonusGemTotal));
    // Showing a chest whose offer is still open keeps that offer instead of starting another.
    if (!offer_.IsOpen()) offer_.Open();
}

void RewardView::Claim() {
    if (offer_.Take()) Pay(1);
}

// Pays nothing itself: the payment waits for ClaimX2CB. The request is noted in the offer before
// the ad is asked for, so the offer already knows of it when a reward comes back.
void RewardView::ClaimX2() {
    if (!offer_.IsOpen()) return;
    offer_.VideoAsked();
    AskRewardedVideo(AdsControl::REWARD_TYPE::X2GOLD_CHEST);
}

void RewardView::ClaimX2CB() {
    if (!offer_.TakeVideoReward()) {
        engine::Debug::LogWarning("[RewardView] a double-chest reward arrived with no chest waiting for it: nothing paid");
        return;
    }
    // Unlike the store's free gems, a chest is paid once, so its offer is closed here before the
    // payout.
    offer_.Close();
    Pay(2);
}

// Claim passes 1 and ClaimX2CB passes 2. Without a GameManager it returns before the deletion,
// leaving the saved entry in place.
void RewardView::Pay(std::int32_t times) {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // Forgotten in the same step as the payout (the gems, and the gold on its way): a crash pays
    // the chest once or not at all.
    PlayerPrefs::Transaction saving;
    // The transaction stays open until Pay returns, so this deletion and the MoreGold and MoreGems
    // calls fall inside it.
    PlayerPrefs::DeleteKey(SaveKey::LuckyChest);
    PlaySfx(&AudioManager::goldRWSfx);
    const CurrencySource source = times > 1 ? CurrencySource::VideoDouble : CurrencySource::Chest;
    // With totals of 120 gold and 3 gems, a doubled claim adds 240 and 6.
    gm->MoreGold(engine::SatMul(times, bonusCoinTotal), source);
    gm->MoreGems(engine::SatMul(times, bonusGemTotal), source);
    HideView();
    if (auto* homeTab = UiView(&UIManager::homeTab)) homeTab->ChooseHome();
}

void BuildRewardView(RewardView& view, engine::Transform& panel) {
    using namespace widgets;
    constexpr float kWidth = 620.f, kHeight = 660.f;
    // The store fades out as the chest opens, and nothing of home is shown behind it then: the
    // chest brings the home screens' sky of its own, so the bare world map never shows through.
    BuildHomeBackdrop(&panel);
    DialogFrame frame = BuildDialogFrame(&panel, 280.f, kWidth, kHeight);
    SetLangLabel(frame.title, "LUCKY_CHEST");
    frame.close->gameObject()->SetActive(false);  // a chest is claimed, not closed
    engine::Transform* body = frame.body->transform();
    const float width = kWidth - 2.f * style::kPadding;
    BuildRewardPicture(body, "chest_open", width, 40.f, 280.f);
    const float half = (width - style::kGap) / 2.f;
    const Amount gold = BuildAmount("Gold", body, "icon_gold_bar", 0.f, 350.f, half);
    view.coinValueTxt = gold.value;
    view.rw1Txt = gold.caption;
    // width - half equals half + kGap, so the two amounts stand side by side with one gap between
    // them.
    const Amount gems = BuildAmount("Gems", body, "icon_gem", width - half, 350.f, half);
    view.gemValueTxt = gems.value;
    view.rw2Txt = gems.caption;
    const ClaimButtons buttons = BuildClaimButtons(body, 500.f, width);
    view.claimTxt = buttons.claim.label;
    view.claimX2Txt = buttons.claimX2.label;
    buttons.claim.button->onClick.AddListener(&view, &RewardView::Claim);
    buttons.claimX2.button->onClick.AddListener(&view, &RewardView::ClaimX2);
}

}  // namespace game
