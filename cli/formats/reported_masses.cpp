/*
 * Settles the mass's name and its JSON key once, at construction, so that a record only has to
 * copy them.
 */
#include "cli/formats/reported_masses.h"

#include <utility>

namespace {

std::string_view NameOf(MassKind kind) {
    switch (kind) {
    case MassKind::Monoisotopic:
        return "monoisotopic_mass";
    case MassKind::Nominal:
        return "nominal_mass";
    case MassKind::Average:
        break;
    }
    return "weight";
}

} // namespace

// massesToCharge_ takes its size from ions_, which must stay declared before it.
ReportedMasses::ReportedMasses(MassKind kind, std::vector<Adduct> ions)
    : kind_(kind), massName_(NameOf(kind)), ions_(std::move(ions)), massesToCharge_(ions_.size()) {
    const std::string key = "\",\"" + std::string(massName_) + "\":";
    static_assert(sizeof "\",\"monoisotopic_mass\":" <= JsonMassKeyRoom);
    key.copy(jsonMassKey_.data(), key.size());
    jsonMassKeyLength_ = key.size();
}
