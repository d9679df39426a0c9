// The home loop's fields of the automation `dump` line: the idle reward, the unlock levels, the
// factory's visible rows, the tutorial's flags, a battle result or a chest waiting for its claim.
#include <nlohmann/json.hpp>

#include "engine/automation/DumpRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/scenes/SceneParts.h"
#include "game/ui/TutView.h"
#include "game/ui/FactoryView.h"
#include "game/ui/HomeView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardView.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/ViewAccess.h"

namespace game {

namespace {

using json = nlohmann::ordered_json;

// Read-only access to the interface for the dump functions, which test the result for null before
// using it.
const UIManager* Views() { return Ui(); }

}  // namespace

json DumpIdleReward() {
    const UIManager* ui = Views();
    const HomeView* home = ui ? ui->homeView.get() : nullptr;
    if (!home) return nullptr;
    // nlohmann::json turns a braced list into an object when every element is a pair starting with
    // a string, so these become named fields.
    return {{"timer", engine::DumpRegistry::Float(home->CurrentClaimTimer())},
            {"gold", home->CurrentGoldClaim()},
            {"gems", home->CurrentGemsClaim()},
            {"full", home->IsFull()}};
}

// Level L opens sets 0 to L of its category, so 0 means just the first set. "hp" is the defence
// tab's level.
json DumpUnlockLevels() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return nullptr;
    return {{"atk", gm->turretUnlockAtkLevel},
            {"hp", gm->turretUnlockHpLevel},
            {"resource", gm->turretUnlockResourceLevel},
            {"allies", gm->turretUnlockAlliesLevel}};
}

json DumpFactory() {
    const UIManager* ui = Views();
    const FactoryView* factory = ui ? ui->factoryView.get() : nullptr;
    if (!factory) return nullptr;
    // Starts as an explicit array so that a tab without visible rows prints [] instead of null.
    json rows = json::array();
    for (const UpgradeItem* row : factory->VisibleRows(factory->CurrentTab())) rows.push_back(row->gameObject()->name);
    return {{"tab", TabName(factory->CurrentTab())}, {"rows", rows}};
}

json DumpTutorial() {
    const UIManager* ui = Views();
    const TutView* tut = ui ? ui->tutView.get() : nullptr;
    if (!tut) return nullptr;
    // Position identifies the flag: [true, true, false, false] means the first two parts are
    // finished.
    return json::array({tut->finishTut1, tut->finishTut2, tut->finishTut3, tut->finishTut4});
}

json DumpWaitingOffers() {
    const UIManager* ui = Views();
    if (!ui) return nullptr;
    // An explicit object keeps two cases apart: {} when nothing waits, null when there is no
    // interface.
    json offers = json::object();
    // The three offers are tested independently, and a key is present only while its view waits. A
    // result of 7 waves out of 20 alone gives {"result": {"waves": 7, "of": 20}}.
    if (ui->retriveView && ui->retriveView->IsWaiting()) offers["revive"] = true;
    if (const ResultView* result = ui->resultView.get(); result && result->IsWaiting())
        offers["result"] = {{"waves", result->Waves()}, {"of", result->WaveCount()}};
    if (const RewardView* chest = ui->rewardView.get(); chest && chest->IsWaiting())
        offers["chest"] = {{"gold", chest->bonusCoinTotal}, {"gems", chest->bonusGemTotal}};
    return offers;
}

}  // namespace game
