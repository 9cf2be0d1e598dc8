# A Windows program runs from the zip with nothing beside it: it imports only DLLs that
# every Windows 10 and 11 has, none of MinGW's (libstdc++, libgcc, libwinpthread) or Qt's.
# The window must also be a Windows program proper, not a console one: started from the
# Start menu, it opens no console window.
#
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAM=zephrane.exe -DSUBSYSTEM=GUI|CUI
#         -P windows_imports.cmake

cmake_minimum_required(VERSION 3.25)

# API set names (api-ms-win-...) are resolved by the Windows 8 and later loader itself.
set(system_dlls advapi32 authz bcrypt comctl32 comdlg32 crypt32 d3d9 d3d11 dwmapi dwrite dxgi gdi32
    imm32 kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 setupapi shcore shell32 shlwapi
    user32 userenv uxtheme version winmm ws2_32 wtsapi32)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "no imported DLL found in ${PROGRAM}: is it a Windows program?")
endif()
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    string(REGEX REPLACE "\\.dll$" "" dll "${dll}")
    if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-core-")
        message(FATAL_ERROR "${PROGRAM} needs ${dll}.dll, which Windows does not bring")
    endif()
endforeach()

if(NOT headers MATCHES "Subsystem[ \t]+[0-9a-f]+[ \t]+\\(Windows ${SUBSYSTEM}\\)")
    string(REGEX MATCH "Subsystem[^\n]+" found "${headers}")
    message(FATAL_ERROR "${PROGRAM} is not a Windows ${SUBSYSTEM} program: ${found}")
endif()
message(STATUS "Imports: ${imports}")
