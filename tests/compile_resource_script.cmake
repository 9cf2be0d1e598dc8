# Compiles the Windows resource script with the MinGW resource compiler, then reads the
# compiled resources back as a script and checks the version record, the manifest and the
# icon that a Windows build would carry.
#
#   cmake -DWINDRES=... -DRESOURCE_SCRIPT=... -DWORK_DIR=... -DVERSION=2,0,0,0
#         -DVERSION_TEXT=2.0.0.0 -P compile_resource_script.cmake

file(MAKE_DIRECTORY ${WORK_DIR})
# windres preprocesses with the MinGW compiler by default; the host's cpp does as well,
# since the script includes no Windows header.
execute_process(
    COMMAND ${WINDRES} --preprocessor=cpp -i ${RESOURCE_SCRIPT} -O res -o ${WORK_DIR}/zephrane.res
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "windres could not compile ${RESOURCE_SCRIPT}")
endif()
execute_process(
    COMMAND ${WINDRES} -i ${WORK_DIR}/zephrane.res -O rc -o ${WORK_DIR}/decompiled.rc
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "windres could not read back ${WORK_DIR}/zephrane.res")
endif()

file(READ ${WORK_DIR}/decompiled.rc decompiled)
# windres writes a comma and a blank between the four numbers, and doubles quotes inside
# the manifest's text.
string(REPLACE "," ", " version_numbers "${VERSION}")
set(expected
    "FILEVERSION ${version_numbers}\n"
    "PRODUCTVERSION ${version_numbers}\n"
    "VALUE \"FileVersion\", \"${VERSION_TEXT}\""
    "VALUE \"ProductVersion\", \"${VERSION_TEXT}\""
    "VALUE \"ProductName\", \"Zephrane\""
    "VALUE \"CompanyName\", \"Corvella\""
    "VALUE \"FileDescription\", \""
    "1 24 /* RT_MANIFEST */"
    "name=\"\"Microsoft.Windows.Common-Controls\"\" version=\"\"6.0.0.0\"\""
    "level=\"\"asInvoker\"\""
    "Type: group icon")
foreach(text IN LISTS expected)
    string(FIND "${decompiled}" "${text}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "The compiled resources lack: ${text}")
    endif()
endforeach()
