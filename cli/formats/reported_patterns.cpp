/*
 * Fills one pattern slot per ion, or a single one for the molecule, and stops at the first
 * failure.
 */
#include "cli/formats/reported_patterns.h"

#include <algorithm>

// At least one slot, so front() in Compute is valid. The ions are only viewed and must outlive
// this object.
ReportedPatterns::ReportedPatterns(const PatternOptions& options, std::span<const Adduct> ions)
    : options_(options), ions_(ions), patterns_(std::max<std::size_t>(ions.size(), 1)) {}

bool ReportedPatterns::Compute(std::span<const ElementShare> composition) {
    notes_.clear();
    for (std::size_t index = 0; index < patterns_.size(); ++index) {
        const Adduct* const ion = ions_.empty() ? nullptr : &ions_[index];
        patterns_[index] = ComputeIsotopePattern(composition, ion, options_);
        if (patterns_[index].failed) {
            // Later slots still hold the previous formula's patterns.
            message_ = patterns_[index].message;
            return false;
        }
    }
    // Both depend on the options and the formula alone, not on the ion.
    const IsotopePatternOutcome& first = patterns_.front();
    if (first.limit != PatternLimit::None) {
        notes_.push_back(PatternLimitNote(first.limit));
    }
    if (first.mixture) {
        notes_.push_back(PatternMixtureNote);
    }
    return true;
}
