/*
 * Weighs the formula once with monoisotopic masses and derives every ion's m/z from that same
 * number, so rounding happens only when the texts are written. A failed evaluation returns early
 * with its message alone, before any ion name is looked up.
 */
#include "formula/exact_mass_table.h"

#include "formula/adducts.h"
#include "numbers/weight_text.h"

#include <optional>
#include <stdexcept>

ExactMassTable MakeExactMassTable(const FormulaText& formula,
                                  std::span<const std::string_view> ionNames, int decimals,
                                  char decimalSymbol) {
    const FormulaOutcome outcome = EvaluateFormula(formula, {.mass = MassKind::Monoisotopic});
    ExactMassTable table;
    if (outcome.failed) {
        table.Problem = outcome.message;
        return table;
    }
    table.MonoisotopicMass = FormatWeight(outcome.mass, decimals, decimalSymbol);
    table.Ions.reserve(ionNames.size());
    for (const std::string_view name : ionNames) {
        const std::optional<Adduct> adduct = FindAdduct(name);
        if (!adduct) {
            // The front ends name their ions in their code: a misspelt name is the program's
            // fault, not the user's.
            throw std::invalid_argument("unknown ion");
        }
        // Stores the adduct's own name, not the caller's: the row keeps only a view, and the
        // caller's text may not outlive the table.
        table.Ions.push_back({adduct->name, FormatWeight(AdductMassToCharge(*adduct, outcome.mass),
                                                         decimals, decimalSymbol)});
    }
    return table;
}
