// SPDX-License-Identifier: MIT
// The SVG is written out directly, so the benchmark needs nothing but the C library.
#include "speed_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double width = 560;
constexpr double height = 360;
constexpr double left = 70;
constexpr double right = 150; // room for the legend
constexpr double top = 40;
constexpr double bottom = 50;

// Whole decades covering every point.
struct Decades {
    int low;
    int high;
};

Decades decades(const std::vector<Series>& series, bool ofDigits) {
    double least = HUGE_VAL;
    double most = -HUGE_VAL;
    for (const Series& s : series) {
        for (const auto& [n, time] : s.points) {
            const double v = std::log10(ofDigits ? static_cast<double>(n) : time);
            least = std::min(least, v);
            most = std::max(most, v);
        }
    }
    if (least > most) {
        return {0, 1}; // no points: empty axes
    }
    const auto low = static_cast<int>(std::floor(least));
    return {low, std::max(low + 1, static_cast<int>(std::ceil(most)))};
}

double place(double value, Decades d, double from, double to) {
    return from + (std::log10(value) - d.low) / (d.high - d.low) * (to - from);
}

void axes(std::FILE* f, Decades x, Decades y) {
    for (int e = x.low; e <= x.high; ++e) {
        const double at = place(std::pow(10.0, e), x, left, width - right);
        std::fprintf(f,
                     "<line x1='%.1f' y1='%.1f' x2='%.1f' y2='%.1f' stroke='#ddd'/>\n"
                     "<text x='%.1f' y='%.1f' text-anchor='middle'>10<tspan dy='-6' "
                     "font-size='9'>%d</tspan></text>\n",
                     at, top, at, height - bottom, at, height - bottom + 18, e);
    }
    for (int e = y.low; e <= y.high; ++e) {
        const double at = place(std::pow(10.0, e), y, height - bottom, top);
        std::fprintf(f,
                     "<line x1='%.1f' y1='%.1f' x2='%.1f' y2='%.1f' stroke='#ddd'/>\n"
                     "<text x='%.1f' y='%.1f' text-anchor='end'>10<tspan dy='-6' "
                     "font-size='9'>%d</tspan></text>\n",
                     left, at, width - right, at, left - 8, at + 4, e);
    }
    std::fprintf(f,
                 "<text x='%.1f' y='%.1f' text-anchor='middle'>digits</text>\n"
                 "<text x='16' y='%.1f' text-anchor='middle' transform='rotate(-90 16 %.1f)'>"
                 "ns/digit</text>\n",
                 (left + width - right) / 2, height - 8, (top + height - bottom) / 2,
                 (top + height - bottom) / 2);
}

void line(std::FILE* f, const Series& s, std::size_t index, Decades x, Decades y) {
    std::fprintf(f, "<polyline fill='none' stroke-width='2' stroke='%s' points='",
                 s.colour.c_str());
    for (const auto& [n, time] : s.points) {
        std::fprintf(f, "%.1f,%.1f ", place(static_cast<double>(n), x, left, width - right),
                     place(time, y, height - bottom, top));
    }
    const double at = top + 20 + 22 * static_cast<double>(index);
    std::fprintf(f,
                 "'/>\n<line x1='%.1f' y1='%.1f' x2='%.1f' y2='%.1f' stroke-width='2' "
                 "stroke='%s'/>\n<text x='%.1f' y='%.1f'>%s</text>\n",
                 width - right + 12, at, width - right + 36, at, s.colour.c_str(),
                 width - right + 42, at + 4, s.name.c_str());
}

} // namespace

bool writeSpeedPlot(const std::string& path, const std::string& title,
                    const std::vector<Series>& series) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        return false;
    }
    const Decades x = decades(series, true);
    const Decades y = decades(series, false);
    std::fprintf(f,
                 "<svg xmlns='http://www.w3.org/2000/svg' width='%.0f' height='%.0f' "
                 "font-family='sans-serif' font-size='12'>\n"
                 "<rect width='100%%' height='100%%' fill='white'/>\n"
                 "<text x='%.1f' y='22' text-anchor='middle' font-size='14'>%s</text>\n",
                 width, height, width / 2, title.c_str());
    axes(f, x, y);
    for (std::size_t i = 0; i < series.size(); ++i) {
        line(f, series[i], i, x, y);
    }
    std::fprintf(f, "</svg>\n");
    const bool written = std::ferror(f) == 0;
    return std::fclose(f) == 0 && written;
}
