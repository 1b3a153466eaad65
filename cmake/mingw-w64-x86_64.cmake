# Cross-compiles for 64-bit Windows with Debian's mingw-w64 toolchain, its posix thread model
# (g++-mingw-w64-x86-64-posix), which std::thread and Qt need. Qt for Windows and Kelvaro are
# both built with this file, so each Windows quirk of the build lives here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# Headers and libraries come from the mingw sysroot only, never from the build machine; CMake
# packages (such as Qt for Windows, named by CMAKE_PREFIX_PATH) are looked for wherever given.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Address space layout randomisation with 64-bit addresses and data execution prevention, as
# Windows expects of every program and DLL; and no link time in the PE header, so that two
# builds give the same bytes.
string(CONCAT windows_link_flags
  "-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${windows_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${windows_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${windows_link_flags}")
