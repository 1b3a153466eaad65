#include "app/wayland_exit.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

// GCC says so with a macro, Clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KELVARO_LEAK_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define KELVARO_LEAK_SANITIZER
#endif
#endif
#ifdef KELVARO_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

void ExitBeforeWaylandTeardown(int status) {
  if (QGuiApplication::platformName() != u"wayland") return;
  // Qt's Wayland plugin reads the connection on two threads of its own, one for the main event
  // queue, one for frame callbacks, and its teardown stops them one after the other. When the
  // first is told to stop just after the main thread has prepared a read for it, and before it
  // has run again, it quits without reading or cancelling; libwayland then counts a reader that
  // never comes, and the second thread waits for it in wl_display_read_events once anything
  // arrives, while the teardown waits for the second thread: the window is gone and the process
  // hangs. Qt 6.4 and 6.8 both stop their threads so, and a busy machine makes the gap likely.
  // Ending the process instead closes the connection, and the compositor frees what was left on
  // it.
  std::fflush(nullptr);
#ifdef KELVARO_LEAK_SANITIZER
  // What the program made is destroyed by now, so anything of it lost is found as at exit; what
  // Qt's application object still holds is reachable and, freed by the operating system, no
  // leak.
  __lsan_do_leak_check();
#endif
  std::_Exit(status);
}
