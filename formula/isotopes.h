// The isotopes of each element's natural composition, their masses and abundances, and the
// monoisotopic mass of each element (the mass of its most abundant isotope). The tables are
// generated at build time from data/isotopes.tsv, whose README names the source and edition.
//
// Elements without a natural isotopic composition (Tc, Pm, Po to Ac, Np to Lr) have no
// isotopes here and no monoisotopic mass: a mass spectrum of them has no fixed peak to name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// One isotope of an element's natural composition.
struct Isotope {
    int massNumber;
    double mass;      // relative atomic mass of the neutral atom, in u
    double abundance; // amount fraction in the element's natural composition
};

// Every isotope of every natural composition, by atomic number, then by mass number.
extern const Isotope NaturalIsotopeRows[];
// Where the rows of atomic number z start in NaturalIsotopeRows; they end where those of
// z + 1 start (index 104 is the end of the table).
extern const std::array<std::uint16_t, 105> NaturalIsotopeStarts;
// The monoisotopic mass by atomic number; NaN for 0 and for the elements without a natural
// composition. The evaluator sums these as it sums AtomicWeights.
extern const std::array<double, 104> MonoisotopicMasses;
// The mass number of that isotope; 0 where there is none.
extern const std::array<int, 104> MonoisotopicMassNumbers;

// The isotopes of element `atomicNumber` (0 to 103) by mass number; empty where there is no
// natural composition.
inline std::span<const Isotope> NaturalIsotopes(int atomicNumber) {
    const auto z = static_cast<std::size_t>(atomicNumber);
    return {NaturalIsotopeRows + NaturalIsotopeStarts[z],
            static_cast<std::size_t>(NaturalIsotopeStarts[z + 1] - NaturalIsotopeStarts[z])};
}

// Whether element `atomicNumber` (0 to 103) has a natural isotopic composition.
inline bool HasNaturalComposition(int atomicNumber) {
    const auto z = static_cast<std::size_t>(atomicNumber);
    return NaturalIsotopeStarts[z + 1] != NaturalIsotopeStarts[z];
}

// The mass of the most abundant isotope of element `atomicNumber` (0 to 103), NaN where there
// is none. Hydrogen's is that of the 1H atom, which the ions' masses build on.
inline double MonoisotopicMass(int atomicNumber) {
    return MonoisotopicMasses[static_cast<std::size_t>(atomicNumber)];
}

// The mass number of that isotope (the element's share of a nominal mass), 0 where there is
// none.
inline int MonoisotopicMassNumber(int atomicNumber) {
    return MonoisotopicMassNumbers[static_cast<std::size_t>(atomicNumber)];
}

// The electron's mass in u (CODATA 2018), which an ion lacks or carries beyond its atoms.
inline constexpr double ElectronMass = 0.000548579909065;
