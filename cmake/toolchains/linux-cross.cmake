# Linux on another CPU with Debian's cross compiler for `cross_triplet`, statically linked so
# that qemu-user (`cross_qemu`) runs the programs without a system root of that CPU.
# CMAKE_SYSTEM_PROCESSOR (`cross_processor`) is also what tells CompilerSettings.cmake to keep
# 32-bit x86 arithmetic in SSE2 registers.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})

set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_USER ${cross_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_USER})
