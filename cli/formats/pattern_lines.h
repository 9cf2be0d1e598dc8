// The isotope patterns under a result in the plain format.
#pragma once

#include "cli/formats/reported_patterns.h"
#include "cli/formats/result_text.h"
#include "cli/io/line_output.h"

#include <span>

// Writes one line per peak into `out`, each after a line end: two blanks, the ion's name
// left-aligned when ions are asked for, then the m/z written like the mass (`resultText`) and
// the intensity in percent of the tallest peak with `decimals` and `decimalSymbol`, both
// right-aligned ("  [M+H]+  115.02   32.43 %"); then a line for each note ("  note: ...").
void WritePatternLines(LineOutput& out, const ReportedPatterns& patterns,
                       std::span<const Adduct> ions, const ResultText& resultText, int decimals,
                       char decimalSymbol);
