# zephrane-cli.exe runs from the zip with nothing beside it: it imports only DLLs that every
# Windows has, none of MinGW's (libstdc++, libgcc, libwinpthread).
#
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAM=zephrane-cli.exe -P windows_imports.cmake

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "no imported DLL found in ${PROGRAM}: is it a Windows program?")
endif()
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll MATCHES "^(kernel32|msvcrt|shell32|user32|advapi32)\\.dll$")
        message(FATAL_ERROR "${PROGRAM} needs ${dll}, which Windows does not bring")
    endif()
endforeach()
message(STATUS "Imports: ${imports}")
