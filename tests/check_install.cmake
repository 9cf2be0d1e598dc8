# Installs the build into a scratch prefix and checks that the programs, the desktop entry
# and the icon in every size land where a Linux desktop looks for them.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=path;path;... [-DDESKTOP_FILE_VALIDATE=...]
#         -P check_install.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cmake --install failed")
endif()

foreach(path IN LISTS EXPECTED)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "Not installed: ${path}")
    endif()
endforeach()
if(DESKTOP_FILE_VALIDATE)
    execute_process(
        COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/zephrane.desktop
        OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints RESULT_VARIABLE failed)
    if(failed OR complaints)
        message(FATAL_ERROR "desktop-file-validate: ${complaints}")
    endif()
endif()
