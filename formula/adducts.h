// The ions of a molecule M that mass spectra show, by their usual names ("[M+H]+",
// "[M-H]-", ...), and the m/z of each from M's monoisotopic mass.
#pragma once

#include <optional>
#include <span>
#include <string_view>

// So many atoms of one element.
struct AtomCount {
    int atomicNumber;
    int count;
};

// An ion of `moleculeCount` molecules M that has gained the atoms `added`, lost the atoms
// `removed` (each list in Hill order: C, H, then the others alphabetically) and carries
// `charge` elementary charges (never 0): "[M+Na]+" is one M, one Na added, charge +1.
struct Adduct {
    std::string_view name;
    int moleculeCount;
    std::span<const AtomCount> added;
    std::span<const AtomCount> removed;
    int charge;
};

// Every adduct known by name, in the order a list of them shows: positive ions first.
std::span<const Adduct> KnownAdducts();

// The adduct whose name is `name`, spelt exactly as KnownAdducts has it, or nothing.
std::optional<Adduct> FindAdduct(std::string_view name);

// The m/z of the ion `adduct` of a molecule whose monoisotopic mass is `moleculeMass`:
//
//   (n x M + added - removed - z x ElectronMass) / |z|
//
// with the atoms' monoisotopic masses, so that a positive ion lacks z electrons and a negative
// one carries |z| more; a NaN mass (no monoisotopic mass) gives NaN. The result has the same
// bits on every build because the operations are fixed and none is fused (the compiler
// settings forbid contraction): each atom list's mass is 0.0 plus count x mass for each entry
// in the list's order; then n x M, plus the added mass, minus the removed mass, minus
// z x ElectronMass, divided by |z|, each step rounded to double in that order.
double AdductMassToCharge(const Adduct& adduct, double moleculeMass);
