# The Windows installer as a user meets it, in a fresh Wine prefix: a silent install puts
# both programs, a Start-menu entry and an entry in the installed programs (icon, version,
# publisher) in place, the installed programs work, and a silent uninstall leaves nothing of
# ours behind, on disk or in the registry.
#
#   cmake -DRUN_UNDER_WINE=... -DWINE64=... -DPREFIX=... -DCPACK=cpack -DBUILD_DIR=...
#         -DWORK_DIR=... -DVERSION=2.0.0 -P windows_installer.cmake

cmake_minimum_required(VERSION 3.25)

set(wine ${RUN_UNDER_WINE} ${WINE64} ${PREFIX})
get_filename_component(wine_dir ${WINE64} DIRECTORY)
set(install_dir "${PREFIX}/drive_c/Program Files/Zephrane")
set(uninstall_key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zephrane")

function(run)
    execute_process(COMMAND ${wine} ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors
        RESULT_VARIABLE status)
    set(output "${output}" PARENT_SCOPE)
    set(status "${status}" PARENT_SCOPE)
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(expect_output expected)
    run(${ARGN})
    string(REPLACE "\r" "" output "${output}")
    if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
        message(FATAL_ERROR "${ARGN}: expected '${expected}', got '${output}' (status ${status}) ${errors}")
    endif()
    message(STATUS "${ARGN}: ${output}")
endfunction()

# Everything under C: but Wine's own and the temporary files, one path a line.
function(list_drive_c variable)
    file(GLOB_RECURSE paths LIST_DIRECTORIES true RELATIVE ${PREFIX}/drive_c ${PREFIX}/drive_c/*)
    list(FILTER paths EXCLUDE REGEX "^(windows|users/[^/]+/(Temp|AppData/Local/Temp))(/|$)")
    set(${variable} "${paths}" PARENT_SCOPE)
endfunction()

# The installer of this build, as the package step makes it.
execute_process(COMMAND ${CPACK} -G NSIS --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
    OUTPUT_VARIABLE cpack_output ERROR_VARIABLE cpack_output RESULT_VARIABLE status)
set(installer ${WORK_DIR}/zephrane-${VERSION}-win64-setup.exe)
if(NOT status EQUAL 0 OR NOT EXISTS ${installer})
    message(FATAL_ERROR "cpack made no installer:\n${cpack_output}")
endif()

# A fresh prefix: no Wine server of an earlier run may hold the old one.
execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} ${wine_dir}/wineserver -k
    OUTPUT_QUIET ERROR_QUIET)
file(REMOVE_RECURSE ${PREFIX})
run(cmd /c exit)
list_drive_c(before)

run(${installer} /S)
if(NOT status EQUAL 0 OR NOT EXISTS "${install_dir}/zephrane.exe")
    message(FATAL_ERROR "the silent install failed (status ${status}) ${errors}")
endif()
foreach(file zephrane.exe zephrane-cli.exe LICENSE.txt SOURCES.txt
        qt-licences/LGPL-3.0-only.txt qt-licences/THIRD-PARTY-NOTICES.txt)
    if(NOT EXISTS "${install_dir}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

expect_output("18.02\n" "C:\\Program Files\\Zephrane\\zephrane-cli.exe" H2O)
expect_output("Zephrane ${VERSION}\n" "C:\\Program Files\\Zephrane\\zephrane.exe" --version)

file(GLOB_RECURSE shortcut "${PREFIX}/drive_c/ProgramData/Microsoft/Windows/Start Menu/Zephrane.lnk")
if(NOT shortcut)
    message(FATAL_ERROR "no Start-menu entry Zephrane.lnk")
endif()
message(STATUS "Start menu: ${shortcut}")

run(reg query ${uninstall_key})
foreach(value "DisplayName[ \t]+REG_SZ[ \t]+Zephrane" "DisplayVersion[ \t]+REG_SZ[ \t]+${VERSION}"
        "Publisher[ \t]+REG_SZ[ \t]+Corvella" "DisplayIcon[ \t]+REG_SZ[^\n]+zephrane\\.exe"
        "UninstallString[ \t]+REG_SZ")
    if(NOT output MATCHES "${value}")
        message(FATAL_ERROR "the uninstall record lacks ${value}:\n${output}")
    endif()
endforeach()
message(STATUS "Uninstall record:\n${output}")

# The uninstaller copies itself away and runs from there, so that it can delete itself:
# its first process ends at once; wait for the folder to go.
run("C:\\Program Files\\Zephrane\\Uninstall.exe" /S)
foreach(attempt RANGE 60)
    if(NOT EXISTS "${install_dir}")
        break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
endforeach()

list_drive_c(after)
if(NOT before STREQUAL after)
    set(left ${after})
    list(REMOVE_ITEM left ${before})
    message(FATAL_ERROR "left behind after uninstalling: ${left}")
endif()
foreach(key ${uninstall_key} "HKLM\\Software\\Corvella")
    run(reg query ${key})
    if(status EQUAL 0)
        message(FATAL_ERROR "left behind after uninstalling: ${key}\n${output}")
    endif()
endforeach()
message(STATUS "Uninstalled: nothing left on C: or in the registry")
