# zephrane-cli.exe under Wine takes its decimal symbol from the user's regional settings as
# the user customised them (the registry value Windows keeps them in), not from the C
# runtime's locale: a comma is used; a symbol outside ASCII gives the full stop. So does the
# window, when its test program is given (WINDOW_TEST). Runs in a Wine prefix of its own, so
# that no other test sees the changed settings.
#
#   cmake -DRUN_UNDER_WINE=... -DWINE64=... -DPREFIX=... -DCLI=zephrane-cli.exe
#         [-DWINDOW_TEST=main_window_test.exe] -P ...

set(wine ${RUN_UNDER_WINE} ${WINE64} ${PREFIX})

function(use_decimal_symbol symbol)
    execute_process(
        COMMAND ${wine} reg add "HKCU\\Control Panel\\International" /v sDecimal /d ${symbol} /f
        OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "reg add sDecimal ${symbol} failed")
    endif()
endfunction()

function(expect_weight_text expected)
    execute_process(COMMAND ${wine} ${CLI} --decimals 2 H2O
        OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT output STREQUAL "${expected}\n")
        message(FATAL_ERROR "expected ${expected}, got '${output}' (status ${status}): ${errors}")
    endif()
endfunction()

use_decimal_symbol(",")
expect_weight_text("18,02")
if(WINDOW_TEST)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEQT_QPA_PLATFORM=offscreen
            WINEQT_FORCE_STDERR_LOGGING=1 ZEPHRANE_TEST_USER_DECIMAL_SYMBOL=,
            ${wine} ${WINDOW_TEST} userDecimalSymbol
        OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT "${output}${errors}" MATCHES "PASS   : [^\n]*userDecimalSymbol")
        message(FATAL_ERROR "the window's decimal symbol (status ${status}):\n${output}${errors}")
    endif()
endif()
use_decimal_symbol("·")
expect_weight_text("18.02")
