# nlohmann/json (Debian's nlohmann-json3-dev) escapes zephrane-cli's JSON strings. It is
# header-only, so the build machine's copy serves every target. A cross build looks for
# packages only in the target's root, and must not see the build machine's /usr/include
# (its C library headers would shadow the target's), so there the headers are copied into
# a folder of the build's own.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(nlohmann_json 3.11 REQUIRED)
    return()
endif()
find_path(NLOHMANN_JSON_HOST_INCLUDE_DIR nlohmann/json.hpp
    PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_headers ${PROJECT_BINARY_DIR}/json-headers)
file(COPY ${NLOHMANN_JSON_HOST_INCLUDE_DIR}/nlohmann DESTINATION ${json_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${json_headers})
