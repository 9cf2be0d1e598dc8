# Weights must come out bit-identical on every compiler and CPU, so the compiler may not fuse
# a multiply and an add into one instruction (that skips a rounding step), and on 32-bit x86
# the arithmetic must stay in SSE registers instead of the 80-bit x87 stack.
if(MSVC)
    # /fp:precise is the default; stated here because /fp:fast or /fp:contract would change results.
    add_compile_options(/fp:precise)
else()
    add_compile_options(-ffp-contract=off)
    # Emscripten calls its processor x86 too, but WebAssembly's doubles are IEEE doubles.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$"
       AND NOT EMSCRIPTEN)
        add_compile_options(-msse2 -mfpmath=sse)
    endif()
endif()

# Release builds are optimised across files at link time: a line of zephrane-cli passes through
# the reader, the evaluator and the number texts, each in files of their own, and inlining
# across them saves about a tenth of the work a line in the record formats. The link compiles
# the code again, so it gets the floating-point options too. (Emscripten's link-time
# optimisation is a different tool chain, left out.)
if(ZEPHRANE_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT EMSCRIPTEN)
    include(CheckIPOSupported)
    check_ipo_supported(RESULT ZEPHRANE_LTO_SUPPORTED OUTPUT ZEPHRANE_LTO_MESSAGE LANGUAGES CXX)
    if(ZEPHRANE_LTO_SUPPORTED)
        set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
        if(NOT MSVC)
            add_link_options(-ffp-contract=off)
        endif()
    else()
        message(STATUS "Link-time optimisation not available: ${ZEPHRANE_LTO_MESSAGE}")
    endif()
endif()

# Warnings apply to our own targets only; third-party headers come in as system headers.
function(zephrane_target_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${ZEPHRANE_WERROR}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
            $<$<BOOL:${ZEPHRANE_WERROR}>:-Werror>)
    endif()
endfunction()
