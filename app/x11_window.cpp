#include "app/x11_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  const auto request =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, request, nullptr), &std::free);
  if (!reply) return XCB_ATOM_NONE;
  return reply->atom;
}

xcb_window_t NativeWindow(const QWidget& window) {
  const QWindow* surface = window.windowHandle();
  if (!surface || !surface->handle()) return XCB_WINDOW_NONE;
  return static_cast<xcb_window_t>(surface->winId());
}

xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != u"xcb") return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}
