#include "isotope_pattern/joint_power.h"

#include "isotope_pattern/factor_distribution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A value and its derivative: the probability and the mass moment.
struct Dual {
    double value;
    double moment;

    Dual& operator+=(const Dual& other) {
        value += other.value;
        moment += other.moment;
        return *this;
    }
};

Dual operator*(const Dual& a, const Dual& b) {
    return {a.value * b.value, a.moment * b.value + a.value * b.moment};
}

// A polynomial of degree MaximumJointDegree at most, with dual coefficients; the terms past
// `size` are not set (zeroing them all took a tenth of the pattern's time).
struct DualPolynomial {
    std::size_t size = 0;
    std::array<Dual, MaximumJointDegree + 1> terms;

    DualPolynomial() = default;
    explicit DualPolynomial(std::size_t termCount) : size(termCount) {}
};

void SetDrawPolynomial(const PatternFactor& factor, DualPolynomial& polynomial) {
    polynomial.size = DrawDegree(factor) + 1;
    std::fill_n(polynomial.terms.begin(), polynomial.size, Dual{0.0, 0.0});
    ForEachDrawTerm(factor, [&](std::size_t offset, double probability, double moment) {
        polynomial.terms[offset].value += probability;
        polynomial.terms[offset].moment += moment;
    });
}

// Phi = prod_j phi_j and Psi = sum_j m_j phi_j' prod_(l != j) phi_l grow factor by factor:
// with the first j factors' Phi and Psi (as many terms each, Psi's highest 0), the first
// j + 1 factors' are Phi phi_j and Psi phi_j + m_j phi_j' Phi. Worked in place from the
// highest term down, each new term reading only old ones at or below it (the new ones 0).
void MultiplyIn(DualPolynomial& phi, DualPolynomial& psi, const DualPolynomial& draw,
                double count) {
    const std::size_t oldSize = phi.size;
    phi.size = psi.size = oldSize + draw.size - 1;
    std::fill(phi.terms.begin() + oldSize, phi.terms.begin() + phi.size, Dual{0.0, 0.0});
    std::fill(psi.terms.begin() + oldSize, psi.terms.begin() + psi.size, Dual{0.0, 0.0});
    // m_j phi_j', its term t - 1 at index t.
    std::array<Dual, MaximumJointDegree + 1> derivative;
    for (std::size_t t = 1; t < draw.size; ++t) {
        const double scale = count * static_cast<double>(t);
        derivative[t] = {scale * draw.terms[t].value, scale * draw.terms[t].moment};
    }
    if (draw.size == 2) {
        // The usual draw, of two nominal masses (C, H, N): the same sums, without the loops.
        for (std::size_t n = phi.size - 1; n > 0; --n) {
            Dual phiTerm = phi.terms[n] * draw.terms[0];
            Dual psiTerm = psi.terms[n] * draw.terms[0];
            phiTerm += phi.terms[n - 1] * draw.terms[1];
            psiTerm += psi.terms[n - 1] * draw.terms[1];
            psiTerm += phi.terms[n] * derivative[1];
            phi.terms[n] = phiTerm;
            psi.terms[n] = psiTerm;
        }
        Dual psiTerm = psi.terms[0] * draw.terms[0];
        psiTerm += phi.terms[0] * derivative[1];
        phi.terms[0] = phi.terms[0] * draw.terms[0];
        psi.terms[0] = psiTerm;
        return;
    }
    for (std::size_t n = phi.size; n-- > 0;) {
        const std::size_t highest = std::min(n, draw.size - 1);
        Dual phiTerm = phi.terms[n] * draw.terms[0];
        Dual psiTerm = psi.terms[n] * draw.terms[0];
        for (std::size_t t = 1; t <= highest; ++t) {
            phiTerm += phi.terms[n - t] * draw.terms[t];
            psiTerm += psi.terms[n - t] * draw.terms[t];
        }
        for (std::size_t t = 1; t <= std::min(n + 1, draw.size - 1); ++t) {
            psiTerm += phi.terms[n + 1 - t] * derivative[t];
        }
        phi.terms[n] = phiTerm;
        psi.terms[n] = psiTerm;
    }
}

// The recurrence stops, giving nothing, when the bound on an entry's error passes both of
// these: a share of the entry, or of the largest so far.
constexpr double MaximumRelativeError = 1e-8;
constexpr double MaximumAbsoluteError = 1e-17;

// The coefficient of F_(k-i) in the recurrence is base_i - k Phi_i, in value and moment.
struct Coefficients {
    const std::array<double, MaximumJointDegree + 1>& phiValue;
    const std::array<double, MaximumJointDegree + 1>& phiMoment;
    const std::array<double, MaximumJointDegree + 1>& baseValue;
    const std::array<double, MaximumJointDegree + 1>& baseMoment;
    std::size_t degree;
};

// The sums of step k: of the terms' values and moments, and where their errors are carried,
// of the terms' sizes and of the errors they read times the coefficients' sizes.
struct Sums {
    double value = 0.0;
    double moment = 0.0;
    double size = 0.0;
    double error = 0.0;
};

template <bool Carried>
Sums AddTerms(const Coefficients& c, std::size_t k, const std::vector<double>& value,
              const std::vector<double>& moment, const std::vector<double>& error) {
    const auto kk = static_cast<double>(k);
    Sums sums;
    for (std::size_t i = 1; i <= std::min(k, c.degree); ++i) {
        const double coefficientValue = c.baseValue[i] - kk * c.phiValue[i];
        const double coefficientMoment = c.baseMoment[i] - kk * c.phiMoment[i];
        const double term = coefficientValue * value[k - i];
        sums.value += term;
        sums.moment += coefficientMoment * value[k - i] + coefficientValue * moment[k - i];
        if constexpr (Carried) {
            sums.size += std::abs(term);
            sums.error += std::abs(coefficientValue) * error[k - i];
        }
    }
    return sums;
}

// The largest k (as a double, up to 2^53) for which every coefficient base_i - k Phi_i, as
// the recurrence rounds it, is at least 0.
double LastPositiveStep(const std::array<double, MaximumJointDegree + 1>& base,
                        const std::array<double, MaximumJointDegree + 1>& phi, std::size_t degree) {
    double last = 0x1p53;
    for (std::size_t i = 1; i <= degree; ++i) {
        if (phi[i] > 0.0) {
            double k = std::min(std::floor(base[i] / phi[i]), last);
            while (k > 0.0 && base[i] - k * phi[i] < 0.0) {
                k -= 1.0;
            }
            while (k < last && base[i] - (k + 1.0) * phi[i] >= 0.0) {
                k += 1.0;
            }
            last = k;
        }
    }
    return last;
}

// Powers of two that keep the recurrence's values in range: whenever one passes Ceiling, the
// latest D values (which the next steps read) are multiplied by Rescale, exactly; each older
// one is multiplied as many times at the end, or set to 0 when twice.
constexpr double Ceiling = 0x1p600;
constexpr double Rescale = 0x1p-600;

// The smallest probability of the lightest isotopologue by which the entries are scaled: the
// entries, up to its inverse, then stay below Ceiling.
constexpr double SmallestLightestProbability = 0x1p-500;

// A bound on the relative rounding of the lightest isotopologue's probability, in units of
// 2^-53: at most 53 squarings and as many products for each of MaximumJointDegree factors.
// The sum of the entries covered adds one unit a step.
constexpr double LightestRounding = 4096.0;

// x^n for a whole n, by squaring: the same products in the same order on every build; 0 for
// an n too large to be whole in a double.
double WholePower(double x, double n) {
    if (!(n <= 0x1p53)) {
        return 0.0;
    }
    double result = 1.0;
    for (auto remaining = static_cast<std::uint64_t>(n); remaining != 0; remaining >>= 1) {
        if ((remaining & 1) != 0) {
            result *= x;
        }
        x *= x;
    }
    return result;
}

} // namespace

std::optional<NominalDistribution> JointPower(std::span<const PatternFactor> factors,
                                              TailAllowance tail) {
    std::size_t totalDegree = 0;
    for (const PatternFactor& factor : factors) {
        totalDegree += DrawDegree(factor);
    }
    if (totalDegree > MaximumJointDegree) {
        return std::nullopt;
    }
    double lastOffset = 0.0;
    // F_0 scaled to 1; its moment is that of every atom's lightest isotope.
    double firstMoment = 0.0;
    double lightest = 1.0;
    DualPolynomial phi(1);
    phi.terms[0] = {1.0, 0.0};
    DualPolynomial psi(1);
    psi.terms[0] = {0.0, 0.0};
    DualPolynomial draw;
    for (const PatternFactor& factor : factors) {
        SetDrawPolynomial(factor, draw);
        lastOffset += factor.count * static_cast<double>(draw.size - 1);
        firstMoment += factor.count * (draw.terms[0].moment / draw.terms[0].value);
        lightest *= WholePower(draw.terms[0].value, factor.count);
        MultiplyIn(phi, psi, draw, factor.count);
    }
    // Whether the entries are scaled by the lightest isotopologue's probability, F_0, which
    // tells what they have covered (TailAllowance).
    const bool scaledByLightest = lightest >= SmallestLightestProbability;
    // The coefficient of F_(k-i) is base_i - k Phi_i, base_i = Psi_(i-1) + i Phi_i; each
    // part of the duals in an array of its own.
    const std::size_t degree = phi.size - 1;
    // Set from 0 (base_i from 1) to the degree, the rest unread.
    std::array<double, MaximumJointDegree + 1> phiValue;
    std::array<double, MaximumJointDegree + 1> phiMoment;
    std::array<double, MaximumJointDegree + 1> baseValue;
    std::array<double, MaximumJointDegree + 1> baseMoment;
    for (std::size_t i = 0; i <= degree; ++i) {
        phiValue[i] = phi.terms[i].value;
        phiMoment[i] = phi.terms[i].moment;
        if (i > 0) {
            const auto offset = static_cast<double>(i);
            baseValue[i] = psi.terms[i - 1].value + offset * phi.terms[i].value;
            baseMoment[i] = psi.terms[i - 1].moment + offset * phi.terms[i].moment;
        }
    }

    const Coefficients coefficients{phiValue, phiMoment, baseValue, baseMoment, degree};
    // While every coefficient is positive (up to `positiveUntil`), the relative error of F_k is
    // at most k x stepRounding (each term adds its own rounding to what it reads); from the
    // first negative one on, a bound is carried for each entry.
    const double stepRounding = static_cast<double>(2 * degree + 4) * 0x1p-53;
    const double positiveUntil = LastPositiveStep(baseValue, phiValue, degree);

    NominalDistribution distribution;
    std::vector<double>& value = distribution.probability;
    std::vector<double>& moment = distribution.massMoment;
    std::vector<double> error; // a bound on each value's error, once carried
    value.reserve(64);
    moment.reserve(64);
    value.push_back(1.0);
    moment.push_back(firstMoment);
    std::vector<std::size_t> rescaledFrom;
    double largest = 1.0;
    std::size_t largestAt = 0;
    std::size_t negligibleRun = 0;
    // The entries so far added up, and a bound on their errors, in units of F_0.
    double covered = 1.0;
    double coveredError = 0.0;
    for (std::size_t k = 1; static_cast<double>(k) <= lastOffset; ++k) {
        const auto kk = static_cast<double>(k);
        const bool carried = kk > positiveUntil;
        if (carried && error.empty()) {
            for (std::size_t j = 0; j < k; ++j) {
                error.push_back(static_cast<double>(j) * stepRounding * value[j]);
            }
        }
        const Sums sums = carried ? AddTerms<true>(coefficients, k, value, moment, error)
                                  : AddTerms<false>(coefficients, k, value, moment, error);
        // The quotient of duals: (a, a') / (b, b') = (a / b, (a' - (a / b) b') / b).
        const double divisorValue = kk * phiValue[0];
        const double quotient = sums.value / divisorValue;
        if (carried) {
            const double bound = (sums.error + sums.size * stepRounding) / divisorValue;
            if (bound > std::max(MaximumRelativeError * std::abs(quotient),
                                 MaximumAbsoluteError * largest)) {
                return std::nullopt;
            }
            error.push_back(bound);
            coveredError += bound;
        } else if (scaledByLightest) {
            coveredError += kk * stepRounding * quotient;
        }
        value.push_back(quotient);
        moment.push_back((sums.moment - quotient * (kk * phiMoment[0])) / divisorValue);
        if (quotient > largest) {
            largest = quotient;
            largestAt = k;
        }
        if (quotient > Ceiling) {
            const std::size_t from = k + 1 - std::min(k + 1, degree);
            for (std::size_t j = from; j <= k; ++j) {
                value[j] *= Rescale;
                moment[j] *= Rescale;
                if (!error.empty()) {
                    error[j] *= Rescale;
                }
            }
            largest *= Rescale;
            rescaledFrom.push_back(from);
        }
        negligibleRun = quotient < largest * NegligibleRatio ? negligibleRun + 1 : 0;
        if (negligibleRun >= degree && k > largestAt) {
            break;
        }
        if (scaledByLightest) {
            covered += quotient;
            const double rest =
                1.0 - covered * lightest +
                (coveredError + covered * ((LightestRounding + kk) * 0x1p-53)) * lightest;
            if (rest <= std::max(tail.mass, tail.ofLargest * (largest * lightest))) {
                distribution.uncomputedTail = std::max(rest, 0.0);
                break;
            }
        }
    }

    if (scaledByLightest) {
        for (std::size_t k = 0; k < value.size(); ++k) {
            value[k] *= lightest;
            moment[k] *= lightest;
        }
        TrimNegligibleEnds(distribution);
        return distribution;
    }

    std::size_t rescaling = 0;
    double total = 0.0;
    for (std::size_t k = 0; k < value.size(); ++k) {
        while (rescaling < rescaledFrom.size() && rescaledFrom[rescaling] <= k) {
            ++rescaling;
        }
        const std::size_t missed = rescaledFrom.size() - rescaling;
        if (missed != 0) {
            value[k] = missed == 1 ? value[k] * Rescale : 0.0;
            moment[k] = missed == 1 ? moment[k] * Rescale : 0.0;
        }
        total += value[k];
    }
    for (std::size_t k = 0; k < value.size(); ++k) {
        value[k] = value[k] / total;
        moment[k] = moment[k] / total;
    }
    TrimNegligibleEnds(distribution);
    return distribution;
}
