# Turns the isotope table (data/isotopes.tsv) into the C++ tables that formula/isotopes.h
# declares:
#
#   cmake -DTABLE=data/isotopes.tsv -DOUTPUT=isotope_table.cpp -P generate_isotope_table.cmake
#
# Every mass and abundance goes into the C++ source as the table's own decimal text: the
# compiler rounds a decimal literal correctly to the nearest double, so every build gets the
# same bits without a conversion routine of ours. The script runs on the build machine with
# CMake alone, in the native, cross and WebAssembly builds alike.
#
# It refuses a table that breaks what the library relies on: rows by atomic number (1 to 103)
# and, within an element, by mass number; one symbol per element; each mass within one of its
# mass number (a column mix-up shows); the abundances of an element adding up to exactly 1 in
# their decimals; and one most abundant isotope per element, whose mass is the element's
# monoisotopic mass.
cmake_minimum_required(VERSION 3.25)

set(header "atomic_number\tsymbol\tmass_number\tmass\tabundance")
# Abundances are compared and added exactly as integers in units of 1e-12.
set(abundance_digits 12)
set(abundance_one 1000000000000)

function(fail line_number message)
    message(FATAL_ERROR "${TABLE}:${line_number}: ${message}")
endfunction()

# The abundance text as an integer in units of 1e-12, in `out`.
function(scaled_abundance text line_number out)
    if(NOT text MATCHES "^([0-9]+)(\\.([0-9]+))?$")
        fail(${line_number} "abundance '${text}' is not a decimal number")
    endif()
    set(whole ${CMAKE_MATCH_1})
    set(fraction "${CMAKE_MATCH_3}")
    string(LENGTH "${fraction}" fraction_length)
    if(fraction_length GREATER abundance_digits)
        fail(${line_number} "abundance '${text}' has more than ${abundance_digits} decimals")
    endif()
    math(EXPR padding "${abundance_digits} - ${fraction_length}")
    string(REPEAT "0" ${padding} zeros)
    math(EXPR value "${whole} * ${abundance_one} + 0${fraction}${zeros}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

# A decimal text as a C++ double literal: "12" becomes "12.0".
function(double_literal text out)
    if(NOT text MATCHES "\\.")
        set(text "${text}.0")
    endif()
    set(${out} ${text} PARENT_SCOPE)
endfunction()

file(STRINGS ${TABLE} lines ENCODING UTF-8)
set(line_number 0)
set(header_seen FALSE)
set(row_count 0)
set(previous_atomic_number 0)
set(rows "")
# element_<atomic number>_symbol, _rows, _total (of the scaled abundances), _top (the largest
# scaled abundance so far), _tied (whether two isotopes have it) and _mass, _mass_number (of
# the isotope that has it), filled row by row.
foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^#" OR line STREQUAL "")
        continue()
    endif()
    if(NOT header_seen)
        if(NOT line STREQUAL header)
            fail(${line_number} "expected the column names: ${header}")
        endif()
        set(header_seen TRUE)
        continue()
    endif()
    if(NOT line MATCHES "^([0-9]+)\t([A-Z][a-z]?)\t([0-9]+)\t([0-9]+(\\.[0-9]+)?)\t([^\t]+)$")
        fail(${line_number} "expected: atomic number, symbol, mass number, mass, abundance")
    endif()
    set(atomic_number ${CMAKE_MATCH_1})
    set(symbol ${CMAKE_MATCH_2})
    set(mass_number ${CMAKE_MATCH_3})
    set(mass ${CMAKE_MATCH_4})
    set(abundance ${CMAKE_MATCH_6})

    if(atomic_number LESS 1 OR atomic_number GREATER 103)
        fail(${line_number} "atomic number ${atomic_number} is not 1 to 103")
    endif()
    if(atomic_number LESS previous_atomic_number)
        fail(${line_number} "atomic number ${atomic_number} after ${previous_atomic_number}")
    endif()
    if(atomic_number EQUAL previous_atomic_number)
        if(NOT symbol STREQUAL element_symbol)
            fail(${line_number} "element ${atomic_number} is both ${element_symbol} and ${symbol}")
        endif()
        if(NOT mass_number GREATER previous_mass_number)
            fail(${line_number} "${symbol}-${mass_number} after ${symbol}-${previous_mass_number}")
        endif()
    else()
        if(DEFINED element_${atomic_number}_symbol)
            fail(${line_number} "element ${atomic_number} appears twice")
        endif()
        set(element_symbol ${symbol})
        set(element_${atomic_number}_symbol ${symbol})
        set(element_${atomic_number}_rows 0)
        set(element_${atomic_number}_total 0)
        set(element_${atomic_number}_top -1)
        set(element_${atomic_number}_tied FALSE)
    endif()
    string(REGEX MATCH "^[0-9]+" mass_whole ${mass})
    math(EXPR mass_distance "${mass_whole} - ${mass_number}")
    if(mass_distance LESS -1 OR mass_distance GREATER 0)
        fail(${line_number} "mass ${mass} is not within 1 of mass number ${mass_number}")
    endif()
    scaled_abundance(${abundance} ${line_number} scaled)
    if(scaled LESS_EQUAL 0 OR scaled GREATER abundance_one)
        fail(${line_number} "abundance ${abundance} is not above 0 and at most 1")
    endif()

    math(EXPR element_${atomic_number}_rows "${element_${atomic_number}_rows} + 1")
    math(EXPR element_${atomic_number}_total "${element_${atomic_number}_total} + ${scaled}")
    if(scaled EQUAL element_${atomic_number}_top)
        set(element_${atomic_number}_tied TRUE)
    elseif(scaled GREATER element_${atomic_number}_top)
        set(element_${atomic_number}_top ${scaled})
        set(element_${atomic_number}_tied FALSE)
        set(element_${atomic_number}_mass ${mass})
        set(element_${atomic_number}_mass_number ${mass_number})
    endif()

    double_literal(${mass} mass_literal)
    double_literal(${abundance} abundance_literal)
    string(APPEND rows "    {${mass_number}, ${mass_literal}, ${abundance_literal}},"
        " // ${symbol}-${mass_number}\n")
    math(EXPR row_count "${row_count} + 1")
    set(previous_atomic_number ${atomic_number})
    set(previous_mass_number ${mass_number})
endforeach()
if(row_count EQUAL 0)
    message(FATAL_ERROR "${TABLE}: no isotope rows")
endif()

# Per element: where its rows start, its monoisotopic mass and mass number.
set(starts "")
set(monoisotopic_masses "    std::numeric_limits<double>::quiet_NaN(), // (none)\n")
set(monoisotopic_mass_numbers "    0, // (none)\n")
set(rows_before 0)
foreach(atomic_number RANGE 0 104)
    string(APPEND starts "    ${rows_before},\n")
    if(atomic_number EQUAL 0 OR atomic_number EQUAL 104)
        continue()
    endif()
    if(NOT DEFINED element_${atomic_number}_symbol)
        string(APPEND monoisotopic_masses
            "    std::numeric_limits<double>::quiet_NaN(), // ${atomic_number}\n")
        string(APPEND monoisotopic_mass_numbers "    0, // ${atomic_number}\n")
        continue()
    endif()
    set(symbol ${element_${atomic_number}_symbol})
    if(NOT element_${atomic_number}_total EQUAL abundance_one)
        message(FATAL_ERROR "${TABLE}: the abundances of ${symbol} do not add up to 1")
    endif()
    if(element_${atomic_number}_tied)
        message(FATAL_ERROR "${TABLE}: ${symbol} has two most abundant isotopes")
    endif()
    double_literal(${element_${atomic_number}_mass} mass_literal)
    string(APPEND monoisotopic_masses "    ${mass_literal}, // ${symbol}\n")
    string(APPEND monoisotopic_mass_numbers
        "    ${element_${atomic_number}_mass_number}, // ${symbol}\n")
    math(EXPR rows_before "${rows_before} + ${element_${atomic_number}_rows}")
endforeach()

file(WRITE ${OUTPUT} "\
// Generated from data/isotopes.tsv by cmake/generate_isotope_table.cmake: edit the table.
#include \"formula/isotopes.h\"

#include <limits>

const Isotope NaturalIsotopeRows[] = {
${rows}};

const std::array<std::uint16_t, 105> NaturalIsotopeStarts = {
${starts}};

const std::array<double, 104> MonoisotopicMasses = {
${monoisotopic_masses}};

const std::array<int, 104> MonoisotopicMassNumbers = {
${monoisotopic_mass_numbers}};
")
