/*
 * Checks how upgrade levels turn into values and prices, and which of them survive a battle or a
 * restart. Each test builds the managers over a settings store and a small catalogue, loads the
 * levels, buys upgrades on the models and compares the resulting figures with numbers worked out
 * by hand. Loading must come before a list is indexed, because it is what builds the lists. Base
 * levels are saved under the row's name, while battle levels live in the models until a refresh
 * drops them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ProgressionFixture.h"
#include "engine/io/TempDir.h"
#include "engine/log/LogCapture.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/progression/Common.h"

namespace game {
namespace {

using testing::Managers;
using testing::SmallCatalogue;
using TYPE = UpgradeItemModel::TYPE;

// Figures a model shows, for comparing a whole row at once.
struct Figures {
    // The order of these fields matters: the expected rows below and the function that reads a
    // model both fill them by position.
    std::int32_t baseLevel, inGameLevel;
    double currentValue, nextValue;
    std::int32_t upgradeGold, upgradeCoin;
    bool operator==(const Figures&) const = default;
};
// GoogleTest prints through this operator, so a failed comparison shows named figures instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Figures& f) {
    return out << "{base " << f.baseLevel << ", in battle " << f.inGameLevel << ", value " << f.currentValue
               << ", next " << f.nextValue << ", gold " << f.upgradeGold << ", coin " << f.upgradeCoin << "}";
}
Figures Of(const UpgradeItemModel& m) {
    return {m.baseLevel, m.inGameLevel, m.currentValue, m.nextValue, m.upgradeGold, m.upgradeCoin};
}

class UpgradeLevels : public ::testing::Test {
protected:
    // A member of the fixture, so it outlives the managers a test creates, which point the global
    // preferences at it until they are destroyed.
    engine::SettingsStore prefs;  // in memory; the restart test uses a file
};

TEST_F(UpgradeLevels, AFreshInstallationShowsEveryStartFigure) {
    // Begins capturing before the managers exist, so errors logged while they are created count
    // too.
    engine::LogCapture log;
    Managers m(prefs, SmallCatalogue());
    m.data->LoadTurretLevel();
    m.data->InitData();  // building again gives the same lists, not longer ones

    const TurretConfig& config = *m.config->turretConfig;
    for (TYPE type : {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE}) {
        const auto& rows = config.ArrayOf(type);
        const auto& list = m.data->GetList(type);
        ASSERT_EQ(list.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].nameID);
            const UpgradeItemModel& model = list[i];
            // The item ID is the row's position in its category, which later lets a model be
            // matched to its catalogue row.
            EXPECT_EQ(model.itemID, static_cast<std::int32_t>(i));
            EXPECT_EQ(model.nameID, rows[i].nameID);
            EXPECT_EQ(model.type, type);
            EXPECT_EQ(model.currentValue, rows[i].startValue);
            EXPECT_EQ(model.upgradeGold, rows[i].lvlupStartGold);
            EXPECT_EQ(model.upgradeCoin, rows[i].lvlupStartCoin);
        }
    }
    // Addresses are compared, not contents: the getter must hand out the list itself, or purchases
    // made through it would be lost on a copy.
    EXPECT_EQ(&m.data->GetList(TYPE::HP), &m.data->turretHpUpgradeData);
    EXPECT_EQ(&m.data->GetList(TYPE::SATELLITE), &m.data->turretSatelliteUpgradeData);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(UpgradeLevels, PurchasesFollowTheCurvesOfTheirCategory) {
    Managers m(prefs, SmallCatalogue());
    m.data->LoadTurretLevel();
    UpgradeItemModel& attack = m.data->turretAttackUpgradeData[0];
    UpgradeItemModel& hp = m.data->turretHpUpgradeData[0];
    UpgradeItemModel& allies = m.data->turretSatelliteUpgradeData[0];

    // Factory purchases: the gold price follows the base level; at base level 1 the hit-point
    // curve has no quadratic part yet while the attack curve has.
    attack.UpBaseLevel();
    hp.UpBaseLevel();
    // The attack curve adds 0.5 times 1, 3, 6, 10 for levels 1 to 4, so level 1 gives 10 + 2 + 0.5
    // = 12.5 and the next 10 + 4 + 1.5 = 15.5. Gold is 100 + 20 + 5 = 125. The hit-point curve
    // lags one level behind in that part, hence 12 and a price of 120.
    EXPECT_EQ(Of(attack), (Figures{1, 0, 12.5, 15.5, 125, 100}));
    EXPECT_EQ(Of(hp), (Figures{1, 0, 12, 14.5, 120, 100}));

    // Battle purchases: the value follows both levels, the coin price the battle's level alone.
    attack.UpInGameLevel();
    attack.UpInGameLevel();
    hp.UpInGameLevel();
    allies.UpInGameLevel();
    // One base and two battle levels make level 3: 10 + 6 + 3 = 19. The coin price counts just the
    // two battle levels, 100 + 40 + 15 = 155, and the gold price stays at 125.
    EXPECT_EQ(Of(attack), (Figures{1, 2, 19, 10 + 4 * 2 + 10 * 0.5, 125, 155}));
    // Level 2 in total: 10 + 4 + 0.5 = 14.5, and level 3 next: 10 + 6 + 1.5 = 17.5. The allies row
    // below follows the same curve from base level 0.
    EXPECT_EQ(Of(hp), (Figures{1, 1, 14.5, 17.5, 120, 120}));
    EXPECT_EQ(Of(allies), (Figures{0, 1, 12, 14.5, 100, 120}));

    // The rows next to them did not move.
    EXPECT_EQ(m.data->turretAttackUpgradeData[1].inGameLevel, 0);
    EXPECT_EQ(m.data->turretAttackUpgradeData[1].currentValue, 1);
}

TEST_F(UpgradeLevels, GoingHomeDropsEveryBattleLevel) {
    Managers m(prefs, SmallCatalogue());
    m.data->LoadTurretLevel();
    UpgradeItemModel& attack = m.data->turretAttackUpgradeData[0];
    attack.UpBaseLevel();
    const Figures atBase = Of(attack);
    for (TYPE type : {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE}) {
        for (UpgradeItemModel& model : m.data->GetList(type)) {
            model.UpInGameLevel();
            model.UpInGameLevel();
        }
    }
    // Makes sure the battle levels changed something; otherwise the comparison after the refresh
    // would pass without proving anything.
    ASSERT_NE(Of(attack), atBase);

    m.data->Refresh();
    EXPECT_EQ(Of(attack), atBase);
    for (TYPE type : {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE}) {
        for (const UpgradeItemModel& model : m.data->GetList(type)) {
            SCOPED_TRACE(model.nameID);
            EXPECT_EQ(model.inGameLevel, 0);
            // This row keeps its bought base level, so its value is 12.5 and not the start value
            // of 10. It was compared as a whole above.
            if (&model == &attack) continue;
            const UpgradeItemData& d = m.config->turretConfig->ArrayOf(type)[static_cast<std::size_t>(model.itemID)];
            EXPECT_EQ(model.currentValue, d.startValue);
            EXPECT_EQ(model.upgradeCoin, d.lvlupStartCoin);
            EXPECT_EQ(model.upgradeGold, d.lvlupStartGold);
        }
    }
}

TEST_F(UpgradeLevels, BaseLevelsComeBackAfterARestart) {
    engine::testing::TempDir dir;
    auto catalogue = SmallCatalogue();
    {
        // The store is declared before the managers so that it is destroyed after them, and both
        // are gone before the second launch opens the same folder.
        auto store = engine::SettingsStore::OpenInDir(dir.Path());
        Managers m(*store, catalogue);
        m.data->LoadTurretLevel();
        m.data->turretAttackUpgradeData[0].UpBaseLevel();
        m.data->turretAttackUpgradeData[0].UpBaseLevel();
        m.data->turretSatelliteUpgradeData[2].UpBaseLevel();
        m.data->turretHpUpgradeData[0].UpInGameLevel();  // lasts one battle only

        // Written at once, under the row's name, without waiting for a flush.
        engine::SettingsStore onDisk(dir / engine::SettingsStore::kFileName);
        // The default of -1 tells a missing key from a stored level of 0.
        EXPECT_EQ(onDisk.GetInt("ATK_0", -1), 2);
        EXPECT_EQ(onDisk.GetInt("SAT_2", -1), 1);
        EXPECT_FALSE(onDisk.HasKey("HP_0"));
    }

    auto store = engine::SettingsStore::OpenInDir(dir.Path());
    Managers m(*store, catalogue);
    m.data->LoadTurretLevel();
    const UpgradeItemModel& attack = m.data->turretAttackUpgradeData[0];
    // Two saved levels give 10 + 4 + 1.5 = 15.5, then 19 for the next, and 100 + 40 + 15 = 155
    // gold. The coin price is back at its start because no battle level was saved.
    EXPECT_EQ(Of(attack), (Figures{2, 0, 15.5, 19, 155, 100}));
    EXPECT_EQ(attack.GetBaseLevel(), 2);
    EXPECT_EQ(m.data->turretSatelliteUpgradeData[2].baseLevel, 1);
    EXPECT_EQ(Of(m.data->turretHpUpgradeData[0]), (Figures{0, 0, 10, 12, 100, 100}));
}

TEST_F(UpgradeLevels, ASavedLevelAtTheInt32EdgeNeverGivesANegativePrice) {
    prefs.SetInt("ATK_0", INT32_MAX - 1);
    prefs.SetInt("HP_0", 100000);
    engine::LogCapture log;
    Managers m(prefs, SmallCatalogue());
    m.data->LoadTurretLevel();
    UpgradeItemModel& attack = m.data->turretAttackUpgradeData[0];
    UpgradeItemModel& hp = m.data->turretHpUpgradeData[0];

    // Saved levels come back at the highest level the formulas take, and the log says so.
    EXPECT_EQ(attack.baseLevel, TurretConfig::kMaxLevel);
    EXPECT_EQ(hp.baseLevel, TurretConfig::kMaxLevel);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"ATK_0\" is 2147483646, above 65535: using 65535"));
    // At level 65535 the quadratic part alone is 5 times 2147450880, far beyond 32 bits, so the
    // price stops at the largest value instead of wrapping to a negative one.
    EXPECT_EQ(attack.upgradeGold, INT32_MAX);
    EXPECT_EQ(hp.upgradeGold, INT32_MAX);

    // Levels bought at the edge stay at the largest level instead of wrapping.
    attack.baseLevel = INT32_MAX - 1;
    attack.UpBaseLevel();
    // The first purchase reaches the largest integer and this one has to stay there. The battle
    // purchase after it then pushes the sum of both levels past 32 bits, which the value must
    // survive.
    attack.UpBaseLevel();
    attack.UpInGameLevel();
    EXPECT_EQ(attack.baseLevel, INT32_MAX);
    EXPECT_EQ(prefs.GetInt("ATK_0"), INT32_MAX);
    EXPECT_EQ(attack.upgradeGold, INT32_MAX);
    // One battle level costs 100 + 20 + 5 = 125 coins, however large the base level is.
    EXPECT_EQ(attack.upgradeCoin, Common::CalTurretAttackPrice(100, 20, 1, 5));
    EXPECT_GT(attack.currentValue, 0);
    // Equality is accepted because at this height the current and the next level may give the same
    // value.
    EXPECT_GE(attack.nextValue, attack.currentValue);
}

TEST_F(UpgradeLevels, WithoutACatalogueTheListsStayEmptyAndTheLogSaysWhy) {
    engine::LogCapture log;
    Managers m(prefs, nullptr);
    m.data->LoadTurretLevel();
    EXPECT_TRUE(m.data->turretAttackUpgradeData.empty());
    EXPECT_TRUE(m.data->turretSatelliteUpgradeData.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[DataManager]"));
}

// The effects read rows by position through one reader: a row there reads its current value, a
// row the list lacks reads 0, and once the lists are built the log names it, once.
TEST_F(UpgradeLevels, ARowTheListLacksReadsZeroAndIsNamedOnceTheListsAreBuilt) {
    engine::LogCapture log;
    Managers m(prefs, SmallCatalogue());
    EXPECT_EQ(m.data->Value(Rows::CRIT_CHANCE), 0.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "nothing is missing before anything was built";

    m.data->LoadTurretLevel();
    // Row 7 of the small catalogue starts at 7, so a correct read cannot be mistaken for the 0
    // that a missing row gives.
    EXPECT_EQ(m.data->Value(Rows::CRIT_CHANCE), m.data->turretAttackUpgradeData[7].currentValue);
    // Cuts the list to rows 0 and 1, so the stun time, which is read from row 2, is no longer
    // there. Three reads follow, to show that the error is logged once and not on every read.
    m.data->turretSatelliteUpgradeData.resize(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.data->Value(Rows::SATELLITE_STUN_TIME), 0.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the allies list has 2 rows, row 2 is missing"));
}

}  // namespace
}  // namespace game
