# Linux on 32-bit Arm with floating point in software (armel), cross-built and tested under
# qemu-user.
set(cross_triplet arm-linux-gnueabi)
set(cross_processor arm)
set(cross_qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
