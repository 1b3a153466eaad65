#include "app/platform_choice.h"

#include <QtGui/qtguiglobal.h>
#include <QByteArray>
#include <QtGlobal>

PlatformChoice ChoosePlatform() {
  // A platform the user names wins, as in every Qt program.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return PlatformChoice::LeftToQt;
  // Only a Qt built with its X11 platform plugin can use an X server. Qt for Windows has none,
  // and would find no platform in "xcb;wayland", though Wine passes DISPLAY on to it.
  if (!QT_CONFIG(xcb)) return PlatformChoice::LeftToQt;
  // DISPLAY is read for one purpose only, as Qt itself reads it: to learn whether the host's
  // windowing facility offers an X server. It configures nothing. Where it does, the window goes
  // there before Wayland, even in a Wayland session: an X window manager gives the window the
  // fixed border without minimise and maximise buttons that it asks for, which Qt's own Wayland
  // title bar does not. Qt falls back to Wayland when no X server answers.
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return PlatformChoice::LeftToQt;
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
  return PlatformChoice::X11ThenWayland;
}
