/*
 * Keeps a fixed table of ions and works out their m/z from the mass of the molecule. A caller
 * takes an entry by name or from the whole list and passes it with that mass to
 * AdductMassToCharge, which weighs the gained and lost atoms through AtomsMass. The entries' spans
 * point at constant arrays here, so a copied Adduct stays valid.
 */
#include "formula/adducts.h"

#include "formula/isotopes.h"

#include <cstdlib>

namespace {

constexpr AtomCount Hydrogen[] = {{1, 1}};
constexpr AtomCount TwoHydrogens[] = {{1, 2}};
constexpr AtomCount ThreeHydrogens[] = {{1, 3}};
// Atomic number, then count: four hydrogens and one nitrogen.
constexpr AtomCount Ammonium[] = {{1, 4}, {7, 1}};
constexpr AtomCount Sodium[] = {{11, 1}};
constexpr AtomCount Potassium[] = {{19, 1}};
constexpr AtomCount Chlorine[] = {{17, 1}};
constexpr AtomCount Formate[] = {{6, 1}, {1, 1}, {8, 2}};
constexpr AtomCount Acetate[] = {{6, 2}, {1, 3}, {8, 2}};
constexpr std::span<const AtomCount> Nothing;

constexpr Adduct Adducts[] = {
    {"[M]+", 1, Nothing, Nothing, 1},          {"[M+H]+", 1, Hydrogen, Nothing, 1},
    {"[M+NH4]+", 1, Ammonium, Nothing, 1},     {"[M+Na]+", 1, Sodium, Nothing, 1},
    {"[M+K]+", 1, Potassium, Nothing, 1},      {"[2M+H]+", 2, Hydrogen, Nothing, 1},
    {"[M+2H]2+", 1, TwoHydrogens, Nothing, 2}, {"[M+3H]3+", 1, ThreeHydrogens, Nothing, 3},
    {"[M]-", 1, Nothing, Nothing, -1},         {"[M-H]-", 1, Nothing, Hydrogen, -1},
    {"[M+Cl]-", 1, Chlorine, Nothing, -1},     {"[M+HCOO]-", 1, Formate, Nothing, -1},
    {"[M+CH3COO]-", 1, Acetate, Nothing, -1},
};

// An empty list weighs 0.0, so "[M]+" differs from M by its electron alone.
double AtomsMass(std::span<const AtomCount> atoms) {
    double mass = 0.0;
    for (const AtomCount& atom : atoms) {
        mass += static_cast<double>(atom.count) * MonoisotopicMass(atom.atomicNumber);
    }
    return mass;
}

} // namespace

std::span<const Adduct> KnownAdducts() {
    return Adducts;
}

std::optional<Adduct> FindAdduct(std::string_view name) {
    for (const Adduct& adduct : Adducts) {
        if (adduct.name == name) {
            return adduct;
        }
    }
    return std::nullopt;
}

double AdductMassToCharge(const Adduct& adduct, double moleculeMass) {
    double mass = static_cast<double>(adduct.moleculeCount) * moleculeMass;
    mass = mass + AtomsMass(adduct.added);
    mass = mass - AtomsMass(adduct.removed);
    // The charge keeps its sign here: for "[M-H]-", subtracting -1 x ElectronMass adds one
    // electron.
    mass = mass - static_cast<double>(adduct.charge) * ElectronMass;
    // "[M+2H]2+" is halved; a charge of 0 would divide by zero.
    return mass / static_cast<double>(std::abs(adduct.charge));
}
