#pragma once
#include <string_view>

#include "game/records/UpgradeCategory.h"

// Every key the game keeps in the saved settings. Integers read as 0 and floats as 0.0 when the
// key is absent. The upgrade rows keep their base levels under their own row names as well.
namespace game::SaveKey {

inline constexpr std::string_view FirstData = "FirstData";                  // int: first-run defaults written
inline constexpr std::string_view Gold = "Gold";                            // int: currentGold
inline constexpr std::string_view GoldBar = "GoldBar";                      // int: currentGoldBar
inline constexpr std::string_view Gem = "Gem";                              // int: currentGem
inline constexpr std::string_view Crystal = "Crystal";                      // int: currentCrystal
inline constexpr std::string_view TurretUnlockAtkLevel = "TurretUnlockAtkLevel";
inline constexpr std::string_view TurretUnlockHpLevel = "TurretUnlockHpLevel";
inline constexpr std::string_view TurretUnlockResourceLevel = "TurretUnlockResourceLevel";
inline constexpr std::string_view TurretUnlockAlliesLevel = "TurretUnlockAlliesLevel";
inline constexpr std::string_view RemainRetrive = "RemainRetrive";          // int: revives left
inline constexpr std::string_view World = "World";                          // int: 0-based world
inline constexpr std::string_view BestWave = "BestWave";                    // int
inline constexpr std::string_view Tut1 = "Tut1";                            // int: tutorial steps done
inline constexpr std::string_view Tut2 = "Tut2";
inline constexpr std::string_view Tut3 = "Tut3";
inline constexpr std::string_view Tut4 = "Tut4";
inline constexpr std::string_view ClaimTimer = "ClaimTimer";                // float: idle seconds
// int: gold that a claim has paid and that has not landed yet (it lands one game second after
// the claim); a start that finds it pays it, so a quit or crash in that second loses nothing
inline constexpr std::string_view GoldOnItsWay = "GoldOnItsWay";
// string "GOLD GEMS": a lucky chest bought and not yet claimed, shown again after a restart
inline constexpr std::string_view LuckyChest = "LuckyChest";
inline constexpr std::string_view RemoveAds = "removeAds";                  // int, tested with has-key
inline constexpr std::string_view PrivacyPolicyAccepted = "PrivacyPolicyAccepted";
inline constexpr std::string_view PeloraFirstRealLoginSucceeded = "PeloraFirstRealLoginSucceeded_v2";
inline constexpr std::string_view PrivacyPolicyAgreed = "PrivacyPolicy_Agreed_v1";

// The unlock level of a category's upgrade sets.
constexpr std::string_view UnlockLevel(UpgradeCategory category) {
    switch (category) {
        case UpgradeCategory::ATK: return TurretUnlockAtkLevel;
        case UpgradeCategory::HP: return TurretUnlockHpLevel;
        case UpgradeCategory::COIN: return TurretUnlockResourceLevel;
        case UpgradeCategory::SATELLITE: return TurretUnlockAlliesLevel;
    }
    return TurretUnlockAtkLevel;
}

}  // namespace game::SaveKey
