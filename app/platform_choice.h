#pragma once

// Which of Qt's platforms the window is to open on, tried in order.
enum class PlatformChoice {
  // The user's QT_QPA_PLATFORM, or Qt's own order where the host announces no X server.
  LeftToQt,
  // X11 first, Wayland if no X server answers.
  X11ThenWayland,
};

// Makes the choice for Qt; must run before the application object is made.
PlatformChoice ChoosePlatform();
