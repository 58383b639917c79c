# Linux on 32-bit little-endian MIPS, cross-built and tested under qemu-user.
set(cross_triplet mipsel-linux-gnu)
set(cross_processor mips)
set(cross_qemu mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
