#include "app/wayland_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void DeclineMaximisedOnWayland(QWidget& window) {
  if (QGuiApplication::platformName() != u"wayland") return;
  QWindow* surface = window.windowHandle();
  if (!surface) return;
  // xdg-shell requires a maximised or full-screen window to take the size the compositor gives,
  // from its first frame after accepting the state. Qt 6.4 keeps the fixed size, and weston ends
  // the connection for that frame; Qt 6.8 grows the window past its fixed size. Qt's title bar
  // sets the state on the window and its request is on its way: Qt cannot take it back, since it
  // withdraws only states the compositor has granted. Taking down the window's surface before
  // the compositor's answer is read withdraws the request with it; the window comes back in the
  // normal state. A queued call runs before Qt reads that answer, and outside the title bar's
  // own event handling.
  QObject::connect(
      surface, &QWindow::windowStateChanged, &window,
      [surface, &window](Qt::WindowState state) {
        if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen) return;
        surface->setWindowStates(Qt::WindowNoState);
        window.hide();
        window.show();
      },
      Qt::QueuedConnection);
}
