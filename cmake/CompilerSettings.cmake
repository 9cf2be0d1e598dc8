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
