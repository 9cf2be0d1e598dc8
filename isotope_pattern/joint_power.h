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
// against the square of the widths for convolving the factors. It is exact to some k D
// roundings an entry while every coefficient Psi_(i-1) - (k - i) Phi_i is positive: each
// factor's share in it is (m_j + 1) a - k for an isotope a above the lightest, so a factor of
// few atoms (S6 in insulin) turns it negative at the tail. The caller leaves such factors out
// and convolves them in; should a coefficient still turn negative, this gives nothing.
#pragma once

#include "isotope_pattern/nominal_distribution.h"
#include "isotope_pattern/pattern_atoms.h"

#include <optional>
#include <span>

// Factors of fewer draws are narrow: convolving them in costs less than setting up the
// recurrence, which at its tail would turn unstable anyway.
inline constexpr double MinimumJointCount = 64.0;

// The distribution of the factors' draws together, trimmed at NegligibleRatio; nothing when
// a coefficient of the recurrence turns negative before the tail does. A draw of each factor
// has more than one nominal mass.
std::optional<NominalDistribution> JointPower(std::span<const PatternFactor> factors);
