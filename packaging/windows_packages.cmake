# For Windows: zephrane-2.0.0-win64-setup.exe (NSIS), which installs the window and
# zephrane-cli into Program Files with a Start-menu entry, an entry in the installed
# programs and an uninstaller, and zephrane-2.0.0-win64.zip, the same files for users who
# may not install software. Both programs link everything statically, so no DLL comes
# along; the licence texts do, Qt's among them, with where its source and ours are.
if(NOT ZEPHRANE_QT_WINDOWS_PREFIX)
    message(FATAL_ERROR "The Windows packages need the Qt of cmake/build-qt-windows (the windows preset)")
endif()

# Which source the static Qt was built from, for the notice on where to find it.
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev-tools
    OUTPUT_VARIABLE QT_DEBIAN_VERSION COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "+" "%2B" QT_DEBIAN_VERSION_IN_URL "${QT_DEBIAN_VERSION}")
configure_file(SOURCES.txt.in ${CMAKE_CURRENT_BINARY_DIR}/SOURCES.txt @ONLY NEWLINE_STYLE CRLF)
# Texts with Windows line ends, so that Notepad of any age shows them right.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
    @ONLY NEWLINE_STYLE CRLF)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/SOURCES.txt
    DESTINATION .)
install(DIRECTORY ${ZEPHRANE_QT_WINDOWS_PREFIX}/share/qt-licences/ DESTINATION qt-licences)

# The values below reach the installer script as written here (quotes, backslashes, $).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_FILE_NAME zephrane-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Zephrane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zephrane)
set(CPACK_PACKAGE_EXECUTABLES zephrane Zephrane)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)

# A 64-bit installer, so that it writes to the 64-bit registry and Program Files. The
# uninstaller removes the install folder's key; the publisher's key above it goes too once
# the uninstall succeeded, when nothing else of the publisher's is left in it.
set(CPACK_NSIS_DEFINES "Target amd64-unicode
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"
FunctionEnd")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Zephrane)
set(CPACK_NSIS_DISPLAY_NAME Zephrane)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/zephrane.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/zephrane.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME zephrane.exe)
set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
set(CPACK_NSIS_HELP_LINK ${PROJECT_HOMEPAGE_URL})
set(CPACK_NSIS_CONTACT "zephrane@corvella.example.org")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")

# The installer and the zip need names of their own (see windows_package_names.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows_package_names.cmake)
