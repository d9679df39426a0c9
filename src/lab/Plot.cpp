#include "lab/Plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <cairo-svg.h>
#include <cairo.h>
#include <fmt/format.h>

namespace lab::plot {
namespace {

struct Rgb {
    double r, g, b;
};
constexpr Rgb Of(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// Ink and paper, then a qualitative palette that stays apart on screen and in print.
constexpr std::array<Rgb, SERIES + kSeries> kPalette = {{
    Of(255, 255, 255), Of(30, 30, 30), Of(225, 225, 225), Of(150, 150, 150),
    Of(31, 119, 180), Of(255, 127, 14), Of(44, 160, 44), Of(214, 39, 40), Of(148, 103, 189),
    Of(140, 86, 75), Of(227, 119, 194), Of(127, 127, 127), Of(188, 189, 34), Of(23, 190, 207),
}};

constexpr const char* kFont = "DejaVu Sans";
constexpr double kTickText = 13.0, kLabelText = 14.0, kTitleText = 16.0, kLegendText = 14.0;
constexpr double kTickLength = 6.0;

void SetColour(cairo_t* cr, int colour, double alpha = 1.0) {
    const Rgb c = kPalette[static_cast<std::size_t>(std::clamp(colour, 0, static_cast<int>(kPalette.size()) - 1))];
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void SetDash(cairo_t* cr, int dash, double width) {
    const double u = std::max(1.0, width);
    switch (dash) {
        case 1: {
            const double d[] = {4 * u, 2.5 * u};
            cairo_set_dash(cr, d, 2, 0);
            break;
        }
        case 2: {
            const double d[] = {1 * u, 2 * u};
            cairo_set_dash(cr, d, 2, 0);
            break;
        }
        case 3: {
            const double d[] = {4.5 * u, 2 * u, 1 * u, 2 * u};
            cairo_set_dash(cr, d, 4, 0);
            break;
        }
        default: cairo_set_dash(cr, nullptr, 0, 0);
    }
}

void Font(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

// Text with its left end at `just` 0, its middle at 0.5, its right end at 1; `y` is the middle
// of a line of text.
void DrawText(cairo_t* cr, double x, double y, const std::string& text, double just, double size) {
    cairo_font_extents_t f;
    cairo_font_extents(cr, &f);
    cairo_move_to(cr, x - TextWidth(cr, text) * just, y + (f.ascent - f.descent) / 2.0);
    cairo_show_text(cr, text.c_str());
    (void)size;
}

void Marker(cairo_t* cr, double x, double y, int marker, double r) {
    switch (marker) {
        case 1: cairo_rectangle(cr, x - r * 0.85, y - r * 0.85, r * 1.7, r * 1.7); break;
        case 2:
            cairo_move_to(cr, x, y - r * 1.1);
            cairo_line_to(cr, x + r, y + r * 0.8);
            cairo_line_to(cr, x - r, y + r * 0.8);
            cairo_close_path(cr);
            break;
        case 3:
            cairo_move_to(cr, x, y - r * 1.2);
            cairo_line_to(cr, x + r, y);
            cairo_line_to(cr, x, y + r * 1.2);
            cairo_line_to(cr, x - r, y);
            cairo_close_path(cr);
            break;
        default: cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    }
    cairo_fill(cr);
}

}  // namespace

int Series(std::size_t i) { return SERIES + static_cast<int>(i % kSeries); }

Style SeriesStyle(std::size_t i) {
    Style s;
    s.colour = Series(i);
    const std::size_t round = i / kSeries;
    s.dash = static_cast<int>(round % 4);
    s.marker = round == 0 ? -1 : static_cast<int>((round - 1) % 4);
    return s;
}

std::vector<double> NiceTicks(double low, double high, int wanted) {
    std::vector<double> ticks;
    if (!(high > low) || wanted < 1) return ticks;
    const double raw = (high - low) / wanted;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * magnitude * 1.0001) {
            step = m * magnitude;
            break;
        }
    for (double t = std::ceil(low / step - 1e-9) * step; t <= high + step * 1e-6; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    return ticks;
}

std::string TickLabel(double v) {
    const double a = std::abs(v);
    auto trim = [](std::string s) {
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        return s;
    };
    if (a >= 1e6) return trim(fmt::format("{:.2f}", v / 1e6)) + "M";
    if (a >= 1e4) return trim(fmt::format("{:.1f}", v / 1e3)) + "k";
    if (a >= 100 || a == std::floor(a)) return fmt::format("{:.0f}", v);
    return trim(fmt::format("{:.3f}", v));
}

struct Figure::Impl {
    int width, height;
    cairo_surface_t* recording = nullptr;
    cairo_t* cr = nullptr;
    // The current panel, in pixels, and its data window.
    double px0 = 0, px1 = 1, py0 = 1, py1 = 0;
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;

    double X(double x) const { return px0 + (x - x0) / (x1 - x0) * (px1 - px0); }
    double Y(double y) const { return py0 - (y - y0) / (y1 - y0) * (py0 - py1); }
    double PageX(double f) const { return f * width; }
    double PageY(double f) const { return (1.0 - f) * height; }

    void ClipToPanel() {
        cairo_save(cr);
        cairo_rectangle(cr, px0, py1, px1 - px0, py0 - py1);
        cairo_clip(cr);
    }
    void Unclip() { cairo_restore(cr); }

    void Stroke(const Style& style) {
        SetColour(cr, style.colour);
        cairo_set_line_width(cr, style.width);
        SetDash(cr, style.dash, style.width);
        cairo_stroke(cr);
        SetDash(cr, 0, 1.0);
    }
};

Figure::Figure(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->width = width;
    impl_->height = height;
    const cairo_rectangle_t extents = {0, 0, static_cast<double>(width), static_cast<double>(height)};
    impl_->recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    impl_->cr = cairo_create(impl_->recording);
    cairo_set_line_join(impl_->cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(impl_->cr, CAIRO_LINE_CAP_BUTT);
    SetColour(impl_->cr, BACKGROUND);
    cairo_paint(impl_->cr);
}

Figure::~Figure() {
    cairo_destroy(impl_->cr);
    cairo_surface_destroy(impl_->recording);
}

void Figure::Axes(double left, double right, double bottom, double top, double x0, double x1, double y0, double y1,
                  const std::string& xLabel, const std::string& yLabel, const std::string& title, bool logY,
                  bool logX, bool yNumbers) {
    Impl& f = *impl_;
    cairo_t* cr = f.cr;
    f.px0 = f.PageX(left);
    f.px1 = f.PageX(right);
    f.py0 = f.PageY(bottom);
    f.py1 = f.PageY(top);
    f.x0 = x0;
    f.x1 = x1 > x0 ? x1 : x0 + 1;
    f.y0 = y0;
    f.y1 = y1 > y0 ? y1 : y0 + 1;

    std::vector<double> xt;
    if (logX) {
        for (double v = std::ceil(f.x0); v <= f.x1 + 1e-9; v += 1.0) xt.push_back(v);
    } else {
        xt = NiceTicks(f.x0, f.x1, std::max(2, static_cast<int>((f.px1 - f.px0) / 90)));
    }
    std::vector<double> yt;
    std::vector<double> yMinor;
    if (logY) {
        for (double v = std::ceil(f.y0); v <= f.y1 + 1e-9; v += 1.0) yt.push_back(v);
        for (double v = std::floor(f.y0); v <= f.y1; v += 1.0)
            for (int m = 2; m <= 9; ++m)
                if (const double at = v + std::log10(m); at >= f.y0 && at <= f.y1) yMinor.push_back(at);
    } else if (yNumbers) {
        yt = NiceTicks(f.y0, f.y1, std::max(2, static_cast<int>((f.py0 - f.py1) / 55)));
    }

    // The grid, then the frame and the ticks over it.
    SetColour(cr, GRID);
    cairo_set_line_width(cr, 1.0);
    for (double t : xt) {
        cairo_move_to(cr, std::round(f.X(t)) + 0.5, f.py1);
        cairo_line_to(cr, std::round(f.X(t)) + 0.5, f.py0);
    }
    for (double t : yt) {
        cairo_move_to(cr, f.px0, std::round(f.Y(t)) + 0.5);
        cairo_line_to(cr, f.px1, std::round(f.Y(t)) + 0.5);
    }
    cairo_stroke(cr);
    SetColour(cr, INK);
    cairo_rectangle(cr, std::round(f.px0) + 0.5, std::round(f.py1) + 0.5, std::round(f.px1 - f.px0),
                    std::round(f.py0 - f.py1));
    for (double t : xt) {
        cairo_move_to(cr, f.X(t), f.py0);
        cairo_line_to(cr, f.X(t), f.py0 - kTickLength);
        cairo_move_to(cr, f.X(t), f.py1);
        cairo_line_to(cr, f.X(t), f.py1 + kTickLength);
    }
    for (double t : yt) {
        cairo_move_to(cr, f.px0, f.Y(t));
        cairo_line_to(cr, f.px0 + kTickLength, f.Y(t));
        cairo_move_to(cr, f.px1, f.Y(t));
        cairo_line_to(cr, f.px1 - kTickLength, f.Y(t));
    }
    for (double t : yMinor) {
        cairo_move_to(cr, f.px0, f.Y(t));
        cairo_line_to(cr, f.px0 + kTickLength / 2, f.Y(t));
    }
    cairo_stroke(cr);

    Font(cr, kTickText);
    for (double t : xt) DrawText(cr, f.X(t), f.py0 + 14, TickLabel(logX ? std::pow(10.0, t) : t), 0.5, kTickText);
    double widest = 0.0;
    for (double t : yt) {
        const std::string label = TickLabel(logY ? std::pow(10.0, t) : t);
        widest = std::max(widest, TextWidth(cr, label));
        DrawText(cr, f.px0 - 6, f.Y(t), label, 1.0, kTickText);
    }
    Font(cr, kLabelText);
    if (!xLabel.empty()) DrawText(cr, (f.px0 + f.px1) / 2, f.py0 + 36, xLabel, 0.5, kLabelText);
    if (!yLabel.empty()) {
        cairo_save(cr);
        cairo_translate(cr, f.px0 - widest - 22, (f.py0 + f.py1) / 2);
        cairo_rotate(cr, -M_PI / 2);
        DrawText(cr, 0, 0, yLabel, 0.5, kLabelText);
        cairo_restore(cr);
    }
    Font(cr, kTitleText);
    if (!title.empty()) DrawText(cr, f.px0, f.py1 - 14, title, 0.0, kTitleText);
}

void Figure::Line(const std::vector<double>& x, const std::vector<double>& y, const Style& style) {
    Impl& f = *impl_;
    const std::size_t n = std::min(x.size(), y.size());
    if (n == 0) return;
    f.ClipToPanel();
    if (n >= 2) {
        cairo_move_to(f.cr, f.X(x[0]), f.Y(y[0]));
        for (std::size_t i = 1; i < n; ++i) cairo_line_to(f.cr, f.X(x[i]), f.Y(y[i]));
        f.Stroke(style);
    }
    f.Unclip();
    if (style.marker >= 0) {
        // Markers spaced out along the line, not on every point of a dense one.
        std::vector<double> mx, my;
        const std::size_t every = std::max<std::size_t>(1, n / 12);
        for (std::size_t i = every / 2; i < n; i += every) {
            mx.push_back(x[i]);
            my.push_back(y[i]);
        }
        Points(mx, my, style);
    }
}

void Figure::Band(const std::vector<double>& x, const std::vector<double>& low, const std::vector<double>& high,
                  int colour, double alpha) {
    Impl& f = *impl_;
    const std::size_t n = std::min({x.size(), low.size(), high.size()});
    if (n < 2) return;
    f.ClipToPanel();
    cairo_move_to(f.cr, f.X(x[0]), f.Y(high[0]));
    for (std::size_t i = 1; i < n; ++i) cairo_line_to(f.cr, f.X(x[i]), f.Y(high[i]));
    for (std::size_t i = n; i-- > 0;) cairo_line_to(f.cr, f.X(x[i]), f.Y(low[i]));
    cairo_close_path(f.cr);
    SetColour(f.cr, colour, alpha);
    cairo_fill(f.cr);
    f.Unclip();
}

void Figure::Box(double x0, double x1, double y0, double y1, int colour, double alpha) {
    Impl& f = *impl_;
    if (!(y1 > y0) || !(x1 > x0)) return;
    f.ClipToPanel();
    cairo_rectangle(f.cr, f.X(x0), f.Y(y1), f.X(x1) - f.X(x0), f.Y(y0) - f.Y(y1));
    SetColour(f.cr, colour, alpha);
    cairo_fill(f.cr);
    f.Unclip();
}

void Figure::Points(const std::vector<double>& x, const std::vector<double>& y, const Style& style) {
    Impl& f = *impl_;
    f.ClipToPanel();
    SetColour(f.cr, style.colour);
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i)
        Marker(f.cr, f.X(x[i]), f.Y(y[i]), std::max(0, style.marker), 3.8);
    f.Unclip();
}

void Figure::Interval(double x0, double x1, double y, int colour) {
    Impl& f = *impl_;
    f.ClipToPanel();
    SetColour(f.cr, colour);
    cairo_set_line_width(f.cr, 2.0);
    const double py = f.Y(y);
    cairo_move_to(f.cr, f.X(x0), py);
    cairo_line_to(f.cr, f.X(x1), py);
    for (double x : {x0, x1}) {
        cairo_move_to(f.cr, f.X(x), py - 5);
        cairo_line_to(f.cr, f.X(x), py + 5);
    }
    cairo_stroke(f.cr);
    f.Unclip();
}

void Figure::Text(double x, double y, const std::string& text, int colour, double just, double size) {
    Impl& f = *impl_;
    SetColour(f.cr, colour);
    Font(f.cr, size);
    DrawText(f.cr, f.X(x), f.Y(y), text, just, size);
}

void Figure::PageText(double x, double y, const std::string& text, int colour, double just, double size) {
    Impl& f = *impl_;
    SetColour(f.cr, colour);
    Font(f.cr, size);
    DrawText(f.cr, f.PageX(x), f.PageY(y), text, just, size);
}

int Figure::width() const { return impl_->width; }
int Figure::height() const { return impl_->height; }

void Figure::Legend(const std::vector<LegendEntry>& entries, double centre) {
    Impl& f = *impl_;
    cairo_t* cr = f.cr;
    if (entries.empty()) return;
    constexpr double kRow = 22.0, kSample = 38.0, kPad = 10.0;
    const double left = f.px1 + f.width * 0.015;
    // Rows shrink to fit a tall legend into the panel's height, the text to fit a wide one into
    // the page.
    const double room = centre >= 0.0 ? f.height * 0.9 : f.py0 - f.py1 + 80;
    const double row = std::min(kRow, room / static_cast<double>(entries.size()));
    double textSize = std::min(kLegendText, row * 0.68);
    Font(cr, textSize);
    double widest = 0.0;
    for (const LegendEntry& e : entries) widest = std::max(widest, TextWidth(cr, e.text));
    const double across = f.width - left - 4 - kPad * 3 - kSample;
    if (widest > across && across > 0) {
        textSize *= across / widest;
        widest = across;
    }
    const double w = kPad * 3 + kSample + widest, h = row * static_cast<double>(entries.size()) + kPad * 2;
    const double middle = centre >= 0.0 ? f.PageY(centre) : (f.py0 + f.py1) / 2;
    const double top = std::max(4.0, middle - h / 2);
    SetColour(cr, BACKGROUND);
    cairo_rectangle(cr, left, top, w, h);
    cairo_fill_preserve(cr);
    SetColour(cr, GRID);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& e = entries[i];
        const double y = top + kPad + row * (static_cast<double>(i) + 0.5);
        const double sx = left + kPad;
        if (e.box) {
            SetColour(cr, e.style.colour);
            cairo_rectangle(cr, sx + 8, y - 6, kSample - 16, 12);
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, sx, y);
            cairo_line_to(cr, sx + kSample, y);
            Style s = e.style;
            s.width = std::max(2.5, s.width);
            f.Stroke(s);
            if (e.style.marker >= 0) {
                SetColour(cr, e.style.colour);
                Marker(cr, sx + kSample / 2, y, e.style.marker, 3.8);
            }
        }
        SetColour(cr, INK);
        Font(cr, textSize);
        DrawText(cr, sx + kSample + kPad, y, e.text, 0.0, kLegendText);
    }
}

std::string Figure::Save(const std::filesystem::path& stem) const {
    const Impl& f = *impl_;
    auto paint = [&](cairo_surface_t* target) {
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, f.recording, 0, 0);
        cairo_paint(cr);
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        return status;
    };
    const std::string svg = stem.string() + ".svg";
    cairo_surface_t* vector = cairo_svg_surface_create(svg.c_str(), f.width, f.height);
    cairo_status_t status = paint(vector);
    cairo_surface_finish(vector);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(vector);
    cairo_surface_destroy(vector);
    if (status != CAIRO_STATUS_SUCCESS) return "cannot write " + svg + ": " + cairo_status_to_string(status);

    const std::string png = stem.string() + ".png";
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, f.width, f.height);
    status = paint(image);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(image, png.c_str());
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS) return "cannot write " + png + ": " + cairo_status_to_string(status);
    return "";
}

}  // namespace lab::plot
