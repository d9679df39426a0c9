#include "lab/Lab.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "engine/io/JsonError.h"
#include "engine/log/Debug.h"
#include "game/records/ConfigManager.h"
#include "game/records/EnemyConfig.h"
#include "game/progression/UpgradeItemModel.h"
#include "lab/Career.h"
#include "lab/ProgressBar.h"
#include "lab/Report.h"
#include "lab/Summary.h"
#include "lab/WorkerPool.h"

namespace lab {
namespace {

std::filesystem::path AssetsOf(const LabOptions& options) {
    if (!options.assets.empty()) return options.assets;
    if (const char* env = std::getenv("TD_ASSETS_DIR"); env && *env) return env;
    return std::filesystem::path(TD_SOURCE_DIR) / "assets";
}

std::filesystem::path PlansOf(const LabOptions& options) {
    return options.plans.empty() ? std::filesystem::path(TD_SOURCE_DIR) / "assets" / "lab" / "plans.json"
                                 : options.plans;
}

std::set<std::string> RowNames(const game::TurretConfig& catalogue) {
    std::set<std::string> names;
    for (auto type : {game::UpgradeItemModel::TYPE::ATK, game::UpgradeItemModel::TYPE::HP,
                      game::UpgradeItemModel::TYPE::COIN, game::UpgradeItemModel::TYPE::SATELLITE})
        for (const auto& row : catalogue.ArrayOf(type)) names.insert(row.nameID);
    return names;
}

int Jobs(const LabOptions& options) {
    if (options.jobs > 0) return options.jobs;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// What the parent reads: the authored data the report needs and the plans to play.
struct Inputs {
    game::TurretConfig catalogue;
    game::TurretLockConfig locks;
    Worlds worlds;
    std::vector<std::string> enemyTypes;
    std::vector<Plan> plans;
};

Inputs ReadInputs(const LabOptions& options) {
    const std::filesystem::path config = AssetsOf(options) / "config";
    Inputs in;
    in.catalogue = game::TurretConfig::LoadFile(config / game::ConfigManager::kTurretConfigFile);
    in.locks = game::TurretLockConfig::LoadFile(config / game::ConfigManager::kTurretLockConfigFile, in.catalogue);
    in.worlds = Worlds::Load(config / "level_data.json");
    for (const auto& e : game::EnemyConfig::LoadFile(config / game::ConfigManager::kEnemyConfigFile).enemyList)
        in.enemyTypes.push_back(e.enemyName);
    in.plans = LoadPlans(PlansOf(options), RowNames(in.catalogue));
    return in;
}

bool ParseSeconds(std::string_view text, double& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int RunLab(const LabOptions& options, const std::string& command) {
    Inputs in;
    try {
        in = ReadInputs(options);
    } catch (const engine::JsonError& e) {
        std::fprintf(stderr, "turret-defence-lab: %s\n", e.what());
        return 1;
    }
    // The plans to play, in the file's order; the workers find them by their place in the file.
    std::vector<int> chosen;
    for (const std::string& name : options.only) {
        const auto it = std::find_if(in.plans.begin(), in.plans.end(), [&](const Plan& p) { return p.name == name; });
        if (it == in.plans.end()) {
            std::fprintf(stderr, "turret-defence-lab: --only: %s has no plan \"%s\"\n", PlansOf(options).c_str(),
                         name.c_str());
            return 1;
        }
    }
    for (std::size_t p = 0; p < in.plans.size(); ++p)
        if (options.only.empty() ||
            std::find(options.only.begin(), options.only.end(), in.plans[p].name) != options.only.end())
            chosen.push_back(static_cast<int>(p));

    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (ec) {
        std::fprintf(stderr, "turret-defence-lab: cannot make %s: %s\n", options.out.c_str(), ec.message().c_str());
        return 1;
    }

    LabOptions workerOptions = options;
    workerOptions.plans = PlansOf(options);
    workerOptions.assets = AssetsOf(options);
    std::vector<std::vector<std::string>> commands;
    std::vector<Run> runs;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (int p : chosen)
        for (int s = 0; s < options.seeds; ++s) {
            Run run;
            run.plan = in.plans[static_cast<std::size_t>(p)].name;
            run.seed = options.firstSeed + static_cast<std::uint32_t>(s);
            run.hours = options.hours;
            std::vector<std::string> cmd = {self};
            for (std::string& a : workerOptions.WorkerArguments(p, run.seed)) cmd.push_back(std::move(a));
            commands.push_back(std::move(cmd));
            runs.push_back(std::move(run));
        }

    const int jobs = Jobs(options);
    std::vector<std::vector<std::string>> lines(runs.size());
    std::vector<double> played(runs.size(), 0.0);
    std::vector<std::string> errors;
    int done = 0;
    const double totalHours = options.hours * static_cast<double>(runs.size());
    ProgressBar bar(stderr, static_cast<int>(runs.size()), totalHours);
    auto hoursDone = [&] {
        double sum = 0.0;
        for (double s : played) sum += s;
        return sum / 3600.0;
    };
    const auto start = std::chrono::steady_clock::now();
    WorkerPool::Listener listener;
    listener.onLine = [&](std::size_t run, std::string_view line) {
            if (line.starts_with(kBattleLine)) {
                const std::string_view row = line.substr(std::string_view(kBattleLine).size());
                if (auto record = BattleRecord::FromCsv(row)) {
                    lines[run].emplace_back(row);
                    runs[run].battles.push_back(std::move(*record));
                } else {
                    errors.push_back(fmt::format("{} seed {}: a row the lab cannot read: {}", runs[run].plan,
                                                 runs[run].seed, row));
                }
            } else if (line.starts_with(kProgressLine)) {
                double seconds = 0.0;
                if (ParseSeconds(line.substr(std::string_view(kProgressLine).size()), seconds)) played[run] = seconds;
            } else if (line.starts_with(kErrorLine)) {
                errors.push_back(fmt::format("{} seed {}: {}", runs[run].plan, runs[run].seed,
                                             line.substr(std::string_view(kErrorLine).size())));
            }
            bar.Update(done, hoursDone());
    };
    listener.onDone = [&](std::size_t run) {
        ++done;
        played[run] = options.hours * 3600.0;
    };
    listener.onTick = [&] { bar.Update(done, hoursDone()); };
    const std::string failure = WorkerPool::Run(commands, jobs, listener);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bar.Finish();
    for (const std::string& e : errors) std::fprintf(stderr, "turret-defence-lab: %s\n", e.c_str());
    if (!failure.empty()) {
        std::fprintf(stderr, "turret-defence-lab: a worker failed: %s\n", failure.c_str());
        return 1;
    }
    if (!errors.empty()) return 1;

    {
        std::ofstream csv(options.out / "runs.csv");
        csv << BattleRecord::CsvHeader() << "\n";
        for (const auto& run : lines)
            for (const std::string& row : run) csv << row << "\n";
        if (!csv) {
            std::fprintf(stderr, "turret-defence-lab: cannot write %s\n", (options.out / "runs.csv").c_str());
            return 1;
        }
    }
    std::vector<std::string> names;
    std::vector<Plan> plans;
    for (int p : chosen) {
        names.push_back(in.plans[static_cast<std::size_t>(p)].name);
        plans.push_back(in.plans[static_cast<std::size_t>(p)]);
    }
    ReportInput report;
    report.summaries = Summarise(names, runs, in.worlds);
    {
        std::ofstream csv(options.out / "summary.csv");
        WriteSummaryCsv(csv, report.summaries, in.worlds);
        if (!csv) {
            std::fprintf(stderr, "turret-defence-lab: cannot write %s\n", (options.out / "summary.csv").c_str());
            return 1;
        }
    }
    report.plans = std::move(plans);
    report.runs = std::move(runs);
    report.worlds = in.worlds;
    report.catalogue = in.catalogue;
    report.locks = in.locks;
    report.enemyTypes = in.enemyTypes;
    report.command = command;
    report.wallSeconds = wall;
    report.jobs = jobs;
    if (std::string error = WriteReport(options.out, report); !error.empty()) {
        std::fprintf(stderr, "turret-defence-lab: %s\n", error.c_str());
        return 1;
    }
    std::printf("%zu careers of %g h: %.0f hours of play in %.1f s with %d jobs, %.0f hours of play a minute\n",
                report.runs.size(), options.hours, totalHours, wall, jobs, totalHours / (wall / 60.0));
    std::printf("wrote %s\n", (options.out / "report.html").c_str());
    return 0;
}

int RunWorker(const LabOptions& options) {
    engine::Debug::SetStderrEnabled(false);
    CareerSetup setup;
    try {
        std::vector<Plan> plans = LoadPlans(PlansOf(options));
        if (options.workerPlan < 0 || static_cast<std::size_t>(options.workerPlan) >= plans.size()) {
            std::printf("%sno plan %d in %s\n", kErrorLine, options.workerPlan, PlansOf(options).c_str());
            return 1;
        }
        setup.plan = std::move(plans[static_cast<std::size_t>(options.workerPlan)]);
    } catch (const engine::JsonError& e) {
        std::printf("%s%s\n", kErrorLine, e.what());
        return 1;
    }
    setup.seed = options.workerSeed;
    setup.hours = options.hours;
    setup.assets = AssetsOf(options);
    Career career(std::move(setup));
    const std::string error = career.Play(
        [](const BattleRecord& record) { std::printf("%s%s\n", kBattleLine, record.ToCsv().c_str()); },
        [](double seconds) {
            std::printf("%s%.1f\n", kProgressLine, seconds);
            std::fflush(stdout);
        });
    if (!error.empty()) {
        std::printf("%s%s\n", kErrorLine, error.c_str());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace lab
