// The isotope pattern against IsoSpec (Debian's libisospec++-dev), in one process on the same
// machine and from the same isotope table: for caffeine, bovine insulin and bovine serum
// albumin, the peaks that cover 0.9999 of the probability, one per nominal mass (IsoSpec's
// fewest isotopologues that cover as much, added up by nominal mass) and the fine structure
// at a resolving power of 100,000 (IsoSpec's isotopologues centroided as ours are, by
// CentroidAtResolution). Prints the ratios at the end.
//
//   build/release/bench/isotope_pattern_bench --benchmark_repetitions=5
#include "formula/evaluation.h"
#include "formula/isotopes.h"
#include "isotope_pattern/centroiding.h"
#include "isotope_pattern/isotope_pattern.h"

#include <IsoSpec++/fixedEnvelopes.h>
#include <IsoSpec++/isoSpec++.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Molecule {
    const char* name;
    const char* formula;
};

constexpr Molecule Molecules[] = {
    {"caffeine", "C8H10N4O2"},
    {"insulin", "C254H377N65O75S6"},
    {"albumin", "C2934H4615N781O897S39"},
};

constexpr double Coverage = 0.9999;
constexpr double ResolvingPower = 100000.0;

std::vector<ElementShare> Composition(const Molecule& molecule) {
    FormulaOutcome outcome = EvaluateFormula(FormulaText(molecule.formula), {.composition = true});
    if (outcome.failed) {
        std::fprintf(stderr, "%s: %s\n", molecule.formula, outcome.message.c_str());
        std::exit(1);
    }
    return outcome.composition;
}

// The molecule as IsoSpec takes it, with the isotopes of our table.
struct IsoSpecMolecule {
    explicit IsoSpecMolecule(const std::vector<ElementShare>& composition) {
        for (const ElementShare& element : composition) {
            const auto isotopes = NaturalIsotopes(element.AtomicNumber);
            isotopeCounts.push_back(static_cast<int>(isotopes.size()));
            atomCounts.push_back(static_cast<int>(element.Count));
            for (const Isotope& isotope : isotopes) {
                masses.push_back(isotope.mass);
                abundances.push_back(isotope.abundance);
            }
            lightestMass += element.Count * isotopes.front().mass;
        }
    }

    IsoSpec::Iso Make() const {
        return IsoSpec::Iso(static_cast<int>(atomCounts.size()), isotopeCounts.data(),
                            atomCounts.data(), masses.data(), abundances.data());
    }

    std::vector<int> isotopeCounts;
    std::vector<int> atomCounts;
    std::vector<double> masses;
    std::vector<double> abundances;
    double lightestMass = 0.0;
};

void ZephranePattern(benchmark::State& state, const Molecule& molecule, double resolvingPower) {
    const std::vector<ElementShare> composition = Composition(molecule);
    PatternOptions options;
    options.coverage = Coverage;
    options.resolvingPower = resolvingPower;
    std::size_t peaks = 0;
    for (auto _ : state) {
        IsotopePatternOutcome outcome = ComputeIsotopePattern(composition, nullptr, options);
        peaks = outcome.peaks.size();
        benchmark::DoNotOptimize(outcome.peaks.data());
    }
    state.counters["peaks"] = static_cast<double>(peaks);
}

// IsoSpec's total-probability generator (IsoTotalProb in its Python module, with its default
// of the smallest set): the fewest isotopologues that cover Coverage; `visit` takes each one's
// mass and probability. Returns how many there are.
template <typename Visit>
std::size_t IsoSpecIsotopologues(const IsoSpecMolecule& molecule, Visit visit) {
    const IsoSpec::FixedEnvelope envelope =
        IsoSpec::FixedEnvelope::FromTotalProb(molecule.Make(), Coverage, true);
    for (std::size_t i = 0; i < envelope.confs_no(); ++i) {
        visit(envelope.mass(i), envelope.prob(i));
    }
    return envelope.confs_no();
}

// Binned by nominal mass: an isotopologue's nominal mass is its mass's distance from the
// lightest one's, rounded, while mass defects differ by less than 0.5 u (true here).
void IsoSpecAggregated(benchmark::State& state, const Molecule& molecule) {
    const IsoSpecMolecule isoSpecMolecule(Composition(molecule));
    std::vector<double> probabilities;
    std::vector<double> moments;
    std::size_t isotopologues = 0;
    std::size_t peaks = 0;
    for (auto _ : state) {
        probabilities.assign(256, 0.0);
        moments.assign(256, 0.0);
        isotopologues = IsoSpecIsotopologues(isoSpecMolecule, [&](double mass, double probability) {
            const auto nominal =
                static_cast<std::size_t>(std::lround(mass - isoSpecMolecule.lightestMass));
            probabilities[nominal] += probability;
            moments[nominal] += probability * mass;
        });
        peaks = static_cast<std::size_t>(std::count_if(probabilities.begin(), probabilities.end(),
                                                       [](double p) { return p > 0; }));
        benchmark::DoNotOptimize(moments.data());
    }
    state.counters["peaks"] = static_cast<double>(peaks);
    state.counters["isotopologues"] = static_cast<double>(isotopologues);
}

void IsoSpecFine(benchmark::State& state, const Molecule& molecule) {
    const IsoSpecMolecule isoSpecMolecule(Composition(molecule));
    std::vector<IsotopePeak> isotopologues;
    std::size_t peaks = 0;
    for (auto _ : state) {
        isotopologues.clear();
        IsoSpecIsotopologues(isoSpecMolecule, [&](double mass, double probability) {
            isotopologues.push_back({mass, probability});
        });
        const std::vector<IsotopePeak> merged = CentroidAtResolution(isotopologues, ResolvingPower);
        peaks = merged.size();
        benchmark::DoNotOptimize(merged.data());
    }
    state.counters["peaks"] = static_cast<double>(peaks);
    state.counters["isotopologues"] = static_cast<double>(isotopologues.size());
}

// Keeps each run's time per iteration and counters, for the table at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Result& result = results_[run.run_name.function_name];
                result.seconds.push_back(run.GetAdjustedCPUTime() /
                                         benchmark::GetTimeUnitMultiplier(run.time_unit));
                for (const auto& [name, counter] : run.counters) {
                    result.counters[name] = counter.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median times over repetitions, ours against IsoSpec's.
    void PrintTable() const {
        std::printf("\n%-10s %-11s %12s %12s %9s %7s %7s %14s\n", "pattern", "molecule",
                    "ours (us)", "IsoSpec (us)", "ratio", "peaks", "theirs", "isotopologues");
        for (const char* kind : {"Aggregated", "Fine"}) {
            for (const Molecule& molecule : Molecules) {
                const std::string prefix = std::string(kind) + "/" + molecule.name + "/";
                const auto ours = results_.find(prefix + "Zephrane");
                const auto theirs = results_.find(prefix + "IsoSpec");
                if (ours == results_.end() || theirs == results_.end()) {
                    continue;
                }
                const double ourTime = Median(ours->second.seconds) * 1e6;
                const double theirTime = Median(theirs->second.seconds) * 1e6;
                std::printf("%-10s %-11s %12.3f %12.3f %9.1f %7.0f %7.0f %14.0f\n", kind,
                            molecule.name, ourTime, theirTime, theirTime / ourTime,
                            Counter(ours->second, "peaks"), Counter(theirs->second, "peaks"),
                            Counter(theirs->second, "isotopologues"));
            }
        }
    }

private:
    struct Result {
        std::vector<double> seconds;
        std::map<std::string, double> counters;
    };

    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    static double Counter(const Result& result, const char* name) {
        const auto found = result.counters.find(name);
        return found == result.counters.end() ? 0.0 : found->second;
    }

    std::map<std::string, Result> results_;
};

} // namespace

int main(int argc, char** argv) {
    for (const Molecule& molecule : Molecules) {
        const std::string name = molecule.name;
        benchmark::RegisterBenchmark(("Aggregated/" + name + "/Zephrane").c_str(), ZephranePattern,
                                     molecule, 0.0);
        benchmark::RegisterBenchmark(("Aggregated/" + name + "/IsoSpec").c_str(), IsoSpecAggregated,
                                     molecule);
        benchmark::RegisterBenchmark(("Fine/" + name + "/Zephrane").c_str(), ZephranePattern,
                                     molecule, ResolvingPower);
        benchmark::RegisterBenchmark(("Fine/" + name + "/IsoSpec").c_str(), IsoSpecFine, molecule);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
