# Linux on 64-bit Arm, cross-built and tested under qemu-user.
set(cross_triplet aarch64-linux-gnu)
set(cross_processor aarch64)
set(cross_qemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
