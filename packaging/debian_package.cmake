# zephrane_2.0.0_<arch>.deb: the window and zephrane-cli in /usr/bin (stripped, their library
# dependencies found by dpkg-shlibdeps), the desktop entry, the icons, the AppStream
# metadata, the manual pages, the copyright file and the changelog. Configure with the
# prefix /usr (the package preset does).
include(GNUInstallDirs)
if(NOT ZEPHRANE_BUILD_GUI)
    message(FATAL_ERROR "The Debian package holds the window: configure with ZEPHRANE_BUILD_GUI=ON")
endif()
find_program(GZIP gzip REQUIRED)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})

# Debian keeps manual pages and changelogs compressed, without a time stamp (-n).
set(compressed)
foreach(source IN ITEMS ${PROJECT_SOURCE_DIR}/docs/man/zephrane.1
                        ${PROJECT_SOURCE_DIR}/docs/man/zephrane-cli.1
                        ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
    get_filename_component(name ${source} NAME)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${output}
        COMMAND ${GZIP} -9 -n -c ${source} > ${output}
        DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${output})
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed})
list(POP_BACK compressed changelog)

install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${changelog} DESTINATION ${doc_dir})
install(FILES copyright DESTINATION ${doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/resources/org.example.corvella.zephrane.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The extended description; CPack puts the summary above it as the synopsis, indents the
# lines and turns the empty line into the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Zephrane gives the molecular weight of a chemical formula. Type a formula
such as H2O, Ca(OH)2 or (NH4)2SO4 into its one small window, choose 2 to 5
decimals and read the weight, computed from the standard atomic weights of
the elements 1 to 103. A formula it cannot read gives a question mark and
the reason.

The command zephrane-cli gives the same weights for scripts and pipelines,
one line per formula, from its arguments or standard input.")
# Directories the package creates are rwxr-xr-x, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(DPKG dpkg REQUIRED)
execute_process(COMMAND ${DPKG} --print-architecture
    OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${architecture})
set(deb_file ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${architecture}.deb)

# Run after `cpack` (the package workflow does): the package unpacked into a scratch root,
# and what lintian, Debian's package checker, finds in it.
set(installed_files
    ${CMAKE_INSTALL_BINDIR}/zephrane
    ${CMAKE_INSTALL_BINDIR}/zephrane-cli
    ${CMAKE_INSTALL_DATADIR}/applications/zephrane.desktop
    ${CMAKE_INSTALL_DATADIR}/metainfo/org.example.corvella.zephrane.metainfo.xml
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/zephrane.svg
    ${CMAKE_INSTALL_MANDIR}/man1/zephrane.1.gz
    ${CMAKE_INSTALL_MANDIR}/man1/zephrane-cli.1.gz
    ${doc_dir}/copyright
    ${doc_dir}/changelog.gz)
foreach(size IN LISTS ZEPHRANE_ICON_SIZES)
    list(APPEND installed_files ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps/zephrane.png)
endforeach()
add_test(NAME package_contents
    COMMAND ${CMAKE_COMMAND} -DDEB=${deb_file} -DROOT=${CMAKE_CURRENT_BINARY_DIR}/unpacked
        -DPREFIX=${CMAKE_INSTALL_PREFIX} "-DEXPECTED=${installed_files}"
        -DVERSION=${PROJECT_VERSION}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/check_package.cmake)
find_program(LINTIAN lintian REQUIRED)
add_test(NAME package_lintian
    COMMAND ${LINTIAN} --fail-on error,warning --display-info ${deb_file})
