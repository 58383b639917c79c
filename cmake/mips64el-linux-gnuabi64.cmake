# Linux on 64-bit little-endian MIPS, cross-built and tested under qemu-user.
set(cross_triplet mips64el-linux-gnuabi64)
set(cross_processor mips64)
set(cross_qemu mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
