# Linux on IBM Z, big-endian, cross-built and tested under qemu-user.
set(cross_triplet s390x-linux-gnu)
set(cross_processor s390x)
set(cross_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
