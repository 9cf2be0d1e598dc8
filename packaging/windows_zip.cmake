# zephrane-cli-2.0.0-win64.zip: one folder with zephrane-cli.exe (linked statically, so no
# DLL has to come along), the README and the licence.
if(ZEPHRANE_BUILD_GUI)
    message(FATAL_ERROR "The Windows zip holds zephrane-cli only: configure with ZEPHRANE_BUILD_GUI=OFF")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME zephrane-cli-${PROJECT_VERSION}-win64)
