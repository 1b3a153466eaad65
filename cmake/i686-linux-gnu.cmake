# Builds for 32-bit x86 with Debian's i686 cross compiler (g++-i686-linux-gnu), whose floating
# point runs on the x87 unit as on Debian's i386 port. The programs are linked statically, so an
# amd64 kernel runs them as they are, without i386 libraries installed beside its own.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triplet i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
