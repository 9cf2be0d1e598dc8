# python3-zephrane_2.0.0_<arch>.deb beside the program's package: the Python module zephrane
# where Debian's Python finds its packages' modules, with the copyright file and the changelog.
# CPack makes one package per install component: the program's files have none (CPack calls
# that "Unspecified") and keep their package as it was; the module's are the component python.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME ${CPACK_PACKAGE_NAME})
set(python_package python3-${CPACK_PACKAGE_NAME})
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${python_package})
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
# The module is built for one version of Python (its file name says which), as Debian's own
# extension modules are.
string(REPLACE "." ";" python_version ${ZEPHRANE_PYTHON_VERSION})
list(GET python_version 0 python_major)
list(GET python_version 1 python_minor)
math(EXPR python_next_minor "${python_minor} + 1")
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${ZEPHRANE_PYTHON_VERSION}~), python3 (<< ${python_major}.${python_next_minor}), python3-numpy")
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS python3-pandas)
# After the summary, which CPack puts first for every package.
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "\
The Python module zephrane gives the molecular weight of chemical formulas
such as H2O, Ca(OH)2 or (NH4)2SO4, the same weights, bit for bit, as the
program zephrane: for one formula, its weight, its weight's text with 2 to 5
decimals and its composition; for a list, a numpy array or a pandas column,
the weights of all, millions a second, with an error of its own for each
formula that cannot be read.")

set(python_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${python_package})
install(FILES copyright DESTINATION ${python_doc_dir} COMPONENT python)
install(FILES ${changelog} DESTINATION ${python_doc_dir} COMPONENT python)

# The package unpacked into a scratch root and the module imported from there, and lintian.
set(python_deb_file
    ${CPACK_PACKAGE_DIRECTORY}/${python_package}_${PROJECT_VERSION}_${architecture}.deb)
set(module_dir ${ZEPHRANE_PYTHON_INSTALL_DIR}/zephrane)
add_test(NAME python_package_contents
    COMMAND ${CMAKE_COMMAND} -DDEB=${python_deb_file}
        -DROOT=${CMAKE_CURRENT_BINARY_DIR}/python-unpacked -DPREFIX=${CMAKE_INSTALL_PREFIX}
        "-DEXPECTED=${module_dir}/$<TARGET_FILE_NAME:zephrane_python>;${module_dir}/__init__.py;${module_dir}/_types.py;${module_dir}/_zephrane.pyi;${module_dir}/py.typed;${python_doc_dir}/copyright;${python_doc_dir}/changelog.gz"
        -DPYTHON_DIR=${ZEPHRANE_PYTHON_INSTALL_DIR} -DPYTHON=${Python_EXECUTABLE}
        -DPACKAGE=${python_package} -DVERSION=${PROJECT_VERSION}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/check_python_package.cmake)
add_test(NAME python_package_lintian
    COMMAND ${LINTIAN} --fail-on error,warning --display-info ${python_deb_file})
