# 64-bit Windows: Debian's MinGW-w64 with the static Qt that cmake/build-qt-windows makes (on
# the first configure of a machine it builds Qt, which takes a while; later ones find it in
# the cache). Tests run under Wine.
if(NOT ZEPHRANE_QT_WINDOWS_PREFIX)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../build-qt-windows
        OUTPUT_VARIABLE ZEPHRANE_QT_WINDOWS_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE qt_build_result)
    if(NOT qt_build_result EQUAL 0)
        message(FATAL_ERROR "No Qt for Windows: cmake/build-qt-windows failed")
    endif()
    set(ZEPHRANE_QT_WINDOWS_PREFIX ${ZEPHRANE_QT_WINDOWS_PREFIX}
        CACHE PATH "The static Qt for Windows (cmake/build-qt-windows)")
endif()
# The test compilations CMake runs take the same Qt without asking the script again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZEPHRANE_QT_WINDOWS_PREFIX)

# Qt's toolchain file finds Qt in its own folder and takes the host's moc, rcc and uic; it
# would load the compilers' file from where Qt was built, which need not exist any more.
set(QT_CHAINLOAD_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-compilers.cmake)
include(${ZEPHRANE_QT_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake)

# What users download: every function and datum in a section of its own, so that the linker
# drops what no one calls, and no symbols.
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--gc-sections -s")

# The tests run under Wine, in a prefix of the build's own (see run-under-wine).
find_program(WINE64 wine64 HINTS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../run-under-wine ${WINE64} ${CMAKE_BINARY_DIR}/wine-prefix)
