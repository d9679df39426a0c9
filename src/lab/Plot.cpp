/*
 * Draws report figures through PLplot, which keeps its current stream, colour, pen and viewport as
 * global state. SaveFigure opens a stream per output format and runs the caller's drawing function
 * inside it. That function calls Axes first, to set the viewport and the world coordinates, and
 * then the other drawing calls, which rely on both. Line and Text put back the pen or text size
 * they change, so calls can follow in varying order.
 */
#include "lab/Plot.h"

#include <array>
#include <cstdio>

#include <plplot/plplot.h>

namespace lab::plot {
namespace {

struct Rgb {
    int r, g, b;
};
// A qualitative palette that stays apart on screen and in print.
constexpr std::array<Rgb, kSeries> kPalette = {{{31, 119, 180},
                                                {255, 127, 14},
                                                {44, 160, 44},
                                                {214, 39, 40},
                                                {148, 103, 189},
                                                {140, 86, 75},
                                                {227, 119, 194},
                                                {127, 127, 127},
                                                {188, 189, 34},
                                                {23, 190, 207}}};

// Reserves 26 colours, so that BAND + 9 = 25 is the last valid index. Each band colour repeats its
// series colour at an opacity of 0.18, which lets overlapping spreads show through one another.
void SetPalette() {
    plscmap0n(BAND + kSeries);
    plscol0(BACKGROUND, 255, 255, 255);
    plscol0(INK, 30, 30, 30);
    plscol0(GRID, 225, 225, 225);
    plscol0(MUTED, 150, 150, 150);
    for (int i = 0; i < kSeries; ++i) {
        const Rgb c = kPalette[static_cast<std::size_t>(i)];
        plscol0(SERIES + i, c.r, c.g, c.b);
        plscol0a(BAND + i, c.r, c.g, c.b, 0.18);
    }
}

std::vector<PLFLT> Copy(const std::vector<double>& v) { return {v.begin(), v.end()}; }

}  // namespace

// Colours repeat after ten series: Series(12) is 4 + 2 = 6, the same as Series(2).
int Series(std::size_t i) { return SERIES + static_cast<int>(i % kSeries); }
int Band(std::size_t i) { return BAND + static_cast<int>(i % kSeries); }

// `draw` runs once per format, so it must draw the same thing both times. The first failure ends
// the work, and a file finished before it stays on disk.
std::string SaveFigure(const std::filesystem::path& stem, int width, int height, const std::function<void()>& draw) {
    for (const char* device : {"svg", "pngcairo"}) {
        const std::string ext = std::string(device) == "svg" ? ".svg" : ".png";
        const std::string file = stem.string() + ext;
        // Opening the file first turns an unwritable path into an error to return. It also empties
        // an existing file, which PLplot then writes anew.
        if (std::FILE* probe = std::fopen(file.c_str(), "w")) {
            std::fclose(probe);
        } else {
            return "cannot write " + file;
        }
        PLINT stream = 0;
        plmkstrm(&stream);
        plsdev(device);
        plsfnam(file.c_str());
        plspage(0, 0, width, height, 0, 0);
        // Device, file name, page size and colours are set before plinit, which starts the device
        // with them.
        SetPalette();
        plinit();
        plfontld(1);
        // Moves to the first page; a viewport can only be set after this.
        pladv(0);
        draw();
        // Ends this stream alone, which completes its file before the next format starts.
        plend1();
    }
    return "";
}

void Axes(double left, double right, double bottom, double top, double x0, double x1, double y0, double y1,
          const std::string& xLabel, const std::string& yLabel, const std::string& title, bool logY) {
    plvpor(left, right, bottom, top);
    plwind(x0, x1, y0, y1);
    plschr(0, 0.62);
    plcol0(GRID);
    pllsty(1);
    plwidth(1);
    // The grid goes down first so that the frame, ticks and numbers drawn next lie on top of it.
    plbox("g", 0, 0, logY ? "gl" : "g", 0, 0);
    plcol0(INK);
    plbox("bcnst", 0, 0, logY ? "bcnstvl" : "bcnstv", 0, 0);
    plschr(0, 0.68);
    plmtex("b", 3.2, 0.5, 0.5, xLabel.c_str());
    plmtex("l", 4.2, 0.5, 0.5, yLabel.c_str());
    plschr(0, 0.75);
    plmtex("t", 1.0, 0.0, 0.0, title.c_str());
    plschr(0, 0.62);
}

// Needs at least two points and a `y` as long as `x`. Style and width go back to 1 for whatever is
// drawn next.
void Line(const std::vector<double>& x, const std::vector<double>& y, int colour, double width, int style) {
    if (x.size() < 2) return;
    std::vector<PLFLT> px = Copy(x), py = Copy(y);
    plcol0(colour);
    plwidth(width);
    pllsty(style);
    plline(static_cast<PLINT>(px.size()), px.data(), py.data());
    pllsty(1);
    plwidth(1);
}

// Builds one closed outline: along `high` from left to right, then back along `low`. Two points
// give (x0, high0), (x1, high1), (x1, low1), (x0, low0); without the reversal the edges would
// cross.
void Band(const std::vector<double>& x, const std::vector<double>& low, const std::vector<double>& high, int colour) {
    if (x.size() < 2) return;
    std::vector<PLFLT> px, py;
    for (std::size_t i = 0; i < x.size(); ++i) {
        px.push_back(x[i]);
        py.push_back(high[i]);
    }
    for (std::size_t i = x.size(); i-- > 0;) {
        px.push_back(x[i]);
        py.push_back(low[i]);
    }
    plcol0(colour);
    plfill(static_cast<PLINT>(px.size()), px.data(), py.data());
}

void Box(double x0, double x1, double y0, double y1, int colour) {
    // A bar without height or width is left out, so empty bins leave no mark.
    if (y1 <= y0 || x1 <= x0) return;
    PLFLT px[4] = {x0, x1, x1, x0}, py[4] = {y0, y0, y1, y1};
    plcol0(colour);
    plfill(4, px, py);
}

void Points(const std::vector<double>& x, const std::vector<double>& y, int colour) {
    if (x.empty()) return;
    std::vector<PLFLT> px = Copy(x), py = Copy(y);
    plcol0(colour);
    plssym(0, 0.7);
    plpoin(static_cast<PLINT>(px.size()), px.data(), py.data(), 17);
}

void Text(double x, double y, const std::string& text, int colour, double just, double scale) {
    plcol0(colour);
    plschr(0, scale);
    plptex(x, y, 1.0, 0.0, just, text.c_str());
    plschr(0, 0.62);
}

// PLplot reads one array per property, all indexed by entry, so each pass of the loop must add to
// every one of them. The text pointers borrow from `entries`.
void Legend(const std::vector<LegendEntry>& entries) {
    if (entries.empty()) return;
    const auto n = static_cast<PLINT>(entries.size());
    std::vector<PLINT> opts, colours, styles, patterns;
    std::vector<PLFLT> widths, scales;
    std::vector<const char*> texts;
    for (const LegendEntry& e : entries) {
        opts.push_back(e.box ? PL_LEGEND_COLOR_BOX : PL_LEGEND_LINE);
        colours.push_back(e.colour);
        styles.push_back(e.style);
        patterns.push_back(0);
        widths.push_back(e.box ? 1.0 : 2.5);
        scales.push_back(0.8);
        texts.push_back(e.text.c_str());
    }
    std::vector<PLINT> textColours(entries.size(), INK);
    PLFLT width = 0, height = 0;
    plschr(0, 0.7);
    // The place is relative to the current viewport, so the last Axes call decides where the
    // legend lands. The null arrays belong to symbols, which no entry asks for.
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_RIGHT | PL_POSITION_OUTSIDE, 0.02, 0.0, 0.05, BACKGROUND, GRID, 1, 0, 0, n,
             opts.data(), 0.8, 0.7, 1.8, 0.0, textColours.data(), texts.data(), colours.data(), patterns.data(),
             scales.data(), widths.data(), colours.data(), styles.data(), widths.data(), nullptr, nullptr, nullptr,
             nullptr);
}

}  // namespace lab::plot
