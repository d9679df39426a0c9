#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "game/core/Currency.h"
#include "game/progression/UpgradeItemModel.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

// One line of an upgrade list: an upgrade's name, its value now and after the next level, the
// price, and a buy button. In the battle board a row pays battle coin for an in-battle level; in
// the factory it pays gold for a permanent level. The row owns no data: it shows a row of the
// data manager's lists and asks it to level up.
class UpgradeItem : public engine::Component {
public:
    enum class TYPE : std::int32_t { IN_GAME = 0, FACTORY = 1 };

    TYPE type = TYPE::IN_GAME;  // set on the template; copies inherit it
    std::int32_t itemID = 0;    // the row's index in its list (and in the configuration array)
    engine::Ref<engine::ui::Text> itemName;
    engine::Ref<engine::ui::Text> currentValueTxt;
    engine::Ref<engine::ui::Text> nextValueTxt;
    engine::Ref<engine::ui::Text> priceUpdateTxt;
    engine::Ref<engine::ui::Button> upgradeBtn;  // its click calls ProcessUpgradeItem

    void Update() override { CheckEnable(); }

    // Shows a record: name, the two values and the price of this row's kind.
    void InitView(const UpgradeItemModel& mData);
    // The buy button's look follows whether the price can be paid: its own colours when it can,
    // its disabled colour in every state when it cannot. It stays pressable either way.
    void CheckEnable();
    void ProcessUpgradeItem();
    void UpgradeByCoin();
    void UpgradeByGold();
    void ShowLackGoldAlert();

    // The record shown, found again in the data manager's list on every call (so a rebuilt list
    // never leaves the row holding a stale one); null before InitView.
    const UpgradeItemModel* currentData() const;
    // The affordability last applied to the button: -1 none yet, 0 not affordable, 1 affordable.
    int lastAffordableState() const { return lastAffordable; }

    // The 16 upgrades whose value is a fraction, shown as a percentage.
    static bool IsPercentKey(std::string_view nameID);
    // A value as the row shows it, as a player meets it: a fraction times 100 followed by "%", a
    // count of whole things rounded as it is used, the allies' damage in hit points, times in
    // seconds and rates per second with their unit, anything else as it is; at most 15
    // significant digits, so 0.55 reads "55%" and not "55.00000000000001%".
    static std::string ValueText(std::string_view nameID, double value);

private:
    // Pays this row's price from `money` and returns the record to level up; null, with nothing
    // paid, when the row shows nothing or the money is short (then the notice says so).
    UpgradeItemModel* Pay(Currency money, std::int32_t UpgradeItemModel::*price, CurrencySource source);

    engine::ui::ColorBlock normalColorBlock;
    bool hasColorBlock = false;
    int lastAffordable = -1;

    bool hasData_ = false;
    UpgradeItemModel::TYPE dataType_ = UpgradeItemModel::TYPE::ATK;
    std::int32_t dataIndex_ = 0;
};

}  // namespace game
