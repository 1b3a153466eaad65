#include "app/x11_state_report.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QWidget>

#include "app/x11_window.h"

namespace {

// Owned by the window.
class DeletedStateReport final : public QObject, public QAbstractNativeEventFilter {
 public:
  DeletedStateReport(QWidget& window, xcb_connection_t* connection)
      : QObject(&window), Window(window), StateAtom(InternAtom(connection, "_NET_WM_STATE")) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  // Qt passes the event on as the filter leaves it: as a new value, it makes Qt read the
  // property, which is gone, and which Qt then takes for no state at all.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    auto* change = static_cast<xcb_property_notify_event_t*>(message);
    if (StateAtom != XCB_ATOM_NONE && change->atom == StateAtom &&
        change->state == XCB_PROPERTY_DELETE && change->window == NativeWindow(Window))
      change->state = XCB_PROPERTY_NEW_VALUE;
    return false;
  }

 private:
  QWidget& Window;
  const xcb_atom_t StateAtom;
};

}  // namespace

void ReportDeletedStatesOnX11(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection) new DeletedStateReport(window, connection);
}
