#pragma once

#include "app/platform_choice.h"

// Holds back Qt's messages while the application object is being made. If Qt gives up there, the
// program opens with one line naming the cause and exits instead of aborting:
// - "kelvaro: no display could be opened", exit status 1, when the platform plugin loaded but no
//   display answered;
// - "kelvaro: the Qt platform plugin "NAME" could not be loaded", exit status 3, when the plugin
//   is missing or failed to load, with "; install PACKAGE" after it for the X11 and Wayland
//   plugins.
// The cause is that of the first platform Qt tried, the one the user or the program meant. Qt's
// own messages follow the line unchanged, its fatal one last. If the start-up goes on, Release
// hands the held messages on, without those of a failed X11 attempt when the program's own
// choice fell back to Wayland.
class StartupGuard {
 public:
  explicit StartupGuard(PlatformChoice choice);
  ~StartupGuard();
  StartupGuard(const StartupGuard&) = delete;
  StartupGuard& operator=(const StartupGuard&) = delete;

  void Release();

 private:
  PlatformChoice Choice;
};
