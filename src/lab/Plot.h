#pragma once
// A thin layer over PLplot for the report's figures: one figure is drawn twice, into FILE.svg
// (PLplot's SVG driver) and FILE.png (its Cairo driver), with the lab's palette and sizes.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lab::plot {

// Colour indices of the palette (PLplot's colour map 0).
enum Colour : int {
    BACKGROUND = 0,
    INK = 1,       // axes, text
    GRID = 2,
    MUTED = 3,     // reference lines
    SERIES = 4,    // SERIES + i: the i-th series (plans, enemy types), kSeries of them
    BAND = 16,     // BAND + i: the i-th series, see-through, for spreads
};
inline constexpr int kSeries = 10;
int Series(std::size_t i);
int Band(std::size_t i);

// Draws `draw` into stem.svg and stem.png, `width` x `height` pixels. Returns the error, or "".
std::string SaveFigure(const std::filesystem::path& stem, int width, int height, const std::function<void()>& draw);

// Axes of a panel: the viewport (fractions of the page), the world window, a light grid, the
// labels. `logY`: y values are log10 of the data and the axis is labelled so.
void Axes(double left, double right, double bottom, double top, double x0, double x1, double y0, double y1,
          const std::string& xLabel, const std::string& yLabel, const std::string& title, bool logY = false);

void Line(const std::vector<double>& x, const std::vector<double>& y, int colour, double width = 2.0,
          int style = 1);
// The area between `low` and `high` over `x`.
void Band(const std::vector<double>& x, const std::vector<double>& low, const std::vector<double>& high, int colour);
void Box(double x0, double x1, double y0, double y1, int colour);
void Points(const std::vector<double>& x, const std::vector<double>& y, int colour);
// Text at world coordinates; `just` 0 left, 0.5 centred, 1 right.
void Text(double x, double y, const std::string& text, int colour = INK, double just = 0.0, double scale = 0.6);

struct LegendEntry {
    std::string text;
    int colour = INK;
    bool box = false;  // a filled box instead of a line
    int style = 1;     // line style
};
// A legend outside the panel, on its right.
void Legend(const std::vector<LegendEntry>& entries);

}  // namespace lab::plot
