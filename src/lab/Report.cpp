#include "lab/Report.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "game/progression/Common.h"
#include "game/progression/UpgradeItemModel.h"
#include "lab/Plot.h"

namespace lab {
namespace {

using game::UpgradeItemModel;

constexpr int kWidth = 1200;
constexpr int kHeight = 680;
// The panel of a one-panel figure, leaving room on the right for the legend.
constexpr double kLeft = 0.08, kRight = 0.74, kBottom = 0.12, kTop = 0.92;

double Hours(const ReportInput& in) {
    double h = 0.0;
    for (const Run& r : in.runs) h = std::max(h, r.hours);
    return h > 0.0 ? h : 1.0;
}

// Bins of play time for rates: a few to two dozen of them.
double BinWidth(double hours) {
    for (double w : {0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0})
        if (hours / w <= 24.0) return w;
    return std::ceil(hours / 24.0);
}

std::vector<const Run*> RunsOf(const ReportInput& in, const std::string& plan) {
    std::vector<const Run*> out;
    for (const Run& r : in.runs)
        if (r.plan == plan) out.push_back(&r);
    return out;
}

// Play time cut into bins of `width` hours.
struct TimeBins {
    double width;
    int count;
    explicit TimeBins(double hours)
        : width(BinWidth(hours)), count(static_cast<int>(std::ceil(hours / width - 1e-9))) {}
    std::size_t Of(double at) const { return static_cast<std::size_t>(std::min(count - 1, static_cast<int>(at / width))); }
};

// For each plan and bin, what `tally(run, perBin)` counts over the plan's careers, as a mean rate
// per hour of play; `most` is raised to the largest rate.
template <class Tally>
std::vector<std::vector<double>> RatesPerHour(const ReportInput& in, const TimeBins& bins, double& most, Tally tally) {
    std::vector<std::vector<double>> rates(in.plans.size(), std::vector<double>(static_cast<std::size_t>(bins.count), 0.0));
    for (std::size_t p = 0; p < in.plans.size(); ++p) {
        const std::vector<const Run*> runs = RunsOf(in, in.plans[p].name);
        if (runs.empty()) continue;
        for (const Run* r : runs) tally(*r, rates[p]);
        for (double& v : rates[p]) {
            v /= static_cast<double>(runs.size()) * bins.width;
            most = std::max(most, v);
        }
    }
    return rates;
}

std::vector<plot::LegendEntry> PlanLegend(const ReportInput& in, bool boxes = false) {
    std::vector<plot::LegendEntry> entries;
    for (std::size_t p = 0; p < in.plans.size(); ++p)
        entries.push_back({in.plans[p].name, plot::Series(p), boxes});
    return entries;
}

// ---- waves cleared over play time (the main chart) ----

void DrawProgress(const ReportInput& in) {
    const double hours = Hours(in);
    constexpr int kSteps = 240;
    double reached = 0.0;
    for (const Run& r : in.runs) reached = std::max(reached, r.BestProgressAt(hours, in.worlds));
    // Up to the end of the furthest world reached, so that its boundary shows.
    double top = std::max(1.0, static_cast<double>(in.worlds.total()));
    for (int w = 2; w <= in.worlds.count() + 1; ++w)
        if (in.worlds.Before(w) >= reached) {
            top = in.worlds.Before(w);
            break;
        }
    plot::Axes(kLeft, kRight, kBottom, kTop, 0.0, hours, 0.0, top * 1.04, "play time (hours)",
               "waves cleared, all worlds together",
               "Waves cleared over play time (median career, band: 10th to 90th percentile of the seeds)");
    for (int w = 2; w <= in.worlds.count(); ++w) {
        const double b = in.worlds.Before(w);
        if (b >= top * 1.04) break;
        plot::Line({0.0, hours}, {b, b}, plot::MUTED, 1.0, 2);
        plot::Text(hours * 0.005, b + top * 0.012, fmt::format("world {}", w), plot::MUTED, 0.0, 0.55);
    }
    std::vector<double> x(kSteps + 1);
    for (int k = 0; k <= kSteps; ++k) x[static_cast<std::size_t>(k)] = hours * k / kSteps;
    std::vector<std::vector<double>> medians;
    for (std::size_t p = 0; p < in.plans.size(); ++p) {
        const std::vector<const Run*> runs = RunsOf(in, in.plans[p].name);
        std::vector<double> low, mid, high;
        for (double t : x) {
            std::vector<double> at;
            for (const Run* r : runs) at.push_back(r->BestProgressAt(t, in.worlds));
            low.push_back(Quantile(at, 0.1));
            mid.push_back(Median(at));
            high.push_back(Quantile(at, 0.9));
        }
        if (!runs.empty()) plot::Band(x, low, high, plot::Band(p));
        medians.push_back(std::move(mid));
    }
    for (std::size_t p = 0; p < medians.size(); ++p)
        if (!RunsOf(in, in.plans[p].name).empty()) plot::Line(x, medians[p], plot::Series(p), 2.5);
    plot::Legend(PlanLegend(in));
}

// ---- worlds cleared per hour ----

void DrawWorldsPerHour(const ReportInput& in) {
    const TimeBins time(Hours(in));
    const double bin = time.width;
    const int bins = time.count;
    double most = 0.0;
    const auto rates = RatesPerHour(in, time, most, [&](const Run& r, std::vector<double>& perBin) {
        for (int w = 1; w <= in.worlds.count(); ++w)
            if (auto at = r.ClearedAt(w)) perBin[time.Of(*at)] += 1.0;
    });
    plot::Axes(kLeft, kRight, kBottom, kTop, 0.0, bins * bin, 0.0, std::max(1.0, most * 1.15),
               "play time (hours)", "worlds cleared per hour of play",
               fmt::format("Worlds cleared per hour (mean career, bins of {} h)", bin));
    const double slot = bin * 0.8 / static_cast<double>(std::max<std::size_t>(1, in.plans.size()));
    for (std::size_t p = 0; p < in.plans.size(); ++p)
        for (int b = 0; b < bins; ++b) {
            const double x0 = b * bin + bin * 0.1 + slot * static_cast<double>(p);
            plot::Box(x0, x0 + slot * 0.92, 0.0, rates[p][static_cast<std::size_t>(b)], plot::Series(p));
        }
    plot::Legend(PlanLegend(in, true));
}

// ---- gold and gems income ----

void DrawIncome(const ReportInput& in) {
    const TimeBins time(Hours(in));
    const double bin = time.width;
    const int bins = time.count;
    for (int panel = 0; panel < 2; ++panel) {
        const bool gold = panel == 0;
        double most = 0.0;
        const auto rates = RatesPerHour(in, time, most, [&](const Run& r, std::vector<double>& perBin) {
            for (const BattleRecord& b : r.battles) perBin[time.Of(b.endHours())] += gold ? b.goldEarned : b.gemsEarned;
        });
        const double top = gold ? 0.93 : 0.45, bottom = gold ? 0.6 : 0.12;
        plot::Axes(kLeft, kRight, bottom, top, 0.0, bins * bin, 0.0, std::max(1.0, most * 1.15),
                   gold ? "" : "play time (hours)", gold ? "gold per hour" : "gems per hour",
                   gold ? fmt::format("Gold earned per hour of play (mean career, bins of {} h)", bin)
                        : "Gems earned per hour of play");
        std::vector<double> x;
        for (int b = 0; b < bins; ++b) x.push_back((b + 0.5) * bin);
        for (std::size_t p = 0; p < in.plans.size(); ++p) {
            if (RunsOf(in, in.plans[p].name).empty()) continue;
            plot::Line(x, rates[p], plot::Series(p), 2.0);
            plot::Points(x, rates[p], plot::Series(p));
        }
        if (gold) plot::Legend(PlanLegend(in));
    }
}

// ---- where players fall ----

void DrawDefeats(const ReportInput& in) {
    const int worlds = std::max(1, in.worlds.count());
    const int cols = std::min(3, worlds);
    const int rows = (worlds + cols - 1) / cols;
    std::vector<std::string> types = in.enemyTypes;
    // counts[world][wave][type]
    std::vector<std::map<int, std::map<std::size_t, int>>> counts(static_cast<std::size_t>(worlds));
    std::vector<int> totals(static_cast<std::size_t>(worlds), 0);
    for (const Run& r : in.runs)
        for (const BattleRecord& b : r.battles) {
            if (b.result != BattleRecord::Result::LOST || b.world < 1 || b.world > worlds) continue;
            auto it = std::find(types.begin(), types.end(), b.fellTo);
            if (it == types.end()) it = types.insert(types.end(), b.fellTo.empty() ? "unknown" : b.fellTo);
            const auto type = static_cast<std::size_t>(it - types.begin());
            ++counts[static_cast<std::size_t>(b.world - 1)][b.wave + 1][type];
            ++totals[static_cast<std::size_t>(b.world - 1)];
        }
    const double width = 0.8 / cols, height = 0.86 / rows;
    for (int w = 0; w < worlds; ++w) {
        const int col = w % cols, row = w / cols;
        const double left = 0.02 + col * width, top = 0.95 - row * height;
        const int waves = std::max(1, in.worlds.waves.empty() ? 1 : in.worlds.waves[static_cast<std::size_t>(w)]);
        int most = 1;
        for (const auto& [wave, byType] : counts[static_cast<std::size_t>(w)]) {
            int sum = 0;
            for (const auto& [t, n] : byType) sum += n;
            most = std::max(most, sum);
        }
        plot::Axes(left + 0.05, left + width - 0.015, top - height + 0.1, top - 0.05, 0.5, waves + 0.5, 0.0,
                   most * 1.15, "wave", "lost battles",
                   fmt::format("world {}: {} lost battles", w + 1, totals[static_cast<std::size_t>(w)]));
        for (const auto& [wave, byType] : counts[static_cast<std::size_t>(w)]) {
            double y = 0.0;
            for (const auto& [t, n] : byType) {
                plot::Box(wave - 0.4, wave + 0.4, y, y + n, plot::Series(t));
                y += n;
            }
        }
    }
    std::vector<plot::LegendEntry> legend;
    for (std::size_t t = 0; t < types.size(); ++t) legend.push_back({types[t], plot::Series(t), true});
    plot::Legend(legend);
}

// ---- prices against income ----

// Coin or gold to reach every level from 0: the sum of the prices of the levels before it.
std::vector<double> CumulativeCost(const game::UpgradeItemData& d, UpgradeItemModel::TYPE type, bool gold, int levels) {
    std::vector<double> out;
    double sum = 0.0;
    for (int lv = 0; lv <= levels; ++lv) {
        out.push_back(std::log10(std::max(1.0, sum)));
        const std::int32_t start = gold ? d.lvlupStartGold : d.lvlupStartCoin;
        const std::int32_t base = gold ? d.lvlupBaseGoldPrice : d.lvlupBaseCoinPrice;
        const std::int32_t multi = gold ? d.lvlupMultiGoldPrice : d.lvlupMultiCoinPrice;
        sum += type == UpgradeItemModel::TYPE::ATK ? game::Common::CalTurretAttackPrice(start, base, lv, multi)
                                                   : game::Common::CalTurretHpPrice(start, base, lv, multi);
    }
    return out;
}

// The rows of every tab's first set: what a fresh player can buy.
std::vector<std::pair<UpgradeItemModel::TYPE, const game::UpgradeItemData*>> FirstSetRows(const ReportInput& in) {
    std::vector<std::pair<UpgradeItemModel::TYPE, const game::UpgradeItemData*>> out;
    for (int t = 0; t < 4; ++t) {
        const auto type = static_cast<UpgradeItemModel::TYPE>(t);
        const auto& sets = in.locks.ListOf(type);
        if (sets.empty()) continue;
        for (const std::string& name : sets.front().attSet)
            for (const game::UpgradeItemData& d : in.catalogue.ArrayOf(type))
                if (d.nameID == name) out.emplace_back(type, &d);
    }
    return out;
}

void DrawPrices(const ReportInput& in) {
    constexpr int kLevels = 40;
    const auto rows = FirstSetRows(in);
    std::vector<double> x;
    for (int lv = 0; lv <= kLevels; ++lv) x.push_back(lv);
    for (int panel = 0; panel < 2; ++panel) {
        const bool gold = panel == 1;
        std::vector<std::vector<double>> curves;
        double most = 1.0;
        for (const auto& [type, d] : rows) {
            curves.push_back(CumulativeCost(*d, type, gold, kLevels));
            most = std::max(most, curves.back().back());
        }
        // The income a level is measured against: a battle's coin by world, an hour's gold by plan.
        std::vector<std::pair<std::string, double>> incomes;
        if (!gold) {
            std::map<int, std::vector<double>> coin;
            for (const Run& r : in.runs)
                for (const BattleRecord& b : r.battles)
                    if (b.result != BattleRecord::Result::CUT) coin[b.world].push_back(b.coin);
            for (const auto& [world, values] : coin)
                incomes.emplace_back(fmt::format("world {}", world), Median(values));
        } else {
            for (const PlanSummary& s : in.summaries)
                if (s.runs > 0) incomes.emplace_back(s.plan, s.goldPerHour);
        }
        for (const auto& [name, v] : incomes) most = std::max(most, std::log10(std::max(1.0, v)));
        const double left = gold ? 0.45 : 0.07, right = gold ? 0.76 : 0.38;
        const double top = std::ceil(most + 0.2);
        plot::Axes(left, right, 0.12, 0.92, 0.0, kLevels, 0.0, top,
                   gold ? "factory level" : "in-battle level", gold ? "gold to reach the level" : "coin to reach the level",
                   gold ? "Factory (dashed: gold an hour)" : "Board (dashed: coin a battle)", true);
        for (std::size_t i = 0; i < curves.size(); ++i) plot::Line(x, curves[i], plot::Series(i), 2.0);
        // Labels from the lowest line up, each at least a line of text above the one below it.
        std::vector<std::size_t> byHeight(incomes.size());
        for (std::size_t i = 0; i < byHeight.size(); ++i) byHeight[i] = i;
        std::sort(byHeight.begin(), byHeight.end(),
                  [&](std::size_t a, std::size_t b) { return incomes[a].second < incomes[b].second; });
        const double lineOfText = top / 28.0;
        double lastLabel = -1e9;
        for (std::size_t i : byHeight) {
            const double y = std::log10(std::max(1.0, incomes[i].second));
            const double labelAt = std::max(y + 0.05, lastLabel + lineOfText);
            lastLabel = labelAt;
            plot::Line({0.0, static_cast<double>(kLevels)}, {y, y}, gold ? plot::Series(i) : plot::MUTED, 1.2, 2);
            plot::Text(kLevels * 0.98, labelAt, incomes[i].first, gold ? plot::Series(i) : plot::MUTED, 1.0, 0.55);
        }
        if (gold) {
            std::vector<plot::LegendEntry> legend;
            for (std::size_t i = 0; i < rows.size(); ++i) legend.push_back({rows[i].second->nameID, plot::Series(i)});
            plot::Legend(legend);
        }
    }
}

// ---- the page ----

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Cleared(const PlanSummary& s, std::size_t world) {
    if (world >= s.clearedAt.size()) return "";
    const std::string runs = fmt::format("{}/{}", s.clearedRuns[world], s.runs);
    if (!s.clearedAt[world]) return runs == "0/" + std::to_string(s.runs) ? "&ndash;" : "later (" + runs + ")";
    return fmt::format("{:.0f} min ({})", *s.clearedAt[world] * 60.0, runs);
}

std::string Page(const ReportInput& in) {
    std::ostringstream html;
    double played = 0.0;
    for (const Run& r : in.runs) played += r.hours;
    const double perMinute = in.wallSeconds > 0.0 ? played / (in.wallSeconds / 60.0) : 0.0;
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<title>Balance lab report</title>\n<style>\n"
         << "body { font-family: sans-serif; margin: 2em auto; max-width: 1240px; color: #222; }\n"
         << "table { border-collapse: collapse; margin: 1em 0; font-size: 0.9em; }\n"
         << "th, td { border: 1px solid #ccc; padding: 0.3em 0.6em; text-align: right; }\n"
         << "th:first-child, td:first-child { text-align: left; }\n"
         << "img { max-width: 100%; border: 1px solid #ddd; }\n"
         << "code { background: #f4f4f4; padding: 0.1em 0.3em; }\n</style>\n</head>\n<body>\n"
         << "<h1>Balance lab report</h1>\n"
         << "<p>Made by <code>" << Escape(in.command) << "</code>.</p>\n"
         << fmt::format("<p>{} careers, {:.0f} hours of play simulated in {:.1f} s with {} jobs: {:.0f} hours of play "
                        "a minute.</p>\n",
                        in.runs.size(), played, in.wallSeconds, in.jobs, perMinute);

    html << "<h2>Plans</h2>\n<table>\n<tr><th>plan</th><th>what it does</th></tr>\n";
    for (const Plan& p : in.plans)
        html << "<tr><td>" << Escape(p.name) << "</td><td style=\"text-align:left\">" << Escape(p.description)
             << "</td></tr>\n";
    html << "</table>\n";

    html << "<h2>Summary</h2>\n<table>\n<tr><th>plan</th><th>careers</th><th>first battle: waves</th>"
         << "<th>worlds cleared at the end</th><th>longest stall</th><th>gold / h</th><th>gems / h</th>"
         << "<th>revives / h</th><th>board buys / battle</th><th>most defeats by</th>";
    for (int w = 1; w <= in.worlds.count(); ++w) html << "<th>world " << w << " cleared after</th>";
    html << "</tr>\n";
    for (const PlanSummary& s : in.summaries) {
        html << fmt::format("<tr><td>{}</td><td>{}</td><td>{:.1f} of {} ({} won)</td><td>{:.1f} ({} to {})</td>"
                            "<td>{:.2f} h</td><td>{:.0f}</td><td>{:.1f}</td><td>{:.2f}</td><td>{:.1f}</td><td>{}</td>",
                            Escape(s.plan), s.runs, s.firstBattleWave, s.firstBattleWaves, s.firstBattleWins,
                            s.worldsCleared, s.worldsClearedMin, s.worldsClearedMax, s.longestStall, s.goldPerHour,
                            s.gemsPerHour, s.revivesPerHour, s.boardBuysPerBattle, Escape(s.topKiller));
        for (std::size_t w = 0; w < static_cast<std::size_t>(in.worlds.count()); ++w)
            html << "<td>" << Cleared(s, w) << "</td>";
        html << "</tr>\n";
    }
    html << "</table>\n<p>Medians over the careers of a plan. A world's time is the median play time to its first "
            "win, shown once more than half the careers won it; the count is of the careers that did. The longest "
            "stall is the longest stretch of play without a new best wave.</p>\n";

    const std::pair<const char*, const char*> charts[] = {
        {kChartProgress,
         "Progress: waves cleared over play time, the worlds one after the other. A flat stretch shared by every plan "
         "is a wall."},
        {kChartWorlds, "Worlds cleared per hour of play."},
        {kChartIncome, "Gold and gems income per hour of play."},
        {kChartDefeats,
         "Where players fall: the wave and the enemy type of the last blow of every lost battle, all plans."},
        {kChartPrices,
         "The price curves of the first upgrades of each tab against the income at that point: a battle's coin on the "
         "board, an hour's gold in the factory."},
    };
    for (const auto& [name, text] : charts)
        html << "<h2>" << Escape(text) << "</h2>\n<p><a href=\"" << name << ".png\"><img src=\"" << name
             << ".svg\" alt=\"" << name << "\"></a></p>\n";
    html << "<p>Data: <a href=\"runs.csv\">runs.csv</a> (one row per battle), <a href=\"summary.csv\">summary.csv</a> "
            "(one row per plan).</p>\n</body>\n</html>\n";
    return html.str();
}

}  // namespace

std::string WriteReport(const std::filesystem::path& dir, const ReportInput& input) {
    const std::pair<const char*, std::function<void()>> figures[] = {
        {kChartProgress, [&] { DrawProgress(input); }},
        {kChartWorlds, [&] { DrawWorldsPerHour(input); }},
        {kChartIncome, [&] { DrawIncome(input); }},
        {kChartDefeats, [&] { DrawDefeats(input); }},
        {kChartPrices, [&] { DrawPrices(input); }},
    };
    for (const auto& [name, draw] : figures)
        if (std::string error = plot::SaveFigure(dir / name, kWidth, kHeight, draw); !error.empty()) return error;
    std::ofstream page(dir / "report.html");
    page << Page(input);
    page.close();
    if (!page) return "cannot write " + (dir / "report.html").string();
    return "";
}

}  // namespace lab
