/*
 * Lays out the peaks of every pattern as one table in two passes: the first turns each m/z and
 * intensity into text and keeps the widest of each column, the second pads the cells to those
 * widths. The widths are shared by all patterns, so the columns line up from one ion to the next.
 * Each line begins with its line end, so the last one stays open for the caller to end.
 */
#include "cli/formats/pattern_lines.h"

#include "numbers/weight_text.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The texts of one line.
struct PeakCells {
    std::string_view ion;
    std::string massToCharge;
    std::string percent;
};

// `width` must be at least the cell's size: the difference is unsigned and would wrap round to a
// huge count.
void AppendRightAligned(std::string& line, std::string_view cell, std::size_t width) {
    line.append(width - cell.size(), ' ');
    line += cell;
}

} // namespace

void WritePatternLines(LineOutput& out, const ReportedPatterns& patterns,
                       std::span<const Adduct> ions, const ResultText& resultText, int decimals,
                       char decimalSymbol) {
    // The texts of every line first, for the widths of the columns.
    std::vector<PeakCells> rows;
    std::size_t ionWidth = 0;
    std::size_t massWidth = 0;
    std::size_t percentWidth = 0;
    // One buffer serves both number texts, since MaxLength is the larger of their two limits.
    char text[ResultText::MaxLength];
    for (std::size_t index = 0; index < patterns.Patterns().size(); ++index) {
        const std::span<const IsotopePeak> peaks = patterns.Patterns()[index].peaks;
        const double tallest = TallestPeakProbability(peaks);
        // Patterns and ions run in parallel; without ions the name is empty, which keeps ionWidth
        // at 0 and drops the column below.
        const std::string_view ion = ions.empty() ? std::string_view() : ions[index].name;
        for (const IsotopePeak& peak : peaks) {
            PeakCells& cells = rows.emplace_back();
            cells.ion = ion;
            cells.massToCharge.assign(text, resultText.Write(text, peak.massToCharge));
            // Relative to this pattern's own tallest peak: probability 0.2 beside a tallest of 0.5
            // gives 40.
            cells.percent.assign(text, FormatWeightTo(text, peak.probability / tallest * 100.0,
                                                      decimals, decimalSymbol));
            ionWidth = std::max(ionWidth, ion.size());
            massWidth = std::max(massWidth, cells.massToCharge.size());
            percentWidth = std::max(percentWidth, cells.percent.size());
        }
    }
    std::string lines;
    for (const PeakCells& cells : rows) {
        lines += "\n  ";
        if (ionWidth > 0) {
            lines += cells.ion;
            lines.append(ionWidth - cells.ion.size() + 2, ' ');
        }
        AppendRightAligned(lines, cells.massToCharge, massWidth);
        lines += "  ";
        AppendRightAligned(lines, cells.percent, percentWidth);
        lines += " %";
    }
    for (const std::string_view note : patterns.Notes()) {
        lines += "\n  note: ";
        lines += note;
    }
    out.Append(lines);
}
