// Which peaks of a computed pattern are shown: those down to a fraction of the tallest, or
// the fewest that cover a total probability.
#pragma once

#include "isotope_pattern/isotope_pattern.h"

#include <vector>

// Keeps, of `peaks` (by m/z, probabilities above 0), those that `options` asks for, still by
// m/z, within MinimumRelativeThreshold and MaximumCoverage; returns the limit that applied.
PatternLimit SelectPeaks(std::vector<IsotopePeak>& peaks, const PatternOptions& options);
