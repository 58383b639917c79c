# Linux on 32-bit Arm with hardware floating point (armhf), cross-built and tested under qemu-user.
set(cross_triplet arm-linux-gnueabihf)
set(cross_processor arm)
set(cross_qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
