#include "lab/Report.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "game/progression/Common.h"
#include "game/progression/UpgradeItemModel.h"
#include "lab/Plot.h"
#include "lab/Stats.h"
#include "lab/Values.h"

namespace lab {
namespace {

using game::UpgradeItemModel;

constexpr int kWidth = 1200;
constexpr int kHeight = 680;
// The panel of a one-panel figure, leaving room on the right for the legend.
constexpr double kLeft = 0.08, kRight = 0.72, kBottom = 0.12, kTop = 0.91;

// A line of the charts: one plan on one data set.
struct Series {
    std::string variant, plan, label;
    std::vector<const Run*> runs;
};

std::vector<Series> SeriesOf(const ReportInput& in) {
    const Meta& meta = in.results.meta;
    std::vector<Series> out;
    const bool variants = meta.variants.size() > 1, plans = meta.plans.size() > 1;
    for (const VariantMeta& v : meta.variants)
        for (const std::string& p : meta.plans) {
            Series s{v.name, p, "", RunsOf(in.results, v.name, p)};
            if (s.runs.empty()) continue;
            s.label = !variants ? p : !plans ? v.name : p + " / " + v.name;
            out.push_back(std::move(s));
        }
    return out;
}

std::vector<plot::LegendEntry> LegendOf(const std::vector<Series>& series, bool boxes = false) {
    std::vector<plot::LegendEntry> entries;
    for (std::size_t i = 0; i < series.size(); ++i) entries.push_back({series[i].label, plot::SeriesStyle(i), boxes});
    return entries;
}

double Hours(const ReportInput& in) {
    double h = 0.0;
    for (const Run& r : in.results.runs) h = std::max(h, r.EndHours());
    return h > 0.0 ? h : 1.0;
}

// ---- waves cleared over play time (the main chart) ----

void DrawProgress(plot::Figure& f, const ReportInput& in, const std::vector<Series>& series) {
    const double hours = Hours(in);
    constexpr int kSteps = 240;
    double reached = 0.0;
    for (const Run& r : in.results.runs) reached = std::max(reached, r.BestProgressAt(hours, in.worlds));
    // Up to the end of the furthest world reached, so that its boundary shows.
    double top = std::max(1.0, static_cast<double>(in.worlds.total()));
    for (int w = 2; w <= in.worlds.count() + 1; ++w)
        if (in.worlds.Before(w) >= reached) {
            top = in.worlds.Before(w);
            break;
        }
    f.Axes(kLeft, kRight, kBottom, kTop, 0.0, hours, 0.0, top * 1.04, "play time (hours)",
           "waves cleared, all worlds together",
           "Waves cleared over play time (median career, band: 10th to 90th percentile of the seeds)");
    // World boundaries, labelled no closer than a line of text.
    double lastLabel = -1e9;
    for (int w = 2; w <= in.worlds.count(); ++w) {
        const double b = in.worlds.Before(w);
        if (b >= top * 1.04) break;
        f.Line({0.0, hours}, {b, b}, {plot::MUTED, 1.0, 1});
        if (b - lastLabel >= top * 0.035) {
            f.Text(hours * 0.005, b + top * 0.012, fmt::format("world {}", w), plot::MUTED, 0.0, 11);
            lastLabel = b;
        }
    }
    std::vector<double> x(kSteps + 1);
    for (int k = 0; k <= kSteps; ++k) x[static_cast<std::size_t>(k)] = hours * k / kSteps;
    std::vector<std::vector<double>> medians;
    for (std::size_t i = 0; i < series.size(); ++i) {
        // Up to the end of the series' longest career: past it nothing was played.
        double end = 0.0;
        for (const Run* r : series[i].runs) end = std::max(end, r->EndHours());
        std::vector<double> low, mid, high;
        for (double t : x) {
            if (t > end + 1e-9) break;
            std::vector<double> at;
            for (const Run* r : series[i].runs) at.push_back(r->BestProgressAt(t, in.worlds));
            low.push_back(Quantile(at, 0.1));
            mid.push_back(Median(at));
            high.push_back(Quantile(at, 0.9));
        }
        f.Band({x.begin(), x.begin() + static_cast<std::ptrdiff_t>(low.size())}, low, high, plot::Series(i),
               series.size() > 10 ? 0.08 : 0.16);
        medians.push_back(std::move(mid));
    }
    for (std::size_t i = 0; i < medians.size(); ++i) {
        plot::Style s = plot::SeriesStyle(i);
        s.width = 2.5;
        f.Line({x.begin(), x.begin() + static_cast<std::ptrdiff_t>(medians[i].size())}, medians[i], s);
    }
    f.Legend(LegendOf(series));
}

// ---- hours to each world ----

void DrawWorlds(plot::Figure& f, const ReportInput& in, const std::vector<Series>& series) {
    const int worlds = std::max(1, in.worlds.count());
    double most = 0.1;
    struct Point {
        double world, low, mid, high;
    };
    std::vector<std::vector<Point>> points(series.size());
    for (std::size_t i = 0; i < series.size(); ++i)
        for (int w = 1; w <= worlds; ++w) {
            std::vector<double> at;
            for (const Run* r : series[i].runs)
                if (auto h = r->ClearedAt(w)) at.push_back(*h);
            // Shown once more than half the careers got there: the median is then a time.
            if (at.size() * 2 <= series[i].runs.size()) break;
            at.resize(series[i].runs.size(), std::numeric_limits<double>::infinity());
            const double high = Quantile(at, 0.9);
            const Point p{static_cast<double>(w), Quantile(at, 0.1), Median(at), std::isfinite(high) ? high : Hours(in)};
            most = std::max(most, p.high);
            points[i].push_back(p);
        }
    f.Axes(kLeft, kRight, kBottom, kTop, 0.5, worlds + 0.5, 0.0, most * 1.08, "world", "play time to its first win (hours)",
           "Play time to each world's first win (median career; bars: 10th to 90th percentile)");
    const double spread = std::min(0.6, 0.05 * static_cast<double>(series.size()));
    for (std::size_t i = 0; i < series.size(); ++i) {
        const double dx = series.size() > 1 ? -spread / 2 + spread * static_cast<double>(i) / (series.size() - 1) : 0.0;
        std::vector<double> x, y;
        for (const Point& p : points[i]) {
            x.push_back(p.world + dx);
            y.push_back(p.mid);
            f.Line({p.world + dx, p.world + dx}, {p.low, p.high}, {plot::Series(i), 1.2, 0});
        }
        plot::Style s = plot::SeriesStyle(i);
        f.Line(x, y, s);
        if (s.marker < 0) s.marker = 0;
        f.Points(x, y, s);
    }
    f.Legend(LegendOf(series));
}

// ---- income over play time, booked where it was earned ----

// Bins of play time for the income charts: the ledger's five minutes, or as many of them
// together as keep a long career to about two dozen points.
struct IncomeBins {
    int per = 1;    // ledger bins in one
    int count = 1;
    double hours = Ledger::kBinSeconds / 3600.0;  // one bin's width
};

IncomeBins IncomeBinsOf(const ReportInput& in) {
    IncomeBins b;
    const double ledgerHours = Ledger::kBinSeconds / 3600.0;
    const int ledgerBins = std::max(1, static_cast<int>(std::ceil(Hours(in) / ledgerHours - 1e-9)));
    b.per = std::max(1, (ledgerBins + 23) / 24);
    b.count = (ledgerBins + b.per - 1) / b.per;
    b.hours = ledgerHours * b.per;
    return b;
}

// Where a career's income is known: up to its end, or to the start of a battle the end cut off
// (whose claim never came, so its gems and banked coin were never booked).
double IncomeEnd(const Run& r) {
    if (!r.battles.empty() && r.battles.back().result == BattleRecord::Result::CUT) return r.battles.back().startHours;
    return r.EndHours();
}

// The per-hour income of `sources` in every bin of play time, by seed: each career counts only
// the bins it played in full.
std::vector<std::vector<double>> IncomeBySeed(const Series& s, const std::vector<std::size_t>& sources,
                                              const IncomeBins& bins) {
    std::vector<std::vector<double>> rates(static_cast<std::size_t>(bins.count));
    for (const Run* r : s.runs) {
        std::vector<double> sum(static_cast<std::size_t>(bins.count), 0.0);
        for (const IncomeRow& row : r->income)
            if (const int b = row.bin / bins.per; b < bins.count)
                for (std::size_t src : sources) sum[static_cast<std::size_t>(b)] += row.amounts[src];
        // Whole bins only: a bin the end cuts holds what was booked in it after the cut too.
        const double end = IncomeEnd(*r);
        for (int b = 0; b < bins.count && (b + 1) * bins.hours <= end + 1e-9; ++b)
            rates[static_cast<std::size_t>(b)].push_back(sum[static_cast<std::size_t>(b)] / bins.hours);
    }
    return rates;
}

std::vector<std::size_t> SourcesOf(Currency currency) {
    std::vector<std::size_t> out;
    for (std::size_t s = 0; s < kSources; ++s)
        if (Info(SourceAt(s)).currency == currency) out.push_back(s);
    return out;
}

constexpr Currency kIncomeCurrencies[] = {Currency::COIN, Currency::GOLD, Currency::GEMS};
const char* IncomeTitle(Currency c) {
    switch (c) {
        case Currency::COIN: return "Battle coin earned per hour of play";
        case Currency::GOLD: return "Gold earned per hour of play";
        default: return "Gems earned per hour of play";
    }
}

void DrawIncome(plot::Figure& f, const ReportInput& in, const std::vector<Series>& series) {
    const IncomeBins bins = IncomeBinsOf(in);
    const double width = bins.hours;
    for (int panel = 0; panel < 3; ++panel) {
        const Currency currency = kIncomeCurrencies[panel];
        const std::vector<std::size_t> sources = SourcesOf(currency);
        std::vector<std::vector<double>> x(series.size()), low(series.size()), mid(series.size()), high(series.size());
        double most = 1.0;
        for (std::size_t i = 0; i < series.size(); ++i) {
            const auto rates = IncomeBySeed(series[i], sources, bins);
            for (int b = 0; b < bins.count; ++b) {
                const auto& at = rates[static_cast<std::size_t>(b)];
                if (at.size() * 2 <= series[i].runs.size()) continue;  // most careers had ended
                x[i].push_back((b + 0.5) * width);
                low[i].push_back(Quantile(at, 0.1));
                mid[i].push_back(Median(at));
                high[i].push_back(Quantile(at, 0.9));
                most = std::max(most, high[i].back());
            }
        }
        const double top = 0.93 - panel * 0.3, bottom = top - 0.22;
        f.Axes(kLeft, kRight, bottom, top, 0.0, bins.count * width, 0.0, most * 1.1,
               panel == 2 ? "play time (hours)" : "", fmt::format("{} / h", CurrencyName(currency)),
               fmt::format("{} (median career, band: 10th to 90th percentile; bins of {:.0f} min)", IncomeTitle(currency),
                           width * 60.0));
        for (std::size_t i = 0; i < series.size(); ++i) f.Band(x[i], low[i], high[i], plot::Series(i), 0.12);
        for (std::size_t i = 0; i < series.size(); ++i) f.Line(x[i], mid[i], plot::SeriesStyle(i));
        if (panel == 1) f.Legend(LegendOf(series));
    }
}

// Small multiples: a row per series, a column per currency, a line per source.
void DrawSources(plot::Figure& f, const ReportInput& in, const std::vector<Series>& series, int rows) {
    const IncomeBins bins = IncomeBinsOf(in);
    const double width = bins.hours;
    // Each row of panels keeps room for its title above and its tick labels below.
    const double rowHeight = 0.92 / rows, above = 30.0 / f.height(), below = 34.0 / f.height();
    for (std::size_t i = 0; i < series.size(); ++i) {
        const double top = 0.97 - static_cast<double>(i) * rowHeight - above, bottom = top - rowHeight + above + below;
        for (int c = 0; c < 3; ++c) {
            const Currency currency = kIncomeCurrencies[c];
            const std::vector<std::size_t> sources = SourcesOf(currency);
            std::vector<std::vector<double>> lines;
            std::vector<double> x;
            double most = 1.0;
            for (std::size_t k = 0; k < sources.size(); ++k) {
                const auto rates = IncomeBySeed(series[i], {sources[k]}, bins);
                std::vector<double> y;
                for (int b = 0; b < bins.count; ++b) {
                    const auto& at = rates[static_cast<std::size_t>(b)];
                    if (at.size() * 2 <= series[i].runs.size()) break;
                    if (k == 0) x.push_back((b + 0.5) * width);
                    // The mean: a lumpy source (a chest now and then) has a median of nothing.
                    double sum = 0.0;
                    for (double v : at) sum += v;
                    y.push_back(sum / static_cast<double>(at.size()));
                    most = std::max(most, y.back());
                }
                lines.push_back(std::move(y));
            }
            const double left = 0.06 + c * 0.24;
            f.Axes(left, left + 0.19, bottom, top, 0.0, bins.count * width, 0.0, most * 1.1,
                   i + 1 == series.size() ? "play time (hours)" : "", c == 0 ? "per hour" : "",
                   fmt::format("{}: {}", series[i].label, CurrencyName(currency)));
            for (std::size_t k = 0; k < lines.size(); ++k) f.Line(x, lines[k], plot::SeriesStyle(k));
        }
    }
    // One legend per currency's sources, in the right margin.
    double y = 0.93;
    for (Currency currency : kIncomeCurrencies) {
        f.PageText(0.8, y, CurrencyName(currency), plot::INK, 0.0, 14);
        y -= 0.025;
        const std::vector<std::size_t> sources = SourcesOf(currency);
        for (std::size_t k = 0; k < sources.size(); ++k) {
            f.PageText(0.81, y, std::string("— ") + Info(SourceAt(sources[k])).label, plot::SeriesStyle(k).colour, 0.0, 13);
            y -= 0.022;
        }
        y -= 0.015;
    }
}

// ---- where players fall ----

void DrawDefeats(plot::Figure& f, const ReportInput& in, const std::vector<Series>& series) {
    const int worlds = std::max(1, in.worlds.count());
    const int cols = std::min(3, worlds);
    const int rows = (worlds + cols - 1) / cols;
    const double width = 0.74 / cols, height = 0.94 / rows;
    const double above = 30.0 / f.height(), below = 52.0 / f.height();
    for (int w = 0; w < worlds; ++w) {
        const int waves = in.worlds.waves.empty() ? 1 : std::max(1, in.worlds.waves[static_cast<std::size_t>(w)]);
        // Lost battles at each wave, a career's mean, by series.
        std::vector<std::vector<double>> perWave(series.size(), std::vector<double>(static_cast<std::size_t>(waves) + 1));
        double most = 0.1, total = 0.0;
        bool played = false;
        for (std::size_t i = 0; i < series.size(); ++i) {
            for (const Run* r : series[i].runs)
                for (const BattleRecord& b : r->battles)
                    if (b.world == w + 1 && (played = true, b.result == BattleRecord::Result::LOST))
                        perWave[i][static_cast<std::size_t>(std::min(b.wave, waves - 1)) + 1] += 1.0;
            for (double& v : perWave[i]) {
                v /= static_cast<double>(series[i].runs.size());
                most = std::max(most, v);
                total += v;
            }
        }
        const int col = w % cols, row = w / cols;
        const double left = 0.05 + col * width, top = 0.98 - row * height;
        f.Axes(left, left + width - 0.03, top - height + below, top - above, 0.5, waves + 0.5, 0.0, most * 1.15,
               "wave it fell in", col == 0 ? "lost battles a career" : "", fmt::format("world {}", w + 1));
        if (total == 0.0)
            f.Text(waves / 2.0 + 0.5, most * 0.5, played ? "no defeats" : "not reached", plot::MUTED, 0.5, 12);
        const double slot = 0.84 / static_cast<double>(series.size());
        for (std::size_t i = 0; i < series.size(); ++i)
            for (int wave = 1; wave <= waves; ++wave) {
                const double x0 = wave - 0.42 + slot * static_cast<double>(i);
                f.Box(x0, x0 + slot * 0.9, 0.0, perWave[i][static_cast<std::size_t>(wave)], plot::Series(i));
            }
    }
    f.Legend(LegendOf(series, true), 0.5);
}

// ---- prices against value ----

struct RowCurve {
    UpgradeItemModel::TYPE type;
    const game::UpgradeItemData* row;
};

// The rows of every tab's first set: what a fresh player can buy.
std::vector<RowCurve> FirstSetRows(const ReportInput& in) {
    std::vector<RowCurve> out;
    for (int t = 0; t < 4; ++t) {
        const auto type = static_cast<UpgradeItemModel::TYPE>(t);
        const auto& sets = in.locks.ListOf(type);
        if (sets.empty()) continue;
        for (const std::string& name : sets.front().attSet)
            for (const game::UpgradeItemData& d : in.catalogue.ArrayOf(type))
                if (d.nameID == name) out.push_back({type, &d});
    }
    return out;
}

double ValueAt(const RowCurve& c, int level) {
    const game::UpgradeItemData& d = *c.row;
    return c.type == UpgradeItemModel::TYPE::ATK
               ? game::Common::CalTurretAttackValue(d.startValue, d.levelUpBase, level, d.levelUpMulti)
               : game::Common::CalTurretHpValue(d.startValue, d.levelUpBase, level, d.levelUpMulti);
}

std::int32_t PriceAt(const RowCurve& c, int level, bool gold) {
    const game::UpgradeItemData& d = *c.row;
    const std::int32_t start = gold ? d.lvlupStartGold : d.lvlupStartCoin;
    const std::int32_t base = gold ? d.lvlupBaseGoldPrice : d.lvlupBaseCoinPrice;
    const std::int32_t multi = gold ? d.lvlupMultiGoldPrice : d.lvlupMultiCoinPrice;
    return c.type == UpgradeItemModel::TYPE::ATK ? game::Common::CalTurretAttackPrice(start, base, level, multi)
                                                 : game::Common::CalTurretHpPrice(start, base, level, multi);
}

void DrawPrices(plot::Figure& f, const ReportInput& in) {
    constexpr int kLevels = 40;
    const auto rows = FirstSetRows(in);
    for (int panel = 0; panel < 2; ++panel) {
        const bool gold = panel == 1;
        // x: log10 of what reaching the level costs from level 0; y: the share of the way from the
        // row's start to its ceiling (its value at the last level drawn when it has none).
        std::vector<std::vector<double>> xs, ys;
        double right = 1.0;
        for (const RowCurve& c : rows) {
            const double start = ValueAt(c, 0);
            const double ceiling = c.row->maxValue > start ? c.row->maxValue : ValueAt(c, kLevels);
            std::vector<double> x, y;
            double cost = 0.0;
            for (int lv = 0; lv <= kLevels; ++lv) {
                if (lv > 0) {
                    x.push_back(std::log10(std::max(1.0, cost)));
                    y.push_back(ceiling > start ? std::min(1.0, (ValueAt(c, lv) - start) / (ceiling - start)) : 0.0);
                }
                cost += PriceAt(c, lv, gold);
            }
            right = std::max(right, x.empty() ? 1.0 : x.back());
            xs.push_back(std::move(x));
            ys.push_back(std::move(y));
        }
        // What a player has to spend: a battle's coin by world, an hour's gold by plan.
        std::vector<std::pair<std::string, double>> incomes;
        if (!gold) {
            std::map<int, std::vector<double>> coin;
            for (const Run& r : in.results.runs)
                for (const BattleRecord& b : r.battles)
                    if (b.result != BattleRecord::Result::CUT) coin[b.world].push_back(b.coin + b.coinStart);
            for (const auto& [world, values] : coin)
                incomes.emplace_back(fmt::format("world {}", world), Median(values));
        } else {
            std::set<std::string> seen;
            for (const Run& r : in.results.runs) {
                if (!seen.insert(r.plan).second) continue;
                std::vector<double> perHour;
                for (const Run* run : RunsOf(in.results, r.variant, r.plan)) {
                    double g = 0.0;
                    for (const BattleRecord& b : run->battles) g += static_cast<double>(b.Earned(Currency::GOLD));
                    perHour.push_back(g / std::max(1e-9, run->EndHours()));
                }
                incomes.emplace_back(r.plan + " / h", Median(perHour));
            }
        }
        for (const auto& [name, v] : incomes) right = std::max(right, std::log10(std::max(1.0, v)));
        const double left = gold ? 0.43 : 0.06, width = 0.3;
        f.Axes(left, left + width, 0.12, 0.91, 0.0, std::ceil(right + 0.1), 0.0, 1.05,
               gold ? "gold spent on the row" : "coin spent on the row",
               gold ? "" : "share of the way to its ceiling",
               gold ? "Factory: value bought against gold" : "Board: value bought against coin", false, true);
        for (std::size_t i = 0; i < xs.size(); ++i) f.Line(xs[i], ys[i], plot::SeriesStyle(i));
        // Each label on the highest line where it overlaps none placed before it.
        std::sort(incomes.begin(), incomes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        const double unitPixels = width * kWidth / std::ceil(right + 0.1);
        std::vector<double> lineEnds;
        for (const auto& [name, value] : incomes) {
            const double x = std::log10(std::max(1.0, value));
            f.Line({x, x}, {0.0, 1.05}, {plot::MUTED, 1.0, 1});
            std::size_t line = 0;
            while (line < lineEnds.size() && lineEnds[line] > x) ++line;
            if (line == lineEnds.size()) lineEnds.push_back(0.0);
            lineEnds[line] = x + (static_cast<double>(name.size()) * 6.3 + 8.0) / unitPixels;
            f.Text(x + 3.0 / unitPixels, 0.98 - 0.045 * static_cast<double>(line), name, plot::MUTED, 0.0, 11);
        }
        if (gold) {
            std::vector<plot::LegendEntry> legend;
            for (std::size_t i = 0; i < rows.size(); ++i) legend.push_back({rows[i].row->nameID, plot::SeriesStyle(i)});
            f.Legend(legend);
        }
    }
    f.PageText(0.06, 0.025, "Dashed: what a player has, a battle's coin by world and an hour's gold "
                            "by plan. A curve far right of the dashed lines sells value no player can reach.",
               plot::MUTED, 0.0, 12);
}

// ---- the value of each row ----

void DrawValues(plot::Figure& f, const std::vector<RowValue>& values, const std::vector<std::string>& plans,
                int goalWorld) {
    const std::size_t panels = std::max<std::size_t>(1, plans.size());
    const double width = 0.83 / static_cast<double>(panels);
    for (std::size_t p = 0; p < plans.size(); ++p) {
        // Rows the plan never bought have nothing to measure: the table lists them.
        std::vector<const RowValue*> mine;
        for (const RowValue& v : values)
            if (v.plan == plans[p] && v.coinSpent + v.goldSpent > 0.0) mine.push_back(&v);
        std::sort(mine.begin(), mine.end(),
                  [](const RowValue* a, const RowValue* b) { return a->hoursSooner.value > b->hoursSooner.value; });
        double low = -0.05, high = 0.05;
        for (const RowValue* v : mine) {
            low = std::min(low, v->hoursSooner.low);
            high = std::max(high, v->hoursSooner.high);
        }
        const double pad = (high - low) * 0.08;
        const double left = 0.17 + width * static_cast<double>(p);
        const double n = static_cast<double>(std::max<std::size_t>(1, mine.size()));
        f.Axes(left, left + width - 0.14, 0.1, 0.92, low - pad, high + pad, 0.0, n + 1,
               fmt::format("hours sooner to world {} with it", goalWorld), "",
               fmt::format("{}: the rows it bought (95% intervals)", plans[p]), false, false, false);
        f.Line({0.0, 0.0}, {0.0, n + 1}, {plot::INK, 1.0, 0});
        for (std::size_t i = 0; i < mine.size(); ++i) {
            const RowValue& v = *mine[i];
            const double y = n - static_cast<double>(i);
            const bool clear = v.hoursSooner.low > 0.0 || v.hoursSooner.high < 0.0;
            const int colour = !clear ? plot::MUTED : v.hoursSooner.value > 0 ? plot::Series(2) : plot::Series(3);
            f.Box(std::min(0.0, v.hoursSooner.value), std::max(0.0, v.hoursSooner.value), y - 0.32, y + 0.32, colour,
                  0.55);
            f.Interval(v.hoursSooner.low, v.hoursSooner.high, y, colour);
            f.Text(low - pad - (high - low) * 0.02, y, v.item, plot::INK, 1.0, 11);
        }
    }
}

// ---- the page ----

std::string Escape(const std::string& text) {
    // Works on one character at a time and never looks at its own output, so the & of an inserted
    // entity is not escaped again.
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

// Gives the cell for one world, counted from 0, as finished HTML that must not be escaped again.
// With a median of 0.75 hours and 6 wins in 8 careers it reads "45 min (6/8)". Without a median it
// says "later" with the count, or a dash when no career won.
std::string Cleared(const PlanSummary& s, std::size_t world) {
    if (world >= s.clearedAt.size()) return "";
    const std::string runs = fmt::format("{}/{}", s.clearedRuns[world], s.runs);
    if (!s.clearedAt[world]) return runs == "0/" + std::to_string(s.runs) ? "&ndash;" : "later (" + runs + ")";
    return fmt::format("{:.0f} min ({})", *s.clearedAt[world] * 60.0, runs);
}

void Head(std::ostringstream& html, const ReportInput& in) {
    const Meta& m = in.results.meta;
    double played = 0.0;
    for (const Run& r : in.results.runs) played += r.EndHours();
    html << "<h1>Balance lab report</h1>\n<table class=\"meta\">\n"
         << "<tr><td>made by</td><td><code>" << Escape(in.command) << "</code></td></tr>\n"
         << "<tr><td>program</td><td>turret-defence-lab " << Escape(m.version) << ", commit " << Escape(m.commit)
         << "</td></tr>\n"
         << "<tr><td>plans</td><td>" << Escape(m.plansFile) << " (" << Escape(m.plansDigest) << ")</td></tr>\n"
         << fmt::format("<tr><td>careers</td><td>seeds {} to {}, {} h each{}</td></tr>\n", m.firstSeed,
                        m.firstSeed + static_cast<std::uint32_t>(m.seeds) - 1, m.hours,
                        m.untilWorld > 0 ? fmt::format(", or until world {} is won", m.untilWorld) : "");
    for (const VariantMeta& v : m.variants) {
        std::string what;
        for (const std::string& e : v.edits) what += (what.empty() ? "" : "; ") + e;
        for (const std::string& w : v.without) what += (what.empty() ? "without " : "; without ") + w;
        html << "<tr><td>data: " << Escape(v.name) << "</td><td>" << Escape(v.assets) << " (" << Escape(v.digest) << ")"
             << (what.empty() ? "" : ": " + Escape(what)) << "</td></tr>\n";
    }
    if (in.wallSeconds > 0.0)
        html << fmt::format("<tr><td>time</td><td>{} careers, {:.0f} hours of play in {:.1f} s with {} {}: {:.0f} "
                            "hours of play a minute</td></tr>\n",
                            in.results.runs.size(), played, in.wallSeconds, in.jobs, in.jobs == 1 ? "job" : "jobs",
                            played / (in.wallSeconds / 60.0));
    html << "</table>\n";
}

void SummaryTable(std::ostringstream& html, const ReportInput& in, const std::vector<PlanSummary>& summaries) {
    html << "<h2>Summary</h2>\n<table>\n<tr><th>plan</th><th>careers</th><th>first battle: waves</th>"
         << "<th>worlds cleared at the end</th><th>longest stall</th><th>after the last world</th>"
         << "<th>gold / h</th><th>gems / h</th><th>revives / h</th><th>videos / h</th><th>board buys / battle</th>"
         << "<th>most defeats by</th>";
    for (int w = 1; w <= in.worlds.count(); ++w) html << "<th>world " << w << " cleared after</th>";
    html << "</tr>\n";
    const bool variants = in.results.meta.variants.size() > 1;
    for (const PlanSummary& s : summaries) {
        html << fmt::format("<tr><td>{}</td><td>{}</td><td>{:.1f} of {} ({} won)</td><td>{:.1f} ({} to {})</td>"
                            "<td>{:.2f} h</td><td>{:.2f} h</td><td>{:.0f}</td><td>{:.1f}</td><td>{:.2f}</td>"
                            "<td>{:.1f}</td><td>{:.1f}</td><td>{}</td>",
                            Escape(variants ? s.plan + " / " + s.variant : s.plan), s.runs, s.firstBattleWave,
                            s.firstBattleWaves, s.firstBattleWins, s.worldsCleared, s.worldsClearedMin,
                            s.worldsClearedMax, s.longestStall, s.afterLastWorld, s.goldPerHour, s.gemsPerHour,
                            s.revivesPerHour, s.videosPerHour, s.boardBuysPerBattle, Escape(s.topKiller));
        for (std::size_t w = 0; w < static_cast<std::size_t>(in.worlds.count()); ++w)
            html << "<td>" << Cleared(s, w) << "</td>";
        html << "</tr>\n";
    }
    html << "</table>\n<p>Medians over the careers of a plan. A world's time is the median play time to its first "
            "win, shown once more than half the careers won it; the count is of the careers that did. The longest "
            "stall is the longest stretch of play without a new best wave or a new world, up to the win of the last "
            "world; after it nothing new is left to reach.</p>\n";

    html << "<h2>Income by source</h2>\n<table>\n<tr><th>plan</th>";
    for (std::size_t s = 0; s < kSources; ++s)
        html << "<th>" << CurrencyName(Info(SourceAt(s)).currency) << ": " << Info(SourceAt(s)).label << "</th>";
    html << "</tr>\n";
    for (const PlanSummary& s : summaries) {
        html << "<tr><td>" << Escape(variants ? s.plan + " / " + s.variant : s.plan) << "</td>";
        for (double v : s.perHour) html << fmt::format("<td>{:.0f}</td>", v);
        html << "</tr>\n";
    }
    html << "</table>\n<p>A career's mean per hour of play. Gifts pay no coin in today's game: every drop passes "
            "none.</p>\n";
}

void DifferenceTable(std::ostringstream& html, const std::vector<VariantDifference>& differences,
                     const std::string& base) {
    if (differences.empty()) return;
    html << "<h2>Against " << Escape(base) << "</h2>\n<table>\n<tr><th>plan / data</th><th>figure</th><th>" << Escape(base)
         << "</th><th>this data</th><th>difference [95% interval]</th></tr>\n";
    for (const VariantDifference& d : differences)
        html << "<tr><td>" << Escape(d.plan + " / " + d.variant) << "</td><td>" << Escape(d.figure) << "</td><td>"
             << fmt::format("{:.2f}", d.base.value) << "</td><td>" << fmt::format("{:.2f}", d.value.value)
             << "</td><td>" << d.difference.Text() << "</td></tr>\n";
    html << "</table>\n<p>Medians across the seeds; the interval is a 95% bootstrap interval of the difference of the "
            "medians, the seeds resampled in pairs. A world never reached counts at the career's end (marked &ge;: "
            "the truth is later).</p>\n";
}

void ValueTable(std::ostringstream& html, const std::vector<RowValue>& values, int goalWorld) {
    if (values.empty()) return;
    html << "<h2>What each row is worth</h2>\n<table>\n<tr><th>plan</th><th>without</th><th>hours sooner to world "
         << goalWorld << " with it [95%]</th><th>coin spent on it</th><th>gold spent on it</th><th>levels bought</th>"
         << "<th>hours per 1000 coin</th><th>hours per 1000 gold</th></tr>\n";
    for (const RowValue& v : values)
        html << fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{:.0f}</td><td>{:.0f}</td><td>{:.1f}</td>"
                            "<td>{:.3f}</td><td>{:.3f}</td></tr>\n",
                            Escape(v.plan), Escape(v.item), v.hoursSooner.Text(3, "&ge;"), v.coinSpent, v.goldSpent,
                            v.levels, v.PerThousandCoin(), v.PerThousandGold());
    html << "</table>\n<p>The median play time to the goal world without the row, less the median with it; spending "
            "is a career's mean with it. A row whose interval holds 0 has no measurable value.</p>\n";
}

std::string Page(const ReportInput& in, const std::vector<PlanSummary>& summaries,
                 const std::vector<VariantDifference>& differences, const std::vector<RowValue>& values,
                 const std::vector<std::pair<std::string, std::string>>& charts) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<title>Balance lab report</title>\n<style>\n"
         << "body { font-family: sans-serif; margin: 2em auto; max-width: 1240px; color: #222; }\n"
         << "table { border-collapse: collapse; margin: 1em 0; font-size: 0.9em; }\n"
         << "th, td { border: 1px solid #ccc; padding: 0.3em 0.6em; text-align: right; }\n"
         << "th:first-child, td:first-child, table.meta td { text-align: left; }\n"
         << "img { max-width: 100%; border: 1px solid #ddd; }\n"
         << "code { background: #f4f4f4; padding: 0.1em 0.3em; }\n</style>\n</head>\n<body>\n";
    Head(html, in);
    html << "<h2>Plans</h2>\n<table>\n<tr><th>plan</th><th>what it does</th></tr>\n";
    for (const std::string& name : in.results.meta.plans) {
        const auto it = std::find_if(in.plans.begin(), in.plans.end(), [&](const Plan& p) { return p.name == name; });
        html << "<tr><td>" << Escape(name) << "</td><td style=\"text-align:left\">"
             << Escape(it == in.plans.end() ? "" : it->description) << "</td></tr>\n";
    }
    html << "</table>\n";
    SummaryTable(html, in, summaries);
    DifferenceTable(html, differences, in.results.meta.variants.front().name);
    ValueTable(html, values, in.goalWorld);
    for (const auto& [name, text] : charts)
        html << "<h2>" << Escape(text) << "</h2>\n<p><a href=\"" << name << ".png\"><img src=\"" << name
             << ".svg\" alt=\"" << name << "\"></a></p>\n";
    html << "<p>Data: <a href=\"runs.csv\">runs.csv</a> (a row per battle), <a href=\"purchases.csv\">purchases.csv</a> "
            "(a row per purchase), <a href=\"income.csv\">income.csv</a> (income by source, five minutes a row), "
            "<a href=\"summary.csv\">summary.csv</a> (a row per plan), <a href=\"meta.json\">meta.json</a> (what made "
            "them).</p>\n</body>\n</html>\n";
    return html.str();
}

}  // namespace

void WriteReport(const std::filesystem::path& dir, const ReportInput& input) {
    const Meta& meta = input.results.meta;
    std::vector<std::string> variantNames;
    for (const VariantMeta& v : meta.variants) variantNames.push_back(v.name);
    const std::vector<PlanSummary> summaries = Summarise(variantNames, meta.plans, input.results.runs, input.worlds);
    {
        std::ostringstream csv;
        WriteSummaryCsv(csv, summaries, input.worlds);
        WriteText(dir / kSummaryFile, csv.str());
    }
    const std::vector<RowValue> values = RowValues(input.results, input.catalogue, input.goalWorld);
    if (!values.empty()) WriteText(dir / kValuesFile, RowValuesCsv(values, input.goalWorld));
    // The differences of the variants a value is measured with are in the value table.
    std::vector<VariantDifference> differences;
    if (values.empty()) differences = Differences(input.results, input.worlds);
    if (!differences.empty()) WriteText(dir / kCompareFile, DifferencesCsv(differences));

    // The charts draw one series per plan and data set, except for the many a value is measured
    // with: those show the plans on the base data.
    std::vector<Series> series = SeriesOf(input);
    if (!values.empty())
        series.erase(std::remove_if(series.begin(), series.end(),
                                    [&](const Series& s) { return s.variant != meta.variants.front().name; }),
                     series.end());
    std::vector<std::pair<std::string, std::string>> charts;
    auto draw = [&](const char* name, int height, const std::string& text, const std::function<void(plot::Figure&)>& fn) {
        plot::Figure figure(kWidth, height);
        fn(figure);
        if (std::string error = figure.Save(dir / name); !error.empty()) throw LabFailure(error);
        charts.emplace_back(name, text);
    };
    draw(kChartProgress, kHeight,
         "Progress: waves cleared over play time, the worlds one after the other. A flat stretch shared by every plan "
         "is a wall.",
         [&](plot::Figure& f) { DrawProgress(f, input, series); });
    draw(kChartWorlds, kHeight, "Play time to each world's first win.",
         [&](plot::Figure& f) { DrawWorlds(f, input, series); });
    draw(kChartIncome, 900, "Income per hour of play, booked where it was earned.",
         [&](plot::Figure& f) { DrawIncome(f, input, series); });
    const int rows = static_cast<int>(series.size());
    draw(kChartSources, std::max(kHeight, 60 + 200 * rows), "Income by source, plan by plan (mean of the careers, per hour of play).",
         [&](plot::Figure& f) { DrawSources(f, input, series, rows); });
    const int worldRows = (std::max(1, input.worlds.count()) + 2) / 3;
    draw(kChartDefeats, std::max(kHeight, 260 * worldRows),
         "Where players fall: lost battles by world and wave, a career's mean, plan by plan.",
         [&](plot::Figure& f) { DrawDefeats(f, input, series); });
    draw(kChartPrices, kHeight,
         "Prices against value: how far each first upgrade gets towards its ceiling for the money, against what a "
         "player has.",
         [&](plot::Figure& f) { DrawPrices(f, input); });
    if (!values.empty()) {
        std::size_t most = 0;
        for (const std::string& p : meta.plans) {
            std::size_t n = 0;
            for (const RowValue& v : values) n += v.plan == p;
            most = std::max(most, n);
        }
        draw(kChartValues, std::max(kHeight, 120 + 22 * static_cast<int>(most)),
             fmt::format("What each row is worth: how much sooner a plan wins world {} with it than without it.",
                         input.goalWorld),
             [&](plot::Figure& f) { DrawValues(f, values, meta.plans, input.goalWorld); });
    }
    WriteText(dir / "report.html", Page(input, summaries, differences, values, charts));
}

}  // namespace lab
