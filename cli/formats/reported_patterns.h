// The isotope patterns a run reports of each formula: with ions asked for, the pattern of each
// ion, which is what a mass spectrum shows; otherwise the molecule's. All with the options of
// the command line.
#pragma once

#include "formula/adducts.h"
#include "formula/composition.h"
#include "isotope_pattern/isotope_pattern.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class ReportedPatterns {
public:
    ReportedPatterns(const PatternOptions& options, std::span<const Adduct> ions);

    // Works out the patterns of the molecule with `composition`; false, with Message() set,
    // when one of them fails. Storage is used again from one formula to the next.
    bool Compute(std::span<const ElementShare> composition);

    // Why the last Compute failed, "Reason: ...!".
    const std::string& Message() const { return message_; }

    // After a Compute that succeeded: one pattern per ion, in the order of the ions, or the
    // molecule's alone when no ion is asked for.
    std::span<const IsotopePatternOutcome> Patterns() const { return patterns_; }

    // After a Compute that succeeded: what made the peaks differ from those asked for, as
    // sentences (PatternLimitNote, PatternMixtureNote); the same for every pattern of a formula.
    std::span<const std::string_view> Notes() const { return notes_; }

private:
    PatternOptions options_;
    std::span<const Adduct> ions_;
    std::vector<IsotopePatternOutcome> patterns_;
    std::vector<std::string_view> notes_;
    std::string message_;
};
