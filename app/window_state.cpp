#include "app/window_state.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace {

// A window manager that puts the window back into the state within this time of its being
// declined insists, and is not asked again: asking would only go on for as long as it answers.
// A user who asks again takes longer than that.
constexpr qint64 InsistenceMilliseconds = 1000;

// Owned by the window.
class StateDecliner final : public QObject {
 public:
  StateDecliner(QWidget& window, QWindow& surface, bool wayland)
      : QObject(&window), Window(window), Surface(surface), Wayland(wayland) {
    // Queued: the call runs outside the handling of the event that brought the state, and on
    // Wayland before Qt reads the compositor's answer to a request of its title bar.
    connect(&surface, &QWindow::windowStateChanged, this, &StateDecliner::Decline,
            Qt::QueuedConnection);
  }

 private:
  void Decline(Qt::WindowState state) {
    if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen) return;
    if (LastDecline.isValid() && !LastDecline.hasExpired(InsistenceMilliseconds)) return;
    LastDecline.start();
    // On X11 this asks the window manager to take the state off (_NET_WM_STATE), and the window
    // manager gives the window back its size and place from before the state.
    Surface.setWindowStates(Qt::WindowNoState);
    if (!Wayland) return;
    // xdg-shell requires a maximised or full-screen window to take the size the compositor
    // gives, from its first frame after accepting the state. Qt 6.4 keeps the fixed size, and
    // weston ends the connection for that frame; Qt 6.8 grows the window past its fixed size.
    // Qt's title bar sets the state on the window and its request is on its way: Qt cannot
    // take it back, since it withdraws only states the compositor has granted. Taking down the
    // window's surface before the compositor's answer is read withdraws the request with it;
    // the window comes back in the normal state.
    Window.hide();
    Window.show();
  }

  QWidget& Window;
  QWindow& Surface;
  const bool Wayland;
  QElapsedTimer LastDecline;
};

}  // namespace

void DeclineMaximisedAndFullScreen(QWidget& window) {
  const QString platform = QGuiApplication::platformName();
  const bool wayland = platform == u"wayland";
  if (!wayland && platform != u"xcb") return;
  QWindow* surface = window.windowHandle();
  if (!surface) return;
  new StateDecliner(window, *surface, wayland);
}
