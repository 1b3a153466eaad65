# Builds for 64-bit Arm with Debian's cross compiler (g++-aarch64-linux-gnu). The programs are
# linked statically and run under qemu-user, which then needs no Arm libraries to load them.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triplet aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
# CTest and the listing of each GoogleTest program's tests run the programs through it.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
