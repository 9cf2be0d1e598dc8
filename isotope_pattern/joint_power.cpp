#include "isotope_pattern/joint_power.h"

#include "isotope_pattern/factor_distribution.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// A value and its derivative: the probability and the mass moment.
struct Dual {
    double value;
    double moment;
};

using DualPolynomial = std::vector<Dual>;

// a x b into `product`, which is neither.
void Multiply(const DualPolynomial& a, const DualPolynomial& b, DualPolynomial& product) {
    product.assign(a.size() + b.size() - 1, Dual{0.0, 0.0});
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            product[i + j].value += a[i].value * b[j].value;
            product[i + j].moment += a[i].moment * b[j].value + a[i].value * b[j].moment;
        }
    }
}

DualPolynomial DrawPolynomial(const NominalDistribution& draw) {
    DualPolynomial polynomial(draw.size());
    for (std::size_t k = 0; k < draw.size(); ++k) {
        polynomial[k] = {draw.probability[k], draw.massMoment[k]};
    }
    return polynomial;
}

// Phi = prod_j phi_j and Psi = sum_j m_j phi_j' prod_(l != j) phi_l, the product of the
// others taken as that of those before j times that of those after.
void RecurrencePolynomials(std::span<const PatternFactor> factors,
                           const std::vector<DualPolynomial>& draws, DualPolynomial& phi,
                           DualPolynomial& psi) {
    std::vector<DualPolynomial> after(draws.size() + 1, DualPolynomial{{1.0, 0.0}});
    for (std::size_t j = draws.size(); j-- > 0;) {
        Multiply(draws[j], after[j + 1], after[j]);
    }
    phi = after[0];
    psi.assign(phi.size() - 1, Dual{0.0, 0.0});
    DualPolynomial before{{1.0, 0.0}};
    DualPolynomial derivative;
    DualPolynomial others;
    DualPolynomial term;
    for (std::size_t j = 0; j < draws.size(); ++j) {
        derivative.resize(draws[j].size() - 1);
        for (std::size_t i = 1; i < draws[j].size(); ++i) {
            const auto power = static_cast<double>(i);
            derivative[i - 1] = {power * draws[j][i].value, power * draws[j][i].moment};
        }
        Multiply(before, after[j + 1], others);
        Multiply(derivative, others, term);
        for (std::size_t i = 0; i < term.size(); ++i) {
            psi[i].value += factors[j].count * term[i].value;
            psi[i].moment += factors[j].count * term[i].moment;
        }
        Multiply(before, draws[j], others);
        std::swap(before, others);
    }
}

// Powers of two that keep the recurrence's values in range: whenever one passes Ceiling, the
// latest D values (which the next steps read) are multiplied by Rescale, exactly; each older
// one is multiplied as many times at the end, or set to 0 when twice.
constexpr double Ceiling = 0x1p600;
constexpr double Rescale = 0x1p-600;

} // namespace

std::optional<NominalDistribution> JointPower(std::span<const PatternFactor> factors) {
    std::vector<DualPolynomial> draws;
    draws.reserve(factors.size());
    double lastOffset = 0.0;
    // F_0 scaled to 1; its moment is that of every atom's lightest isotope.
    double firstMoment = 0.0;
    for (const PatternFactor& factor : factors) {
        const NominalDistribution draw = DrawDistribution(factor);
        lastOffset += factor.count * static_cast<double>(draw.size() - 1);
        firstMoment += factor.count * (draw.massMoment[0] / draw.probability[0]);
        draws.push_back(DrawPolynomial(draw));
    }
    DualPolynomial phi;
    DualPolynomial psi;
    RecurrencePolynomials(factors, draws, phi, psi);
    // The coefficient of F_(k-i) is base_i - k Phi_i, base_i = Psi_(i-1) + i Phi_i; each
    // part of the duals in an array of its own.
    const std::size_t degree = phi.size() - 1;
    std::vector<double> phiValue(degree + 1);
    std::vector<double> phiMoment(degree + 1);
    std::vector<double> baseValue(degree + 1, 0.0);
    std::vector<double> baseMoment(degree + 1, 0.0);
    for (std::size_t i = 0; i <= degree; ++i) {
        phiValue[i] = phi[i].value;
        phiMoment[i] = phi[i].moment;
        if (i > 0) {
            const auto offset = static_cast<double>(i);
            baseValue[i] = psi[i - 1].value + offset * phi[i].value;
            baseMoment[i] = psi[i - 1].moment + offset * phi[i].moment;
        }
    }

    NominalDistribution distribution;
    std::vector<double>& value = distribution.probability;
    std::vector<double>& moment = distribution.massMoment;
    value.reserve(256);
    moment.reserve(256);
    value.push_back(1.0);
    moment.push_back(firstMoment);
    std::vector<std::size_t> rescaledFrom;
    double largest = 1.0;
    std::size_t largestAt = 0;
    std::size_t negligibleRun = 0;
    for (std::size_t k = 1; static_cast<double>(k) <= lastOffset; ++k) {
        const auto kk = static_cast<double>(k);
        double sumValue = 0.0;
        double sumMoment = 0.0;
        for (std::size_t i = 1; i <= std::min(k, degree); ++i) {
            const double coefficientValue = baseValue[i] - kk * phiValue[i];
            if (coefficientValue < 0.0) {
                return std::nullopt;
            }
            const double coefficientMoment = baseMoment[i] - kk * phiMoment[i];
            sumValue += coefficientValue * value[k - i];
            sumMoment += coefficientMoment * value[k - i] + coefficientValue * moment[k - i];
        }
        // The quotient of duals: (a, a') / (b, b') = (a / b, (a' - (a / b) b') / b).
        const double divisorValue = kk * phiValue[0];
        const double quotient = sumValue / divisorValue;
        value.push_back(quotient);
        moment.push_back((sumMoment - quotient * (kk * phiMoment[0])) / divisorValue);
        if (quotient > largest) {
            largest = quotient;
            largestAt = k;
        }
        if (quotient > Ceiling) {
            const std::size_t from = k + 1 - std::min(k + 1, degree);
            for (std::size_t j = from; j <= k; ++j) {
                value[j] *= Rescale;
                moment[j] *= Rescale;
            }
            largest *= Rescale;
            rescaledFrom.push_back(from);
        }
        negligibleRun = quotient < largest * NegligibleRatio ? negligibleRun + 1 : 0;
        if (negligibleRun >= degree && k > largestAt) {
            break;
        }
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
