# Linux on 64-bit little-endian POWER, cross-built and tested under qemu-user.
set(cross_triplet powerpc64le-linux-gnu)
set(cross_processor ppc64le)
set(cross_qemu ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
