# Linux on 64-bit RISC-V, cross-built and tested under qemu-user.
set(cross_triplet riscv64-linux-gnu)
set(cross_processor riscv64)
set(cross_qemu riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
