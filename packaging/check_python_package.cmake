# Unpacks the Python module's Debian package into a scratch root and checks it as a user would
# find it: every file in its place, the control fields, and the module imported from there by
# Debian's Python in a folder of its own, away from any source tree or build folder.
#
#   cmake -DDEB=... -DROOT=... -DPREFIX=/usr -DEXPECTED=path;... -DPYTHON_DIR=...
#         -DPYTHON=/usr/bin/python3 -DPACKAGE=... -DVERSION=... -P ...

include(${CMAKE_CURRENT_LIST_DIR}/unpacked_package.cmake)

expect_field(Package "^${PACKAGE}$")
expect_field(Version "^${VERSION}$")
expect_field(Section "^python$")
# The Python and numpy the module needs, and the C and C++ runtimes dpkg-shlibdeps found.
expect_field(Depends "^python3 \\(>= 3\\.[0-9]+~\\), python3 \\(<< 3\\.[0-9]+\\), python3-numpy, libc6 .*libstdc\\+\\+6 ")
expect_field(Description "\n The Python module zephrane ")

set(elsewhere ${ROOT}-elsewhere)
file(REMOVE_RECURSE ${elsewhere})
file(MAKE_DIRECTORY ${elsewhere})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${ROOT}${PREFIX}/${PYTHON_DIR}
        PYTHONDONTWRITEBYTECODE=1 ${PYTHON} -c
        "import zephrane; print(zephrane.__file__); print(zephrane.weight_text('(NH4)2SO4', 5))"
    WORKING_DIRECTORY ${elsewhere}
    OUTPUT_VARIABLE imported RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT imported STREQUAL "${ROOT}${PREFIX}/${PYTHON_DIR}/zephrane/__init__.py\n132.14060\n")
    message(FATAL_ERROR "the unpacked module gave '${imported}' (status ${status})")
endif()
message(STATUS "${DEB}: complete, zephrane.weight_text('(NH4)2SO4', 5) gives 132.14060")
