/*
 * Turns the Python arguments that choose a mass into the library's own values, and raises
 * ValueError for what it cannot match. ReadMassRequest has ReadIon settle the ion first, then
 * matches the mass name, and last checks that the two agree. Both read text through NameText, so
 * an object of the wrong type ends in the same error as a misspelt name.
 */
#include "python/binding/mass_request.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace py = pybind11;

namespace {

constexpr std::array<std::pair<std::string_view, MassKind>, 3> MassNames = {{
    {"average", MassKind::Average},
    {"monoisotopic", MassKind::Monoisotopic},
    {"nominal", MassKind::Nominal},
}};

// "[M]+, [M+H]+, ... and [M+CH3COO]-", for an error that lists them.
std::string KnownIonList() {
    const auto adducts = KnownAdducts();
    std::string list;
    for (std::size_t index = 0; index < adducts.size(); ++index) {
        if (index > 0) {
            // The last name is the one where index + 1 equals the size: of three names, the second
            // follows ", " and the third " and ".
            list += index + 1 == adducts.size() ? " and " : ", ";
        }
        list += adducts[index].name;
    }
    return list;
}

// The text of a str `name`, or nothing for another object or a str that is not text (a lone
// surrogate), which names nothing either.
std::optional<std::string_view> NameText(py::handle name) {
    if (!PyUnicode_Check(name.ptr())) {
        return std::nullopt;
    }
    Py_ssize_t size = 0;
    const char* const text = PyUnicode_AsUTF8AndSize(name.ptr(), &size);
    if (text == nullptr) {
        // The failed conversion leaves a Python error set. It has to go, since the callers carry
        // on, call repr through Shown and raise a ValueError of their own.
        PyErr_Clear();
        return std::nullopt;
    }
    // The view points into the UTF-8 form that the str object itself keeps, so it is good only
    // while that object lives, and there is nothing to free.
    return std::string_view(text, static_cast<std::size_t>(size));
}

// The text of `name` for an error message: its repr, whatever its type.
std::string Shown(py::handle name) {
    return py::repr(name).cast<std::string>();
}

} // namespace

std::optional<Adduct> ReadIon(py::handle name) {
    if (name.is_none()) {
        return std::nullopt;
    }
    if (const std::optional<std::string_view> text = NameText(name)) {
        if (std::optional<Adduct> adduct = FindAdduct(*text)) {
            return adduct;
        }
    }
    throw py::value_error("unknown ion " + Shown(name) + ": the ions known are " + KnownIonList());
}

MassRequest ReadMassRequest(py::handle mass, py::handle ion) {
    MassRequest request;
    request.ion = ReadIon(ion);
    // An ion changes the default: with mass None, "[M+H]+" gives Monoisotopic, where no ion leaves
    // Average.
    if (request.ion) {
        request.kind = MassKind::Monoisotopic;
    }
    if (mass.is_none()) {
        return request;
    }
    std::optional<MassKind> kind;
    if (const std::optional<std::string_view> text = NameText(mass)) {
        for (const auto& [name, named] : MassNames) {
            if (name == *text) {
                kind = named;
            }
        }
    }
    if (!kind) {
        throw py::value_error("mass must be 'average', 'monoisotopic' or 'nominal', not " +
                              Shown(mass));
    }
    // Naming "monoisotopic" beside an ion is redundant but accepted; "average" or "nominal" beside
    // one raises.
    if (request.ion && *kind != MassKind::Monoisotopic) {
        throw py::value_error("an ion's m/z comes from the monoisotopic mass, not mass=" +
                              Shown(mass));
    }
    request.kind = *kind;
    return request;
}

py::tuple IonNames() {
    const auto adducts = KnownAdducts();
    py::tuple names(adducts.size());
    for (std::size_t index = 0; index < adducts.size(); ++index) {
        names[index] = py::str(adducts[index].name.data(), adducts[index].name.size());
    }
    return names;
}
