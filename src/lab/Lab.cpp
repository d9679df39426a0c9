/*
 * Carries out the lab's commands: playing an experiment, reporting on saved results, comparing two
 * result folders and measuring targets. Playing goes from the options to an Experiment, then to a
 * data folder per variant, then to careers on the threads of CareerPool, whose text lines are
 * parsed back into Results on the calling thread. The other commands start from results on disk
 * and read the game's data again, checked by digest against what was played. Whatever fails along
 * the way is raised as LabFailure, which the command functions print before returning 1. Variants,
 * plans and runs refer to each other by position, so their lists must stay in step.
 */
#include "lab/Lab.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/AssetsDir.h"
#include "engine/io/JsonError.h"
#include "engine/log/Debug.h"
#include "game/records/ConfigManager.h"
#include "game/records/EnemyConfig.h"
#include "game/progression/UpgradeItemModel.h"
#include "lab/Career.h"
#include "lab/Csv.h"
#include "lab/DataEdit.h"
#include "lab/ProgressBar.h"
#include "lab/Report.h"
#include "lab/Results.h"
#include "lab/Targets.h"
#include "lab/Values.h"
#include "lab/CareerPool.h"

namespace lab {
namespace {

namespace fs = std::filesystem;

// Given assets win over the ones the engine finds.
fs::path AssetsOf(const LabOptions& options) {
    if (!options.assets.empty()) return options.assets;
    return engine::FindAssetsDir().dir;
}

// The default does not follow options.assets: other game data is still played with the same plans
// unless a plans file is given.
fs::path PlansOf(const LabOptions& options) {
    return options.plans.empty() ? engine::FindAssetsDir().dir / "lab" / "plans.json" : options.plans;
}

// The names that plans and --without may refer to, gathered from all four lists of the catalogue.
std::set<std::string> RowNames(const game::TurretConfig& catalogue) {
    std::set<std::string> names;
    for (auto type : {game::UpgradeItemModel::TYPE::ATK, game::UpgradeItemModel::TYPE::HP,
                      game::UpgradeItemModel::TYPE::COIN, game::UpgradeItemModel::TYPE::SATELLITE})
        for (const auto& row : catalogue.ArrayOf(type)) names.insert(row.nameID);
    return names;
}

// The rows a player can buy: those named in an unlock set (a row in none is never offered).
std::set<std::string> SoldRows(const game::TurretLockConfig& locks) {
    std::set<std::string> names;
    for (const auto* list : {&locks.ATK, &locks.DEFENSE, &locks.RESOURCE, &locks.ALLIES})
        for (const game::ItemLock& set : *list) names.insert(set.attSet.begin(), set.attSet.end());
    return names;
}

// hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
int Jobs(const LabOptions& options) {
    if (options.jobs > 0) return options.jobs;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The authored data the report needs, read from one assets folder.
struct GameData {
    game::TurretConfig catalogue;
    game::TurretLockConfig locks;
    Worlds worlds;
    std::vector<std::string> enemyTypes;
};

// The catalogue is read first because the locks are loaded against it. A broken file surfaces as
// engine::JsonError, which the callers turn into LabFailure.
GameData ReadGameData(const fs::path& assets) {
    const fs::path config = assets / "config";
    GameData d;
    d.catalogue = game::TurretConfig::LoadFile(config / game::ConfigManager::kTurretConfigFile);
    d.locks = game::TurretLockConfig::LoadFile(config / game::ConfigManager::kTurretLockConfigFile, d.catalogue);
    d.worlds = Worlds::Load(config / "level_data.json");
    for (const auto& e : game::EnemyConfig::LoadFile(config / game::ConfigManager::kEnemyConfigFile).enemyList)
        d.enemyTypes.push_back(e.enemyName);
    return d;
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "turret-defence-lab-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so `pattern` holds the real name only
        // after this call.
        if (!mkdtemp(pattern.data())) throw LabFailure("cannot make a temporary folder in " + fs::temp_directory_path().string());
        path_ = pattern;
    }
    // Variants' data folders consist largely of links into the assets; remove_all deletes the
    // links and does not follow them. The error code keeps the destructor from throwing.
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The data sets an experiment plays, and where each one's files are.
struct Variant {
    // meta.assets names the folder the variant starts from, while `data` is what its careers read;
    // they are the same when there are no edits.
    VariantMeta meta;
    std::vector<DataEdit> edits;
    fs::path data;  // the assets as played: the folder itself, or a copy of links with the edits
};

// What a run of the lab plays: the plans, the variants of the data, the seeds, and the meta that
// names them all.
struct Experiment {
    std::vector<Plan> plans;      // of the plans file, all of them (a career's is found by its place)
    std::vector<int> chosen;      // indices into plans, in the file's order
    std::vector<Variant> variants;
    Meta meta;
    GameData game;                // of the first variant's assets
};

// `option` only says in the message where the text came from: the command line, or meta.json when
// DataOf replays recorded edits.
std::vector<DataEdit> ParseEdits(const std::vector<std::string>& texts, const char* option) {
    std::vector<DataEdit> edits;
    for (const std::string& t : texts) {
        std::string error;
        edits.push_back(DataEdit::Parse(t, error));
        if (!error.empty()) throw LabFailure(std::string(option) + ": " + error);
    }
    return edits;
}

// {"a", "b"} by "+" gives "a+b"; an empty list gives "".
std::string Joined(const std::vector<std::string>& names, const char* by) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : by) + n;
    return out;
}

// The plans to play, in the file's order.
std::vector<int> ChoosePlans(const LabOptions& options, const std::vector<Plan>& plans) {
    // A misspelt name stops the run here instead of quietly playing fewer plans.
    for (const std::string& name : options.only)
        if (std::none_of(plans.begin(), plans.end(), [&](const Plan& p) { return p.name == name; }))
            throw LabFailure(fmt::format("--only: {} has no plan \"{}\"", PlansOf(options).string(), name));
    // Walking the plans rather than the names keeps the file's order and plays a plan once even if
    // --only names it twice.
    std::vector<int> chosen;
    for (std::size_t p = 0; p < plans.size(); ++p)
        if (options.only.empty() ||
            std::find(options.only.begin(), options.only.end(), plans[p].name) != options.only.end())
            chosen.push_back(static_cast<int>(p));
    return chosen;
}

// The variants: the data as given (with --set), then one per swept value, per --without, per row
// (--row-values), and the other assets (--against).
std::vector<Variant> DesignVariants(const LabOptions& options, const GameData& game) {
    // These edits go into every variant, the one for --against included, so variants differ only
    // in what sets them apart.
    const std::vector<DataEdit> common = ParseEdits(options.edits, "--set");
    std::vector<std::string> commonText;
    for (const DataEdit& e : common) commonText.push_back(e.ToString());
    const fs::path assets = AssetsOf(options);
    auto make = [&](std::string name, const fs::path& from) {
        Variant v;
        // Names end up in comma-separated rows, where a comma would shift the fields after it.
        std::replace(name.begin(), name.end(), ',', ';');  // the files' separator
        v.meta.name = std::move(name);
        v.meta.assets = fs::absolute(from).lexically_normal().string();
        v.meta.edits = commonText;
        v.edits = common;
        return v;
    };
    // The base must stay first: DataOf takes the first variant of the meta as the one whose data
    // the report describes.
    std::vector<Variant> variants = {make("base", assets)};
    for (const std::string& sweep : options.sweeps) {
        std::string error;
        // ParseSweep returns no edits when it sets `error`, so the loop is skipped and the check
        // after it is reached.
        for (DataEdit& e : DataEdit::ParseSweep(sweep, error)) {
            Variant v = make(e.path + "=" + e.valueText, assets);
            // The text is taken before the edit is moved away on the next line. The swept edit
            // follows the common ones, so it wins over a --set of the same value.
            v.meta.edits.push_back(e.ToString());
            v.edits.push_back(std::move(e));
            variants.push_back(std::move(v));
        }
        if (!error.empty()) throw LabFailure("--sweep: " + error);
    }
    const std::set<std::string> rows = RowNames(game.catalogue);
    std::vector<std::vector<std::string>> without = options.without;
    // Adds a variant for each sold row with just that row left out, as if --without had been given
    // for each of them.
    if (options.rowValues)
        for (const std::string& row : SoldRows(game.locks)) without.push_back({row});
    for (const std::vector<std::string>& names : without) {
        for (const std::string& n : names) {
            // A name may be a catalogue row, a tab or a reward; anything else is refused, as it
            // would leave a variant no different from the base.
            const bool known = rows.count(n) || TabOfName(n) >= 0 ||
                               std::find(kRewardNames.begin(), kRewardNames.end(), n) != kRewardNames.end();
            if (!known)
                throw LabFailure("--without: \"" + n + "\" is no row of the catalogue, no tab (tab:" +
                                 Joined({kTabNames.begin(), kTabNames.end()}, ", tab:") + ") and no reward (" +
                                 Joined({kRewardNames.begin(), kRewardNames.end()}, ", ") + ")");
        }
        // Leaving things out changes no data: the names are kept in the meta, and PlayCareers
        // applies them to the plan.
        Variant v = make("without " + Joined(names, "+"), assets);
        v.meta.without = names;
        variants.push_back(std::move(v));
    }
    if (!options.against.empty()) variants.push_back(make("against", options.against));
    // Rows refer to their variant by name, so two alike would mix their figures. It happens, for
    // example, when --row-values is combined with --without for a single sold row.
    std::set<std::string> names;
    for (const Variant& v : variants)
        if (!names.insert(v.meta.name).second) throw LabFailure("two variants of the data are both \"" + v.meta.name + "\"");
    return variants;
}

// Step 1 and 2: what is played, and the meta that says so.
Experiment Design(const LabOptions& options) {
    // Nothing is written here, so bad options, plans or data end the run before any folder is
    // made.
    Experiment x;
    try {
        x.game = ReadGameData(AssetsOf(options));
        x.plans = LoadPlans(PlansOf(options), RowNames(x.game.catalogue));
    } catch (const engine::JsonError& e) {
        throw LabFailure(e.what());
    }
    x.chosen = ChoosePlans(options, x.plans);
    x.variants = DesignVariants(options, x.game);
    Meta& m = x.meta;
    m.version = LabVersion();
    m.commit = SourceCommit();
    m.plansFile = fs::absolute(PlansOf(options)).lexically_normal().string();
    m.plansDigest = DigestOfFile(PlansOf(options));
    // Holds the names in the order of x.chosen, so a RunKey's plan number is valid in both lists.
    for (int p : x.chosen) m.plans.push_back(x.plans[static_cast<std::size_t>(p)].name);
    m.firstSeed = options.firstSeed;
    m.seeds = options.seeds;
    m.hours = options.hours;
    // A goal past the last world is the last world (the data may hold fewer worlds than asked).
    m.untilWorld = options.untilWorld > 0 ? std::min(options.untilWorld, x.game.worlds.count()) : 0;
    m.shard = options.shard;
    m.shards = options.shards;
    return x;
}

// Step 3: the data of every variant, in `scratch`; their digests go into the meta.
void PrepareData(Experiment& x, const fs::path& scratch) {
    // Rebuilt in the order of x.variants, so that a RunKey's variant number finds the same variant
    // in both.
    x.meta.variants.clear();
    for (std::size_t v = 0; v < x.variants.size(); ++v) {
        Variant& variant = x.variants[v];
        if (variant.edits.empty()) {
            variant.data = variant.meta.assets;
        } else {
            // The index keeps the folders of several edited variants apart: the third variant gets
            // "data2".
            variant.data = scratch / ("data" + std::to_string(v));
            try {
                MakeDataFolder(variant.meta.assets, variant.edits, variant.data);
            } catch (const engine::JsonError& e) {
                throw LabFailure(e.what());
            }
        }
        // Taken from the folder as played, edits included, and before the meta is copied on the
        // next line. DataOf compares against this value later.
        variant.meta.digest = DigestOfFolder(variant.data);
        x.meta.variants.push_back(variant.meta);
    }
}

volatile std::sig_atomic_t gStopSignal = 0;  // set by the signal handler, read by the pool's loop
// Only stores the number; the pool's loop sees it through listener.stop and asks the careers to
// end.
extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

// Plays the career of `setup` on this thread and writes its rows to `emit`, in the lines the
// results are read from; returns why it could not be played, or "".
std::string PlayCareer(CareerSetup setup, const CareerPool::LineSink& emit, const std::atomic<bool>& stop) {
    // Kept aside because `setup` is moved into the career below, and the income rows still need
    // both.
    const std::string plan = setup.plan.name;
    const std::uint32_t seed = setup.seed;
    Career career(std::move(setup));
    // The rows leave as tagged text lines, and the tag tells the listener in PlayCareers which
    // parser to use.
    Career::Sinks sinks;
    sinks.onBattle = [&](const BattleRecord& record) { emit(kBattleLine + record.ToCsv()); };
    sinks.onPurchase = [&](const Purchase& p) { emit(kPurchaseLine + p.ToCsv()); };
    sinks.onProgress = [&](double seconds) { emit(fmt::format("{}{:.1f}", kProgressLine, seconds)); };
    // The career gets a pointer to the pool's flag, so it sees a stop raised while it plays.
    sinks.stop = &stop;
    std::string error = career.Play(sinks);
    if (!error.empty()) {
        // Once the pool is stopping, an error is likely just the interruption, so it is returned
        // but not reported as a cause of its own.
        if (!stop.load()) emit(kErrorLine + error);
        return error;
    }
    // The ledger is read only after a complete play; a failed career sends no income rows. The
    // position of a bin becomes its number in the row.
    const auto& bins = career.ledger().bins();
    for (std::size_t b = 0; b < bins.size(); ++b) {
        IncomeRow row;
        row.plan = plan;
        row.seed = seed;
        row.bin = static_cast<int>(b);
        row.amounts = bins[b];
        emit(kIncomeLine + row.ToCsv());
    }
    return "";
}

// Step 4: every career of the shard, on threads of this process; their rows, in the experiment's
// order.
Results PlayCareers(const Experiment& x, const LabOptions& options, int jobs, double& wallSeconds) {
    Results results;
    results.meta = x.meta;
    // From here on index i means the same career in keys, names, careers, work, played and
    // results.runs.
    const std::vector<RunKey> keys = x.meta.ShardRuns();
    std::vector<CareerSetup> careers;
    std::vector<std::string> names;
    for (const RunKey& k : keys) {
        Run run;
        run.variant = x.meta.variants[k.variant].name;
        run.plan = x.meta.plans[k.plan];
        run.seed = k.seed;
        run.hours = options.hours;
        run.untilWorld = x.meta.untilWorld;
        names.push_back(fmt::format("{} seed {} on {}", run.plan, run.seed, run.variant));
        results.runs.push_back(std::move(run));
        const Variant& variant = x.variants[k.variant];
        CareerSetup setup;
        // Two lookups: the key's plan number picks an entry of x.chosen, which is the plan's place
        // in the plans file. With plans 0, 2 and 5 chosen, number 1 means plan 2.
        setup.plan = x.plans[static_cast<std::size_t>(x.chosen[k.plan])];
        // Works on this career's own copy, so other variants still play the full plan.
        ApplyWithout(setup.plan, variant.meta.without);
        setup.seed = k.seed;
        setup.hours = options.hours;
        setup.untilWorld = x.meta.untilWorld;
        setup.assets = variant.data;
        careers.push_back(std::move(setup));
    }
    std::vector<CareerPool::Job> work;
    // The jobs hold references into `careers`, which must therefore not grow or go away until the
    // pool has finished. PlayCareer takes its setup by value and so works on a copy.
    for (const CareerSetup& setup : careers)
        work.push_back([&setup](const CareerPool::LineSink& emit, const std::atomic<bool>& stop) {
            return PlayCareer(setup, emit, stop);
        });

    // Seconds of play by career, for the progress bar only.
    std::vector<double> played(keys.size(), 0.0);
    std::vector<std::string> errors;
    int done = 0;
    const double totalHours = options.hours * static_cast<double>(keys.size());
    ProgressBar bar(stderr, static_cast<int>(keys.size()), totalHours);
    auto hoursDone = [&] {
        double sum = 0.0;
        for (double s : played) sum += s;
        return sum / 3600.0;
    };
    auto fail = [&](std::size_t i, std::string_view what) { errors.push_back(fmt::format("{}: {}", names[i], what)); };
    // The pool calls the listener on this thread, so the lambdas below change results, played and
    // errors without a lock.
    CareerPool::Listener listener;
    listener.onLine = [&](std::size_t i, std::string_view line) {
        Run& run = results.runs[i];
        auto body = [&](const char* tag) { return line.substr(std::string_view(tag).size()); };
        // Rows arrive without relying on their variant field: it is filled in from the run. A row
        // that does not parse counts as an error of the career, and so discards the experiment's
        // results at the end.
        auto add = [&](auto parsed, auto& list) {
            if (!parsed) return fail(i, fmt::format("a row the lab cannot read: {}", line));
            parsed->variant = run.variant;
            list.push_back(std::move(*parsed));
        };
        if (line.starts_with(kBattleLine)) add(BattleRecord::FromCsv(body(kBattleLine)), run.battles);
        else if (line.starts_with(kPurchaseLine)) add(Purchase::FromCsv(body(kPurchaseLine)), run.purchases);
        else if (line.starts_with(kIncomeLine)) add(IncomeRow::FromCsv(body(kIncomeLine)), run.income);
        else if (line.starts_with(kProgressLine)) {
            double seconds = 0.0;
            // An unreadable progress line is ignored, since no result depends on it.
            if (csv::Parse(body(kProgressLine), seconds)) played[i] = seconds;
        } else if (line.starts_with(kErrorLine)) {
            fail(i, body(kErrorLine));
        }
        bar.Update(done, hoursDone());
    };
    // A finished career counts with its full hours, whatever its last progress line said, so that
    // the bar can reach its end.
    listener.onDone = [&](std::size_t i) {
        ++done;
        played[i] = options.hours * 3600.0;
    };
    listener.onTick = [&] { bar.Update(done, hoursDone()); };
    listener.stop = [] { return gStopSignal != 0; };
    // Set just before the careers start and undone right after, so an interrupt during play
    // reaches the pool's loop, while one during the writing ends the program as usual.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // The careers' games log as they play; the progress bar has the terminal meanwhile.
    const bool logged = engine::Debug::StderrEnabled();
    engine::Debug::SetStderrEnabled(false);
    // A steady clock, so a change of the system's time cannot distort the measured speed.
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = CareerPool::Run(work, names, jobs, listener);
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine::Debug::SetStderrEnabled(logged);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    bar.Finish();
    std::string message;
    for (const std::string& e : errors) message += (message.empty() ? "" : "\n") + e;
    // Checked before the careers' errors, because careers cut short by the signal may return
    // errors too. Throwing here keeps RunLab from reaching WriteResults with half an experiment.
    if (gStopSignal != 0) throw LabFailure("stopped by a signal: nothing was written");
    if (message.empty() && !failure.empty()) message = failure;  // a career that threw
    if (!message.empty()) throw LabFailure(message);
    return results;
}

// Without a goal, or with one beyond the data, the last world counts: a goal of 9 with 6 worlds
// gives 6.
int GoalWorld(const LabOptions& options, const Worlds& worlds) {
    if (options.goalWorld > 0) return std::min(options.goalWorld, worlds.count());
    return worlds.count();
}

// Step 7 (--search): the plan that buys by the values just measured, beside the plans it came from.
void WriteSearchedPlans(const fs::path& out, const Experiment& x, const std::vector<RowValue>& values,
                        const std::string& from) {
    const auto it = std::find_if(x.plans.begin(), x.plans.end(), [&](const Plan& p) { return p.name == from; });
    if (it == x.plans.end()) throw LabFailure("--search: no plan is named \"" + from + "\"");
    // Empty when the measured values give nothing to buy by, which is reported instead of writing
    // a plan without a basis.
    const std::optional<Plan> searched = SearchedPlan(*it, values);
    if (!searched) throw LabFailure("--search: no row shows a value for \"" + from + "\": nothing to search by");
    // An earlier plan of the searched plan's name is left out and the new one put at the end, so
    // feeding the written file into another search does not pile up duplicates.
    nlohmann::json plans = nlohmann::json::array();
    for (const Plan& p : x.plans)
        if (p.name != searched->name) plans.push_back(PlanToJson(p));
    plans.push_back(PlanToJson(*searched));
    WriteText(out / kSearchedPlansFile, nlohmann::json({{"plans", plans}}).dump(2) + "\n");
    std::printf("wrote %s: the plans, and \"%s\"\n", (out / kSearchedPlansFile).c_str(), searched->name.c_str());
}

void MakeFolder(const fs::path& dir) {
    // A folder that already exists is no error.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw LabFailure("cannot make " + dir.string() + ": " + ec.message());
}

// The game's data of the first variant of `meta`, checked against its digest.
GameData DataOf(const Meta& meta, const LabOptions& options, const fs::path& scratch) {
    // Needs a meta with at least one variant. An edited base is rebuilt in `scratch` from its
    // recorded edits; the result is read into memory, so the folder is not needed after the
    // return.
    const VariantMeta& base = meta.variants.front();
    Variant v;
    v.meta = base;
    // --assets stands in for the recorded path, for results whose assets now lie elsewhere.
    v.meta.assets = options.assets.empty() ? base.assets : fs::absolute(options.assets).string();
    v.edits = ParseEdits(base.edits, "meta.json");
    fs::path data = v.meta.assets;
    if (!v.edits.empty()) {
        data = scratch / "data";
        try {
            MakeDataFolder(v.meta.assets, v.edits, data);
        } catch (const engine::JsonError& e) {
            throw LabFailure(e.what());
        }
    }
    // Without this check the report would describe today's worlds and prices beside figures played
    // on other ones.
    if (const std::string digest = DigestOfFolder(data); digest != base.digest)
        throw LabFailure(fmt::format("the data at {} is not what the careers played ({} now, {} then): give the "
                                     "assets they played with --assets",
                                     v.meta.assets, digest, base.digest));
    try {
        return ReadGameData(data);
    } catch (const engine::JsonError& e) {
        throw LabFailure(e.what());
    }
}

std::vector<Plan> PlansNamed(const Meta& meta) {
    try {
        // Read without the catalogue's row names, unlike in Design.
        return LoadPlans(meta.plansFile);
    } catch (const engine::JsonError&) {
        return {};  // the descriptions are a courtesy: the figures come from the files
    }
}

// Takes results and plans by value so that callers can move them in; a moved-from Results must not
// be used afterwards. The commands that only read results pass 0 seconds and 1 job, as they played
// nothing.
void Report(const fs::path& out, Results results, const GameData& game, std::vector<Plan> plans,
            const LabOptions& options, const std::string& command, double wallSeconds, int jobs) {
    ReportInput report;
    report.results = std::move(results);
    report.plans = std::move(plans);
    report.worlds = game.worlds;
    report.catalogue = game.catalogue;
    report.locks = game.locks;
    report.enemyTypes = game.enemyTypes;
    report.command = command;
    report.wallSeconds = wallSeconds;
    report.jobs = jobs;
    report.goalWorld = GoalWorld(options, game.worlds);
    WriteReport(out, report);
    std::printf("wrote %s\n", (out / "report.html").c_str());
}

int Failed(const std::exception& e) {
    std::fprintf(stderr, "turret-defence-lab: %s\n", e.what());
    return 1;
}

}  // namespace

// Plays a whole experiment. The scratch folder is declared before the careers run and lives to the
// end of the block, because the edited variants are played from inside it.
int RunLab(const LabOptions& options, const std::string& command) {
    try {
        Experiment x = Design(options);
        ScratchFolder scratch;
        PrepareData(x, scratch.path());
        // Made before the careers, so an output path that cannot be created fails at once and not
        // after the play.
        MakeFolder(options.out);
        const int jobs = Jobs(options);
        double wall = 0.0;
        Results results = PlayCareers(x, options, jobs, wall);
        // The raw rows are saved before any evaluation, so a failure in the report or the search
        // does not lose them.
        WriteResults(options.out, results);
        double hours = 0.0;
        // Sums the time the runs really reached. For example, 600 hours of play in 120 s of wall
        // time print as 300 hours a minute.
        for (const Run& r : results.runs) hours += r.EndHours();
        std::printf("%zu careers of %g h: %.0f hours of play in %.1f s with %d %s, %.0f hours of play a minute\n",
                    results.runs.size(), options.hours, hours, wall, jobs, jobs == 1 ? "job" : "jobs",
                    hours / (wall / 60.0));
        std::vector<RowValue> values;
        // Must happen before the report, which takes the results away.
        if (!options.searchFrom.empty())
            values = RowValues(results, x.game.catalogue, GoalWorld(options, x.game.worlds));
        Report(options.out, std::move(results), x.game, x.plans, options, command, wall, jobs);
        // Comes last: when the search finds nothing to go by, the report is already written,
        // though the command still returns 1.
        if (!options.searchFrom.empty()) WriteSearchedPlans(options.out, x, values, options.searchFrom);
        return 0;
    } catch (const LabFailure& e) {
        return Failed(e);
    }
}

// Joins the shards into one experiment, checks the data and reports as RunLab does.
int RunReport(const LabOptions& options, const std::string& command) {
    try {
        std::vector<Results> parts;
        for (const fs::path& dir : options.folders) parts.push_back(ReadResults(dir));
        Results merged = MergeShards(parts, options.folders);
        ScratchFolder scratch;
        const GameData game = DataOf(merged.meta, options, scratch.path());
        MakeFolder(options.out);
        // The merged rows are written out too, so the output folder can itself be read as results
        // later.
        WriteResults(options.out, merged);
        // Must precede the report call, since `merged` is moved into it.
        std::vector<Plan> plans = PlansNamed(merged.meta);
        Report(options.out, std::move(merged), game, std::move(plans), options, command, 0.0, 1);
        return 0;
    } catch (const LabFailure& e) {
        return Failed(e);
    }
}

// Needs two folders in the options and uses the first two. It writes a report but no merged result
// files.
int RunCompare(const LabOptions& options, const std::string& command) {
    try {
        std::vector<Results> sides;
        std::vector<std::string> labels;
        for (const fs::path& dir : options.folders) {
            sides.push_back(ReadResults(dir));
            // A shard holds only part of the runs, so its figures would not stand against a whole
            // experiment.
            if (sides.back().meta.shards > 1)
                throw LabFailure(dir.string() + " is one shard of an experiment: merge its shards with report first");
            std::string label = fs::absolute(dir).lexically_normal().filename().string();
            // A path that ends in a slash has an empty last part; the path as given serves then.
            if (label.empty()) label = dir.string();
            labels.push_back(label);
        }
        // Folders of the same name, such as x/run and y/run, become "A run" and "B run", since the
        // labels go into the variants' names.
        if (labels[0] == labels[1]) labels = {"A " + labels[0], "B " + labels[1]};
        const Meta &a = sides[0].meta, &b = sides[1].meta;
        // Only a warning: the comparison goes on, and the reader has to allow for the difference.
        if (a.hours != b.hours || a.seeds != b.seeds || a.firstSeed != b.firstSeed || a.untilWorld != b.untilWorld)
            std::fprintf(stderr,
                         "turret-defence-lab: compare: the folders played other seeds or hours (%d from %u for %g h, "
                         "%d from %u for %g h): figures that depend on them differ for that too\n",
                         a.seeds, a.firstSeed, a.hours, b.seeds, b.firstSeed, b.hours);
        // One experiment of both: the first folder's variants come first, the first of all is the base.
        Results both;
        both.meta = sides[0].meta;
        both.meta.variants.clear();
        for (std::size_t i = 0; i < 2; ++i) {
            const Meta& m = sides[i].meta;
            // A union that keeps the first folder's order; plans that only the second one played
            // follow.
            for (const std::string& p : m.plans)
                if (std::find(both.meta.plans.begin(), both.meta.plans.end(), p) == both.meta.plans.end())
                    both.meta.plans.push_back(p);
            std::map<std::string, std::string> renamed;
            for (VariantMeta v : m.variants) {
                // With one variant the label alone is the name, say "old"; with more it goes in
                // front, as in "old: base".
                std::string name = m.variants.size() == 1 ? labels[i] : labels[i] + ": " + v.name;
                std::replace(name.begin(), name.end(), ',', ';');
                renamed[v.name] = name;
                v.name = name;
                both.meta.variants.push_back(v);
            }
            // The rows carry their own copy of the variant's name, so the run and its three lists
            // must be renamed together or they would no longer match the new meta.
            for (Run r : sides[i].runs) {
                r.variant = renamed[r.variant];
                for (BattleRecord& b : r.battles) b.variant = r.variant;
                for (Purchase& p : r.purchases) p.variant = r.variant;
                for (IncomeRow& row : r.income) row.variant = r.variant;
                both.runs.push_back(std::move(r));
            }
        }
        ScratchFolder scratch;
        // Worlds, prices and enemies in the report are those of the first folder, in line with its
        // first variant being the base.
        const GameData game = DataOf(sides[0].meta, options, scratch.path());
        MakeFolder(options.out);
        std::vector<Plan> plans = PlansNamed(sides[0].meta);
        for (Plan& p : PlansNamed(sides[1].meta)) plans.push_back(std::move(p));
        Report(options.out, std::move(both), game, std::move(plans), options, command, 0.0, 1);
        return 0;
    } catch (const LabFailure& e) {
        return Failed(e);
    }
}

// Needs at least one folder. The worlds and the catalogue come from the first folder's data,
// whatever the others played. The table goes to standard output and the same targets to a file.
int RunTargets(const LabOptions& options) {
    try {
        std::vector<Results> folders;
        for (const fs::path& dir : options.folders) folders.push_back(ReadResults(dir));
        ScratchFolder scratch;
        const GameData game = DataOf(folders.front().meta, options, scratch.path());
        MakeFolder(options.out);
        const std::vector<TargetResult> targets = MeasureTargets(folders, game.worlds, game.catalogue);
        WriteText(options.out / kTargetsFile, TargetsCsv(targets));
        std::fputs(TargetsTable(targets).c_str(), stdout);
        std::printf("wrote %s\n", (options.out / kTargetsFile).c_str());
        return 0;
    } catch (const LabFailure& e) {
        return Failed(e);
    }
}

}  // namespace lab
