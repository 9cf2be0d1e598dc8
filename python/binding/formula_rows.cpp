#include "python/binding/formula_rows.h"

#include "python/binding/utf8_encoding.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <pybind11/numpy.h>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// numpy's fixed-width strings end at their last character that is not NUL: a shorter string
// is padded with NULs, which are not part of it.
template <typename CodeUnit> std::size_t PaddedLength(const CodeUnit* item, std::size_t width) {
    while (width > 0 && item[width - 1] == 0) {
        --width;
    }
    return width;
}

template <typename CodeUnit>
void PackCodePoints(const CodeUnit* codePoints, std::size_t count, FormulaPack& pack) {
    char* const room = pack.Room(count * MaxUtf8BytesPerCodePoint);
    pack.Add(WriteUtf8(codePoints, count, room));
}

// True when the code points are all NUL, the padding of an item. A loop the compiler turns into
// vector instructions: the padding is most of an item that has room for the longest formula of
// its array.
bool AllNul(const std::uint32_t* codePoints, std::size_t count) {
    std::uint32_t any = 0;
    for (std::size_t at = 0; at < count; ++at) {
        any |= codePoints[at];
    }
    return any == 0;
}

// Adds an item of a U array. The usual one, ASCII up to its padding, is narrowed in one pass
// that stops at the first NUL; only a character outside ASCII, or a NUL inside the formula,
// sends the rest the long way.
void PackUcs4Item(const std::uint32_t* item, std::size_t width, FormulaPack& pack) {
    char* const room = pack.Room(width * MaxUtf8BytesPerCodePoint);
    std::size_t length = 0;
    for (; length < width && item[length] - 1 < 0x7F; ++length) {
        room[length] = static_cast<char>(item[length]);
    }
    if (length == width || (item[length] == 0 && AllNul(item + length, width - length))) {
        pack.Add(room + length, false);
        return;
    }
    pack.Add(WriteUtf8(item + length, PaddedLength(item, width) - length, room + length));
}

// Rows of a numpy array of kind U (UCS4 in the machine's byte order) or S (bytes).
template <typename CodeUnit> class FixedWidthRows final : public FormulaRows {
public:
    explicit FixedWidthRows(const py::array& formulas)
        : data_(static_cast<const char*>(formulas.data())),
          count_(static_cast<std::size_t>(formulas.shape(0))), stride_(formulas.strides(0)),
          width_(static_cast<std::size_t>(formulas.itemsize()) / sizeof(CodeUnit)) {}

    std::size_t Count() const override { return count_; }

    void Pack(std::size_t first, std::size_t count, FormulaPack& pack) const override {
        for (std::size_t row = first; row < first + count; ++row) {
            const auto* item =
                reinterpret_cast<const CodeUnit*>(data_ + static_cast<py::ssize_t>(row) * stride_);
            if constexpr (sizeof(CodeUnit) == 1) {
                pack.AddBytes(reinterpret_cast<const char*>(item), PaddedLength(item, width_));
            } else {
                PackUcs4Item(item, width_, pack);
            }
        }
    }

private:
    const char* data_;
    std::size_t count_;
    py::ssize_t stride_;
    std::size_t width_;
};

// Rows of Python objects: a list, a tuple or an object array. The constructor, with the GIL,
// checks every item and holds it, so that no other thread can free it while the rows are read
// without the GIL; str and bytes are never changed once made.
class ObjectRows final : public FormulaRows {
public:
    // `itemAt(row)` gives the item of a row, for `count` rows.
    template <typename ItemAt>
    ObjectRows(std::size_t count, ItemAt itemAt, PyObject* pandasMissing)
        : pandasMissing_(pandasMissing) {
        items_.reserve(count);
        for (std::size_t row = 0; row < count; ++row) {
            PyObject* const item = itemAt(row);
            // An object array made by C code may hold empty items, which numpy reads as None.
            items_.push_back(py::reinterpret_borrow<py::object>(item != nullptr ? item : Py_None));
            Check(items_.back().ptr(), row);
        }
    }

    std::size_t Count() const override { return items_.size(); }

    void Pack(std::size_t first, std::size_t count, FormulaPack& pack) const override {
        for (std::size_t row = first; row < first + count; ++row) {
            if (!PackFormula(items_[row].ptr(), pack)) {
                pack.AddMissing();
            }
        }
    }

private:
    // Raises TypeError for an item that is neither a formula nor missing (None, NaN,
    // pandas.NA); readies a str for reading without the GIL.
    void Check(PyObject* item, std::size_t row) const {
        if (PyUnicode_Check(item)) {
            if (PyUnicode_READY(item) != 0) {
                throw py::error_already_set();
            }
            return;
        }
        if (PyBytes_Check(item) || item == Py_None || item == pandasMissing_ ||
            (PyFloat_Check(item) && std::isnan(PyFloat_AS_DOUBLE(item)))) {
            return;
        }
        throw py::type_error("row " + std::to_string(row) + ": a formula is a str or bytes, not " +
                             std::string(Py_TYPE(item)->tp_name));
    }

    std::vector<py::object> items_;
    PyObject* pandasMissing_;
};

// pandas.NA when pandas is loaded (a formula column of pandas's own string type holds it for
// a missing value); nullptr otherwise. Looked up without importing pandas.
PyObject* PandasMissingValue() {
    const py::object pandas =
        py::reinterpret_steal<py::object>(PyImport_GetModule(py::str("pandas").ptr()));
    if (!pandas || !py::hasattr(pandas, "NA")) {
        PyErr_Clear();
        return nullptr;
    }
    // pandas.NA is a singleton that pandas keeps for as long as it is loaded, and a module is
    // not unloaded.
    return pandas.attr("NA").ptr();
}

} // namespace

bool PackFormula(PyObject* formula, FormulaPack& pack) {
    if (PyUnicode_Check(formula)) {
        if (PyUnicode_READY(formula) != 0) {
            throw py::error_already_set();
        }
        const auto length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(formula));
        switch (PyUnicode_KIND(formula)) {
        case PyUnicode_1BYTE_KIND:
            if (PyUnicode_IS_ASCII(formula)) {
                // ASCII, the usual formula: its characters are its UTF-8 bytes.
                pack.AddBytes(static_cast<const char*>(PyUnicode_DATA(formula)), length);
            } else {
                PackCodePoints(PyUnicode_1BYTE_DATA(formula), length, pack);
            }
            break;
        case PyUnicode_2BYTE_KIND:
            PackCodePoints(PyUnicode_2BYTE_DATA(formula), length, pack);
            break;
        default:
            PackCodePoints(PyUnicode_4BYTE_DATA(formula), length, pack);
            break;
        }
        return true;
    }
    if (PyBytes_Check(formula)) {
        pack.AddBytes(PyBytes_AS_STRING(formula),
                      static_cast<std::size_t>(PyBytes_GET_SIZE(formula)));
        return true;
    }
    return false;
}

std::unique_ptr<FormulaRows> ReadFormulaRows(py::handle formulas) {
    if (PyList_Check(formulas.ptr()) || PyTuple_Check(formulas.ptr())) {
        PyObject** const items = PySequence_Fast_ITEMS(formulas.ptr());
        return std::make_unique<ObjectRows>(
            static_cast<std::size_t>(PySequence_Fast_GET_SIZE(formulas.ptr())),
            [items](std::size_t row) { return items[row]; }, PandasMissingValue());
    }
    if (!py::isinstance<py::array>(formulas)) {
        throw py::type_error("formulas come as a list, a tuple or a numpy array, not " +
                             std::string(Py_TYPE(formulas.ptr())->tp_name));
    }
    const auto array = py::reinterpret_borrow<py::array>(formulas);
    if (array.ndim() != 1) {
        throw py::value_error("the array of formulas must have one dimension");
    }
    const char kind = array.dtype().kind();
    if (kind == 'O') {
        const auto* const data = static_cast<const char*>(array.data());
        const py::ssize_t stride = array.strides(0);
        return std::make_unique<ObjectRows>(
            static_cast<std::size_t>(array.shape(0)),
            [data, stride](std::size_t row) {
                PyObject* item = nullptr;
                std::memcpy(&item, data + static_cast<py::ssize_t>(row) * stride, sizeof item);
                return item;
            },
            PandasMissingValue());
    }
    if (kind == 'S') {
        return std::make_unique<FixedWidthRows<std::uint8_t>>(array);
    }
    if (kind == 'U') {
        // UCS4 read as whole code points: in the machine's byte order and aligned.
        const bool aligned =
            (reinterpret_cast<std::uintptr_t>(array.data()) % 4 == 0 && array.strides(0) % 4 == 0);
        if (!aligned || !array.dtype().attr("isnative").cast<bool>()) {
            throw py::value_error("a U array of formulas must be aligned and in native byte order");
        }
        return std::make_unique<FixedWidthRows<std::uint32_t>>(array);
    }
    throw py::type_error(std::string("an array of formulas holds strings (dtype U, S or O), not "
                                     "dtype kind ") +
                         kind);
}
