// What an instrument of resolving power R shows: isotopologues closer than m/R make one peak.
// Taken from the most probable down, each isotopologue joins the peak whose m/z is nearest to
// its own, if less than m/R away (m its m/z), and otherwise starts a peak; a peak's m/z is the
// probability-weighted mean of its isotopologues', its probability their sum. This is what
// centroiding a spectrum does: two strong lines closer than m/R become one, while a line too
// weak to show between two resolved ones joins the nearer instead of bridging them.
#pragma once

#include "isotope_pattern/isotope_pattern.h"

#include <vector>

// The peaks of `isotopologues` (m/z and probability each) at `resolvingPower`, by m/z. Of two
// equally probable isotopologues the lighter goes first, and of two peaks equally near the
// lighter one is joined, so the result depends on the input's values alone.
std::vector<IsotopePeak> CentroidAtResolution(std::vector<IsotopePeak> isotopologues,
                                              double resolvingPower);
