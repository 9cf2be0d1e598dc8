# 32-bit x86 Linux with SSE2 arithmetic; the tests run under qemu-user.
set(cross_triplet i686-linux-gnu)
set(cross_processor i686)
set(cross_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
