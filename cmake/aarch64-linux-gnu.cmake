# Builds for 64-bit Arm with Debian's cross compiler (g++-aarch64-linux-gnu). The programs are
# linked statically and run under qemu-user, which then needs no Arm libraries to load them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(cross_triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)

# Headers and libraries come from the cross compiler's sysroot only, never from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked statically, GoogleTest draws one warning from glibc's linker notes: getaddrinfo, which
# only its streaming of results to a socket calls, needs glibc's shared libraries at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# CTest and the listing of each GoogleTest program's tests run the programs through it.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
