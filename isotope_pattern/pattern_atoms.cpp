/*
 * Turns a composition, with an optional adduct, into the factors a pattern is computed from, and
 * sums the mean and variance of such factors. CollectPatternAtoms first gathers the atoms by
 * element, then applies the adduct, and only then writes factors, so that they hold net counts. A
 * failure is told by `error` alone: charge and the factors of earlier elements may already be
 * filled in.
 */
#include "isotope_pattern/pattern_atoms.h"

#include "formula/elements.h"

#include <algorithm>
#include <cmath>

namespace {

// The whole atoms of one element in an ion, and the fraction each molecule may add.
struct ElementAtoms {
    int atomicNumber;
    double wholeCount;
    double fraction;
};

// Appends an entry without atoms when the element is not there yet. The reference holds only until
// the next call, since appending may move the entries.
ElementAtoms& Entry(std::vector<ElementAtoms>& elements, int atomicNumber) {
    const auto found =
        std::find_if(elements.begin(), elements.end(), [&](const ElementAtoms& element) {
            return element.atomicNumber == atomicNumber;
        });
    if (found != elements.end()) {
        return *found;
    }
    return elements.emplace_back(ElementAtoms{atomicNumber, 0.0, 0.0});
}

} // namespace

PatternAtoms CollectPatternAtoms(std::span<const ElementShare> composition, const Adduct* ion) {
    PatternAtoms atoms;
    const int molecules = ion != nullptr ? ion->moleculeCount : 1;
    std::vector<ElementAtoms> elements;
    elements.reserve(composition.size() + 2);
    atoms.factors.reserve(2 * (composition.size() + 2));
    for (const ElementShare& share : composition) {
        const double whole = std::floor(share.Count);
        // The fraction is not multiplied by the molecules, as each one draws its extra atom on its
        // own: 2.5 atoms in 2 molecules become 4 whole atoms and 2 draws of share 0.5.
        elements.push_back({share.AtomicNumber, whole * molecules, share.Count - whole});
    }
    if (ion != nullptr) {
        atoms.charge = ion->charge;
        for (const AtomCount& added : ion->added) {
            Entry(elements, added.atomicNumber).wholeCount += added.count;
        }
        // Taken away after the additions, so that atoms the adduct brings can cover its losses; a
        // fraction cannot, as some molecules lack that atom.
        for (const AtomCount& removed : ion->removed) {
            ElementAtoms& element = Entry(elements, removed.atomicNumber);
            element.wholeCount -= removed.count;
            if (element.wholeCount < 0.0) {
                atoms.error = ReasonMessage(std::string(ion->name) + " takes away " +
                                            std::string(ElementSymbol(removed.atomicNumber)) +
                                            " that not every molecule has");
                return atoms;
            }
        }
    }
    for (const ElementAtoms& element : elements) {
        if (!HasNaturalComposition(element.atomicNumber)) {
            atoms.error = ReasonMessage("No isotope pattern for " +
                                        std::string(ElementSymbol(element.atomicNumber)) +
                                        ": it has no natural isotopic composition");
            return atoms;
        }
        // An element whose whole atoms were all taken away gives no factor here.
        if (element.wholeCount != 0.0) {
            atoms.factors.push_back({element.atomicNumber, 1.0, element.wholeCount});
        }
        if (element.fraction != 0.0) {
            atoms.factors.push_back({element.atomicNumber, element.fraction, double(molecules)});
            atoms.mixture = true;
        }
    }
    return atoms;
}

std::string ReasonMessage(std::string_view text) {
    std::string message = "Reason: ";
    message.append(text);
    message.push_back('!');
    return message;
}

NominalSpread FactorsSpread(std::span<const PatternFactor> factors) {
    NominalSpread spread;
    for (const PatternFactor& factor : factors) {
        double mean = 0.0;
        double meanSquare = 0.0;
        for (const Isotope& isotope : factor.Isotopes()) {
            const double offset = isotope.massNumber - factor.BaseMassNumber();
            mean += isotope.abundance * offset;
            meanSquare += isotope.abundance * offset * offset;
        }
        // A missing atom adds 0 to both sums, so the share scales each of them before the mean is
        // squared. One isotope of mass number 19 at share 0.5 gives mean 9.5 and variance 180.5 -
        // 90.25 = 90.25 a draw.
        const double drawMean = factor.share * mean;
        spread.mean += factor.count * drawMean;
        spread.variance += factor.count * (factor.share * meanSquare - drawMean * drawMean);
    }
    return spread;
}
