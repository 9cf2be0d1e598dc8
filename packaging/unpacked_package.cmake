# What the checks of a Debian package share (check_package.cmake, check_python_package.cmake):
# the package unpacked into a scratch root with every expected file in place, and its control
# fields. Expects DEB, ROOT, PREFIX and EXPECTED (paths below the prefix) to be set.

if(NOT EXISTS ${DEB})
    message(FATAL_ERROR "${DEB} is missing: make it first with cpack (cmake --workflow --preset package)")
endif()
file(REMOVE_RECURSE ${ROOT})
execute_process(COMMAND dpkg-deb -x ${DEB} ${ROOT} COMMAND_ERROR_IS_FATAL ANY)

foreach(path IN LISTS EXPECTED)
    if(NOT EXISTS ${ROOT}${PREFIX}/${path})
        message(FATAL_ERROR "Not in the package: ${PREFIX}/${path}")
    endif()
endforeach()

function(expect_field name pattern)
    execute_process(COMMAND dpkg-deb --field ${DEB} ${name}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT value MATCHES "${pattern}")
        message(FATAL_ERROR "${name}: '${value}' does not match '${pattern}'")
    endif()
endfunction()
