# Linux on 32-bit x86 (float arithmetic on the x87 unit), cross-built and tested under qemu-user.
set(cross_triplet i686-linux-gnu)
set(cross_processor i686)
set(cross_qemu i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
