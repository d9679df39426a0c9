#pragma once
// A simulated player's plan: how it spends battle coin on the board, gold in the factory and gems
// on revives and the lucky chest, how fast it plays and how quickly it acts. Plans are authored
// JSON (assets/lab/plans.json); LoadPlans checks them as strictly as the game's own records.
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/io/JsonContext.h"

namespace lab {

// The four upgrade tabs, in the order of the catalogue's categories (UpgradeItemModel::TYPE).
inline constexpr std::array<const char*, 4> kTabNames = {"ATK", "HP", "COIN", "SATELLITE"};

// How a plan spends one currency on upgrade rows.
struct SpendRule {
    enum class Pick {
        NOTHING,   // never buys
        CHEAPEST,  // the cheapest row offered, whatever its tab
        WEIGHTED,  // the tab furthest below its share of the spending, then its cheapest row
        VALUE,     // the row of the most value per price, saving up for it
    };
    Pick pick = Pick::NOTHING;
    std::array<double, 4> weights{};  // by tab; used by WEIGHTED, at least one above 0
    std::map<std::string, double> values;  // by row (nameID): a level's worth, used by VALUE
    std::vector<std::string> skip;    // rows (nameIDs) this plan never buys
    std::vector<std::string> only;    // when not empty: the only rows it buys
    std::array<bool, 4> closed{};     // tabs this plan buys nothing of (rows nor unlocks)

    bool Skips(std::string_view nameID) const;
    // The worth of a level of `nameID` under VALUE (0: never bought).
    double ValueOf(const std::string& nameID) const;
};

// The factory's rule adds what the plan does with the unlock offers.
struct FactoryRule : SpendRule {
    enum class Unlocks {
        NEVER,     // keeps to the rows of the sets it has
        FIRST,     // buys a tab's next set as soon as the gold allows, before any row
        WITH_ROWS, // an unlock is one more candidate of its tab, at its price
    };
    Unlocks unlocks = Unlocks::NEVER;
};

struct RevivePolicy {
    bool byVideo = false;   // watches the revive video when one can be shown
    bool byGems = false;    // pays 5 gems
    int keepGems = 0;       // gems it never spends on a revive (kept for the lucky chest)
};

// Rewarded videos. The lab runs no ad network: a video the plan watches is there with the chance
// `fill` (drawn from the run's own random stream), takes `seconds` of play time, and then pays
// through the view's completion operation, as the reward policy does when a video was earned.
struct VideoHabit {
    double fill = 1.0;
    double seconds = 30.0;
    bool doubleResult = false;  // the result screen's double claim
    bool doubleChest = false;   // the chest view's double claim
    bool fourTimesCoin = false; // the battle screen's four-times-coin offer
    int freeGemsPerVisit = 0;   // free-gem videos watched in the store at every home visit
};

struct Plan {
    std::string name;
    std::string description;
    float gameSpeed = 1.f;       // 1, 1.5 or 2: the speed button is pressed until it shows this
    double tapSeconds = 1.0;     // play time a decision at home takes
    double lookSeconds = 0.5;    // in battle the player looks at the board this often
    SpendRule battle;            // battle coin on the board
    FactoryRule factory;         // gold in the factory
    RevivePolicy revive;
    double claimIdleAt = 0.0;    // claims the idle reward once the bar is at least this full (0 to 1)
    bool claimsIdle = true;
    bool luckyChest = false;     // opens the lucky chest whenever the gems allow
    int chestKeepGems = 0;       // gems it keeps back from the chest (for revives)
    VideoHabit videos;
};

// Reads the plans of `file`: { "plans": [ {plan}, ... ] }. `rows`, when not empty, are the
// catalogue's nameIDs: a plan that names another row is refused. Throws engine::JsonError naming
// the file, the plan and the field of the first fault.
std::vector<Plan> LoadPlans(const std::filesystem::path& file, const std::set<std::string>& rows = {});
// The same from a parsed document; `source` names it in messages.
std::vector<Plan> ReadPlans(const nlohmann::json& document, std::string_view source,
                            const std::set<std::string>& rows = {});

// What `--without` may name besides the catalogue's rows: a tab as "tab:ATK" (the attack tab
// and the attack row share a name), and the rewards a plan can leave alone.
inline constexpr std::array<const char*, 3> kRewardNames = {"idle-claim", "lucky-chest", "videos"};
inline constexpr std::string_view kTabPrefix = "tab:";
// The tab that `name` ("tab:ATK") stands for, or -1.
int TabOfName(std::string_view name);
// `plan` without the rows, tabs or rewards of `names` (checked by the caller).
void ApplyWithout(Plan& plan, const std::vector<std::string>& names);
// The plan as JSON, in the form ReadPlans reads.
nlohmann::json PlanToJson(const Plan& plan);

}  // namespace lab
