// Several factors of a pattern at once: the distribution of the nominal mass of
// prod_j phi_j^m_j, each phi_j one draw of a PatternFactor as a polynomial in x (x counting
// mass numbers from its lightest isotope's), with the mass moments, by one linear recurrence
// of as many terms as the factors' degrees add up to. With F = prod phi_j^m_j,
//     F' / F = sum_j m_j phi_j' / phi_j,   so   Phi F' = Psi F,
// where Phi = prod_j phi_j and Psi = sum_j m_j phi_j' prod_(l != j) phi_l: for k >= 1,
//     k Phi_0 F_k = sum over i = 1..D of (Psi_(i-1) - (k - i) Phi_i) F_(k-i),
// J. C. P. Miller's recurrence for the power of a polynomial, extended to a product of
// powers. The mass moment is the derivative of F with respect to t when each isotope's term
// carries exp(t x its mass defect): the same recurrence in dual numbers (value, derivative
// at t = 0) gives both at once.
//
// Its cost is D operations an entry from nominal offset 0 to where the tail is negligible,
// against the square of the widths for convolving the factors. Every term is positive while
// each coefficient Psi_(i-1) - (k - i) Phi_i is: each factor's share in it is (m_j + 1) a - k
// for an isotope a above the lightest, so a factor of few atoms (S6 in insulin) turns one
// negative in the tail, where terms then partly cancel. The recurrence therefore carries a
// bound on each entry's error (the errors it reads times the coefficients' sizes, plus the
// rounding of its terms' sizes) and gives up when one passes 1e-8 of the entry and 1e-17 of
// the largest: the caller then leaves the factor of fewest atoms out and convolves it in.
#pragma once

#include "isotope_pattern/nominal_distribution.h"
#include "isotope_pattern/pattern_atoms.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

// The most the degrees of the factors may add up to (their polynomials live on the stack): the
// common elements of a molecule have a few each, tin the most, 12.
inline constexpr std::size_t MaximumJointDegree = 32;

// The recurrence walks from nominal offset 0 to the tail: it is used for a distribution whose
// mean lies no farther than 2^22 entries, or 64 standard deviations (and 64) from 0, where
// the walk costs a few widths of the result; so many entries cost less than squaring a wide
// distribution (10^8 oxygen atoms: 450,000 entries, against a width of 14,000 squared).
inline double RecurrenceMeanLimit(NominalSpread spread) {
    return std::max(0x1p22, 64.0 * (std::sqrt(spread.variance) + 1.0));
}

// How much of the heavy end the walk may leave off: entries that hold together less than
// `mass`, or less than `ofLargest` x the largest entry, of the probability. The walk knows
// what it has covered when the lightest isotopologue's probability, prod_j phi_j(0)^m_j, is a
// normal double far from underflow (2^-500 and above): it then scales the entries by it
// instead of by their sum, and stops once the rest, less its rounding, is within the
// allowance. A request for a few peaks needs half the entries of insulin's tail to 1e-15.
struct TailAllowance {
    double mass = 0.0;
    double ofLargest = 0.0;
};

// The distribution of the factors' draws together, trimmed at NegligibleRatio, less the tail
// `tail` allows; nothing when an entry's error bound passes the limits above, or the degrees
// add up to more than MaximumJointDegree. A draw of each factor has more than one nominal mass.
std::optional<NominalDistribution> JointPower(std::span<const PatternFactor> factors,
                                              TailAllowance tail = {});
