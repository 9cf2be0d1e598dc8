// The masses a run reports of each formula: the mass of the kind asked for, then the m/z of
// each ion asked for, and the names they carry in the TSV header and the JSON records.
#pragma once

#include "formula/adducts.h"
#include "formula/mass_kinds.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ReportedMasses {
public:
    ReportedMasses(MassKind kind, std::vector<Adduct> ions);

    MassKind Kind() const { return kind_; }

    // "weight", "monoisotopic_mass" or "nominal_mass": the mass's TSV column and JSON key.
    std::string_view MassName() const { return massName_; }

    // The ions, each once, in the order asked for.
    std::span<const Adduct> Ions() const { return ions_; }

    // Room that WriteJsonMassKey may fill.
    static constexpr std::size_t JsonMassKeyRoom = 32;

    // Writes `","weight":` (or the other mass's name), the JSON text from a formula's closing
    // quote to its mass, and returns its end. It is copied as JsonMassKeyRoom bytes, a copy
    // of fixed size that needs no library call, of which what follows overwrites the rest:
    // `out` needs room for that many.
    [[gnu::always_inline]] char* WriteJsonMassKey(char* out) const {
        std::memcpy(out, jsonMassKey_.data(), JsonMassKeyRoom);
        return out + jsonMassKeyLength_;
    }

    // The m/z of each ion of a molecule whose monoisotopic mass is `monoisotopicMass`, in the
    // order of Ions(); valid until the next call. Empty without ions.
    std::span<const double> MassesToCharge(double monoisotopicMass) {
        for (std::size_t index = 0; index < ions_.size(); ++index) {
            massesToCharge_[index] = AdductMassToCharge(ions_[index], monoisotopicMass);
        }
        return massesToCharge_;
    }

private:
    MassKind kind_;
    std::string_view massName_;
    std::array<char, JsonMassKeyRoom> jsonMassKey_{};
    std::size_t jsonMassKeyLength_ = 0;
    std::vector<Adduct> ions_;
    std::vector<double> massesToCharge_;
};
