# What the Linux cross-builds share, for the cross compiler of Debian's triplet cross_triplet,
# which the toolchain file that includes this sets first.
set(CMAKE_SYSTEM_NAME Linux)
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
