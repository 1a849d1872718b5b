// SPDX-License-Identifier: MIT
#include "report_table.h"

// Holds the expected figures for a set of entries and builds from them the full text of a report.
// Each case pairs an entry, as typed, with seven figures already formatted to six significant
// digits; reportText sets these between lines that are the same for every entry. The figures stay
// text throughout, so nothing is computed or rounded here.
const std::vector<ReportCase>& reportTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. The first figure shows where double runs out: 1.4e304 gives 1.78865e+308, just under
    // the largest double of about 1.797e+308, while 1.41e304 would give about 1.801e+308 and so
    // reads inf. The sixth figure is 4.78315 in every row, as it does not depend on the entry.
    static const std::vector<ReportCase> table = {
        {"1", {"12776", "0.000404836", "0.000405137", "365", "6.09326", "4.78315", "0.00750072"}},
        {"0.5",
         {"6388.02", "0.000202418", "0.000202569", "182.5", "3.04663", "4.78315", "0.00375036"}},
        {"2", {"25552.1", "0.000809673", "0.000810274", "730", "12.1865", "4.78315", "0.0150014"}},
        {"100",
         {"1.2776e+06", "0.0404836", "0.0405137", "36500", "609.326", "4.78315", "0.750072"}},
        {"1000", {"1.2776e+07", "0.404836", "0.405137", "365000", "6093.26", "4.78315", "7.50072"}},
        {"1e6",
         {"1.2776e+10", "404.836", "405.137", "3.65e+08", "6.09326e+06", "4.78315", "7500.72"}},
        {"1e-3",
         {"12.776", "4.04836e-07", "4.05137e-07", "0.365", "0.00609326", "4.78315", "7.50072e-06"}},
        {"2e301",
         {"2.55521e+305", "8.09673e+297", "8.10274e+297", "7.3e+303", "1.21865e+302", "4.78315",
          "1.50014e+299"}},
        {"1000.5",
         {"1.27824e+07", "0.405039", "0.40534", "365182", "6096.31", "4.78315", "7.50447"}},
        {"1.4e304",
         {"1.78865e+308", "5.66771e+300", "5.67192e+300", "5.11e+306", "8.53057e+304", "4.78315",
          "1.0501e+302"}},
        {"1.41e304",
         {"inf", "5.70819e+300", "5.71243e+300", "5.1465e+306", "8.5915e+304", "4.78315",
          "1.0576e+302"}},
        {"1e306",
         {"inf", "4.04836e+302", "4.05137e+302", "inf", "6.09326e+306", "4.78315", "7.50072e+303"}},
        {"1e310", {"inf", "4.04836e+306", "4.05137e+306", "inf", "inf", "4.78315", "7.50072e+307"}},
        {"1e4000", {"inf", "inf", "inf", "inf", "inf", "4.78315", "inf"}},
        // Entries whose written figures sit next to a rounding boundary of six digits.
        {"0.000164116536372604146298",
         {"2.09676", "6.64403e-08", "6.64897e-08", "0.0599025", "0.00100001", "4.78315",
          "1.23099e-06"}},
        {"0.00266575583359735214033",
         {"34.0578", "1.07919e-06", "1.08e-06", "0.973001", "0.0162431", "4.78315", "1.99951e-05"}},
    };
    return table;
}

// Everything the report writes, from its two opening line ends to its last empty line.
std::string reportText(const ReportCase& c) {
    // The indexes are not checked, so a case must carry all seven figures, in the order the report
    // prints them.
    const auto& v = c.values;
    // Spelling and spacing belong to the expected text, down to the two spaces after some of the
    // equals signs.
    return "\n\n"
           "The difference in number of seconds =  " +
           v[0] + "\n\n" + "The difference in number of years =  " + v[1] + "\n\n" +
           "The difference in number of light years = " + v[2] + "\n\n" +
           "Diffference between flash clock and the C Clock per year = 365.58 seconds\n\n"
           "Difference between clock formula and sidereal time per year = 6.09326166 minutes\n\n"
           "Diffference between flash clock and the C Clock = " +
           v[3] + " seconds\n\n" + "Difference between clock formula and sidereal time = " + v[4] +
           " minutes\n\n" +
           "Distance between New York and San Francisco =  4125.91 kilometres\n\n"
           "Difference in time based on above distance = " +
           v[5] + " %\n\n" + "Difference in time using 10000 digits of PI = " + v[6] +
           " seconds\n\n";
}

// The entry alone tells the cases apart, as no two rows share one.
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.entry;
}
