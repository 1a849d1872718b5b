// SPDX-License-Identifier: MIT
// The SVG is written out directly, so the benchmark needs nothing but the standard library.
#include "speed_plot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Draws the series as an SVG chart with logarithmic axes. The ranges of both axes are found first,
// since the grid and the lines must share them to agree; place then maps each value to a
// coordinate. The text is built in memory and written to the file in one go. With these margins
// the plot area spans x from 70 to 410 and y from 40 to 310.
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

// Takes the logarithm of either the digit counts or the times, so the values must be above zero.
// Times from 0.05 to 3 have logarithms of about -1.3 and 0.48, which gives the decades -2 to 1.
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
    // At least one decade is kept, because place divides by high - low: a single size of 1000
    // would otherwise give 3 to 3, and gives 3 to 4 instead.
    return {low, std::max(low + 1, static_cast<int>(std::ceil(most)))};
}

// Interpolates on the logarithm: 100 within decades 1 to 7, drawn from 70 to 410, lands at 70 +
// 1/6 * 340, about 126.7. from may be larger than to, which the vertical axis uses because y grows
// downwards in SVG.
double place(double value, Decades d, double from, double to) {
    return from + (std::log10(value) - d.low) / (d.high - d.low) * (to - from);
}

// A power of ten as a label: 10 with the exponent raised.
std::string power(int e) {
    return "10<tspan dy='-6' font-size='9'>" + std::to_string(e) + "</tspan>";
}

void axes(std::ostream& svg, Decades x, Decades y) {
    for (int e = x.low; e <= x.high; ++e) {
        const double at = place(std::pow(10.0, e), x, left, width - right);
        svg << "<line x1='" << at << "' y1='" << top << "' x2='" << at << "' y2='"
            << height - bottom << "' stroke='#ddd'/>\n<text x='" << at << "' y='"
            << height - bottom + 18 << "' text-anchor='middle'>" << power(e) << "</text>\n";
    }
    for (int e = y.low; e <= y.high; ++e) {
        const double at = place(std::pow(10.0, e), y, height - bottom, top);
        svg << "<line x1='" << left << "' y1='" << at << "' x2='" << width - right << "' y2='" << at
            << "' stroke='#ddd'/>\n<text x='" << left - 8 << "' y='" << at + 4
            << "' text-anchor='end'>" << power(e) << "</text>\n";
    }
    // The label is rotated about its own anchor point, so it stays centred on the height of the
    // plot area.
    const double middle = (top + height - bottom) / 2;
    svg << "<text x='" << (left + width - right) / 2 << "' y='" << height - 8
        << "' text-anchor='middle'>digits</text>\n<text x='16' y='" << middle
        << "' text-anchor='middle' transform='rotate(-90 16 " << middle << ")'>ns/digit</text>\n";
}

void line(std::ostream& svg, const Series& s, std::size_t index, Decades x, Decades y) {
    svg << "<polyline fill='none' stroke-width='2' stroke='" << s.colour << "' points='";
    for (const auto& [n, time] : s.points) {
        svg << place(static_cast<double>(n), x, left, width - right) << ','
            << place(time, y, height - bottom, top) << ' ';
    }
    // Legend rows are 22 apart and follow the order of the series: index 0 sits at y = 60, index 4
    // at 148.
    const double at = top + 20 + 22 * static_cast<double>(index);
    svg << "'/>\n<line x1='" << width - right + 12 << "' y1='" << at << "' x2='"
        << width - right + 36 << "' y2='" << at << "' stroke-width='2' stroke='" << s.colour
        << "'/>\n<text x='" << width - right + 42 << "' y='" << at + 4 << "'>" << s.name
        << "</text>\n";
}

} // namespace

bool writeSpeedPlot(const std::string& path, const std::string& title,
                    const std::vector<Series>& series) {
    const Decades x = decades(series, true);
    const Decades y = decades(series, false);
    std::ostringstream svg;
    // Fixed notation with one decimal applies to every double written from here on, in axes and
    // line too.
    svg.setf(std::ios::fixed);
    svg.precision(1);
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
        << "' font-family='sans-serif' font-size='12'>\n"
        << "<rect width='100%' height='100%' fill='white'/>\n<text x='" << width / 2
        << "' y='22' text-anchor='middle' font-size='14'>" << title << "</text>\n";
    axes(svg, x, y);
    for (std::size_t i = 0; i < series.size(); ++i) {
        line(svg, series[i], i, x, y);
    }
    svg << "</svg>\n";
    std::ofstream file(path, std::ios::binary);
    file << svg.str();
    // Closing flushes what is still buffered, so a late write error shows in the check below; a
    // file that failed to open also ends up there as false.
    file.close();
    return !file.fail();
}
