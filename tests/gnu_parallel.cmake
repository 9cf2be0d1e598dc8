# zephrane-cli run by GNU parallel over blocks of the input prints, in the plain format, what
# one run over the whole input prints.
#   cmake -DPARALLEL=... -DCLI=... -DGOLDEN=... -DWORK_DIR=... -P gnu_parallel.cmake
# The input: the formula column of the golden table, thousands of formulas and errors.
file(MAKE_DIRECTORY ${WORK_DIR})
file(READ ${GOLDEN} table)
string(REGEX REPLACE "\t[^\n]*" "" formulas "${table}")
set(INPUT ${WORK_DIR}/formulas.txt)
file(WRITE ${INPUT} "${formulas}")
execute_process(COMMAND ${CLI} INPUT_FILE ${INPUT} OUTPUT_FILE ${WORK_DIR}/single.txt
    ERROR_QUIET)
# parallel keeps its settings under $HOME: a fresh one, so that nothing outside is touched.
set(ENV{HOME} ${WORK_DIR})
execute_process(
    COMMAND ${PARALLEL} --will-cite --pipe --keep-order -j2 --block 4k ${CLI}
    INPUT_FILE ${INPUT} OUTPUT_FILE ${WORK_DIR}/blocks.txt ERROR_QUIET)
file(READ ${WORK_DIR}/single.txt single)
file(READ ${WORK_DIR}/blocks.txt blocks)
string(LENGTH "${single}" length)
if(length LESS 15000)
    message(FATAL_ERROR "one run printed only ${length} bytes")
endif()
if(NOT single STREQUAL blocks)
    message(FATAL_ERROR "parallel --pipe --keep-order printed other lines than one run")
endif()
