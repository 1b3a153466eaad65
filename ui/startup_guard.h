#pragma once

// Holds back Qt's messages while the application object is being made. If Qt gives up there
// (it does when no display can be opened), the program says so in one line and exits with code
// 1 instead of aborting; otherwise Release hands the held messages on unchanged.
class StartupGuard {
 public:
  StartupGuard();
  ~StartupGuard();
  StartupGuard(const StartupGuard&) = delete;
  StartupGuard& operator=(const StartupGuard&) = delete;

  void Release();
};
