# zephrane_golden_formulas(TARGET [ALL]): TARGET writes the golden file's formulas as
# zephrane-cli reads them, one a line with the file's escapes undone, into the current build
# folder, and ZEPHRANE_GOLDEN_FORMULAS names that file. tools/make-golden writes it, so that
# the escapes are undone in one place for the tests in every language.
function(zephrane_golden_formulas target)
    set(formulas ${CMAKE_CURRENT_BINARY_DIR}/golden_formulas.txt)
    add_custom_command(OUTPUT ${formulas}
        COMMAND ${PROJECT_SOURCE_DIR}/tools/make-golden --formulas ${formulas}
        DEPENDS ${PROJECT_SOURCE_DIR}/tools/make-golden
            ${PROJECT_SOURCE_DIR}/tests/golden/formulas.tsv
        COMMENT "Reading the golden file's formulas")
    add_custom_target(${target} ${ARGN} DEPENDS ${formulas})
    set(ZEPHRANE_GOLDEN_FORMULAS ${formulas} PARENT_SCOPE)
endfunction()
