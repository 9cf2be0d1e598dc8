# Unpacks the Debian package into a scratch root and checks it as a user would find it:
# every file in its place, the installed zephrane-cli giving the weight of water, the control
# fields, and the desktop entry and AppStream metadata valid.
#
#   cmake -DDEB=... -DROOT=... -DPREFIX=/usr -DEXPECTED=path;... -DVERSION=... -P ...

include(${CMAKE_CURRENT_LIST_DIR}/unpacked_package.cmake)

execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${ROOT}${PREFIX}/bin/zephrane-cli H2O
    OUTPUT_VARIABLE weight RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT weight STREQUAL "18.02\n")
    message(FATAL_ERROR "installed zephrane-cli H2O gave '${weight}' (status ${status})")
endif()

expect_field(Package "^zephrane$")
expect_field(Version "^${VERSION}$")
expect_field(Section "^science$")
expect_field(Maintainer "^Corvella <.+@.+>$")
# dpkg-shlibdeps found the C and C++ runtimes and Qt.
expect_field(Depends "libc6 .*libqt6widgets6 .*libstdc\\+\\+6 ")
expect_field(Description "^molecular weight of a chemical formula\n Zephrane gives ")

execute_process(
    COMMAND appstreamcli validate --no-net --pedantic
        ${ROOT}${PREFIX}/share/metainfo/org.example.corvella.zephrane.metainfo.xml
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND desktop-file-validate ${ROOT}${PREFIX}/share/applications/zephrane.desktop
    OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints COMMAND_ERROR_IS_FATAL ANY)
if(complaints)
    message(FATAL_ERROR "desktop-file-validate: ${complaints}")
endif()
message(STATUS "${DEB}: complete, zephrane-cli H2O gives ${weight}")
