# A cross build for Linux with Debian's cross toolchain for `cross_triplet` (package
# g++-<triplet>), whose programs run under qemu-user (package qemu-user-static) with the cross
# sysroot: ctest runs the tests through it, and so do the tests the programs they start. The
# toolchain file of each target sets cross_triplet, cross_processor and cross_qemu, then includes
# this one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})
set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SCAMBIO_QEMU qemu-${cross_qemu}-static)
if(NOT SCAMBIO_QEMU)
    message(FATAL_ERROR "qemu-${cross_qemu}-static not found (Debian package qemu-user-static)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${SCAMBIO_QEMU} -L /usr/${cross_triplet})
