// Which number a call gives for a formula: the molecular weight, an exact mass, or the m/z of
// one of its ions, as Python names them ("average", "monoisotopic", "nominal"; "[M+H]+").
#pragma once

#include "formula/adducts.h"
#include "formula/mass_kinds.h"

#include <optional>
#include <pybind11/pybind11.h>

struct MassRequest {
    MassKind kind = MassKind::Average;
    // The ion whose m/z is asked for, from the monoisotopic mass (kind is then Monoisotopic).
    std::optional<Adduct> ion;
};

// The ion named `name` (a str, as FindAdduct spells it), or nothing for None. Raises
// ValueError, listing the known names, for a name that is not one.
std::optional<Adduct> ReadIon(pybind11::handle name);

// The request of `mass` ("average", "monoisotopic" or "nominal"; None for the default) and
// `ion` (None or a name for ReadIon). Raises ValueError for an unknown name, and for an ion
// with a mass other than the monoisotopic one, from which every m/z comes.
MassRequest ReadMassRequest(pybind11::handle mass, pybind11::handle ion);

// The names of the known ions, in KnownAdducts' order.
pybind11::tuple IonNames();
