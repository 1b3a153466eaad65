# Builds for 32-bit x86 with Debian's i686 cross compiler (g++-i686-linux-gnu), whose floating
# point runs on the x87 unit as on Debian's i386 port. The programs are linked statically, so an
# amd64 kernel runs them as they are, without i386 libraries installed beside its own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(cross_triplet i686-linux-gnu)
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
