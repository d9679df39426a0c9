/*
 * Shows four of the player's amounts in a strip along the top. BuildWalletBar makes the counters
 * and stores their value labels in the WalletBar; Refresh then copies the amounts from the
 * GameManager into them. Building does not call Refresh.
 */
#include "game/ui/widgets/WalletBar.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGeometry.h"
#include "game/core/GameManager.h"
#include "game/ui/widgets/CountUp.h"
#include "game/ui/widgets/CurrencyCounter.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

void WalletBar::Refresh() {
    const GameManager* gm = GameManager::instance;
    // With no GameManager the labels keep what they last showed.
    if (!gm) return;
    ShowAmount(goldTxt, gm->currentGold);
    ShowAmount(goldBarTxt, gm->currentGoldBar);
    ShowAmount(gemTxt, gm->currentGem);
    ShowAmount(crystalTxt, gm->currentCrystal);
}

WalletBar* BuildWalletBar(engine::Transform* parent) {
    engine::GameObject* bar = Node("WalletBar", parent, 0.f, 0.f, engine::ui::kReferenceWidth, 100.f);
    Fill(Picture("Shade", bar->transform(), "ui_top_shade")->gameObject());
    auto* wallet = bar->AddComponent<WalletBar>();
    engine::Transform* t = bar->transform();
    // Gold in the top-left corner, where the coins of a gold reward fly.
    wallet->goldTxt = BuildCurrencyCounter("GoldCounter", t, "icon_gold_bar", 24.f, 16.f, 190.f).value;
    // The counters are 18 apart, and the last ends at 696, leaving the same 24 at the right as at
    // the left of a 720 wide bar. Changing one width means moving those after it.
    wallet->goldBarTxt = BuildCurrencyCounter("GoldBarCounter", t, "icon_gold", 232.f, 16.f, 190.f).value;
    wallet->gemTxt = BuildCurrencyCounter("GemCounter", t, "icon_gem", 440.f, 16.f, 130.f).value;
    wallet->crystalTxt = BuildCurrencyCounter("CrystalCounter", t, "icon_crystal", 588.f, 16.f, 108.f).value;
    return wallet;
}

}  // namespace game::widgets
