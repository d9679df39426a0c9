#pragma once
// The report's figures, drawn with Cairo: a figure is drawn once, into a recording, and saved
// from it as FILE.svg and FILE.png, with the lab's palette, sizes and fonts. Positions on the
// page are fractions from the bottom left (0 to 1), as the panels are laid out; positions in a
// panel are the panel's data coordinates.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lab::plot {

// Colour indices of the palette.
enum Colour : int {
    BACKGROUND = 0,
    INK = 1,       // axes, text
    GRID = 2,
    MUTED = 3,     // reference lines
    SERIES = 4,    // SERIES + i: the i-th of kSeries series colours
};
inline constexpr int kSeries = 10;
int Series(std::size_t i);

// How a series is drawn. Beyond the ten colours a series changes its dash and its marker too,
// so that thirty of them stay apart.
struct Style {
    int colour = INK;
    double width = 2.0;
    int dash = 0;     // 0 solid, 1 dashed, 2 dotted, 3 dash-dot
    int marker = -1;  // -1 none, else 0 circle, 1 square, 2 triangle, 3 diamond
};
Style SeriesStyle(std::size_t i);

struct LegendEntry {
    std::string text;
    Style style;
    bool box = false;  // a filled box instead of a line
};

class Figure {
public:
    Figure(int width, int height);
    ~Figure();
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    // A panel: where it stands on the page, its data window, a light grid, the labels and the
    // title. `logY`, `logX`: the values are log10 of the data and the axis is labelled with the data.
    void Axes(double left, double right, double bottom, double top, double x0, double x1, double y0, double y1,
              const std::string& xLabel, const std::string& yLabel, const std::string& title, bool logY = false,
              bool logX = false, bool yNumbers = true);

    void Line(const std::vector<double>& x, const std::vector<double>& y, const Style& style);
    // The area between `low` and `high` over `x`, in a see-through shade of `colour`.
    void Band(const std::vector<double>& x, const std::vector<double>& low, const std::vector<double>& high,
              int colour, double alpha = 0.18);
    void Box(double x0, double x1, double y0, double y1, int colour, double alpha = 1.0);
    void Points(const std::vector<double>& x, const std::vector<double>& y, const Style& style);
    // A horizontal error bar from x0 to x1 at y, with end ticks.
    void Interval(double x0, double x1, double y, int colour);
    // Text at data coordinates; `just` 0 left, 0.5 centred, 1 right; `size` in pixels.
    void Text(double x, double y, const std::string& text, int colour = INK, double just = 0.0, double size = 12.0);
    // Text at page fractions, for labels outside any panel.
    void PageText(double x, double y, const std::string& text, int colour = INK, double just = 0.0,
                  double size = 12.0);
    // A legend on the right of the current panel, outside it, centred on its height (or on the
    // page's `centre`, a fraction from the bottom, for a figure of many panels).
    void Legend(const std::vector<LegendEntry>& entries, double centre = -1.0);
    int width() const;
    int height() const;

    // Writes stem.svg and stem.png. Returns the error, or "".
    std::string Save(const std::filesystem::path& stem) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Ticks for an axis from `low` to `high`: round numbers, about `wanted` of them.
std::vector<double> NiceTicks(double low, double high, int wanted);
// A tick's label: "0.5", "12", "1.5k", "20k", "3M".
std::string TickLabel(double value);

}  // namespace lab::plot
