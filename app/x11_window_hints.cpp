#include "app/x11_window_hints.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/x11_window.h"

namespace {

// The words of _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
using MotifHints = std::array<std::uint32_t, 5>;
constexpr std::uint32_t HasFunctions = 1U << 0;
constexpr std::uint32_t HasDecorations = 1U << 1;
// In the functions or decorations word, bit 0 turns the list into "all but those listed".
constexpr std::uint32_t AllBut = 1U << 0;
constexpr std::uint32_t ResizeFunction = 1U << 1;
constexpr std::uint32_t MinimiseFunction = 1U << 3;
constexpr std::uint32_t MaximiseFunction = 1U << 4;
constexpr std::uint32_t AllFunctions = 0x3EU;
constexpr std::uint32_t ResizeHandles = 1U << 2;
constexpr std::uint32_t MinimiseButton = 1U << 5;
constexpr std::uint32_t MaximiseButton = 1U << 6;
constexpr std::uint32_t AllDecorations = 0x7EU;

// A functions or decorations word as the plain list of what it grants: all of them where the
// word is not set, as a window manager reads it.
std::uint32_t Granted(bool set, std::uint32_t word, std::uint32_t all) {
  if (!set) return all;
  return (word & AllBut) ? all & ~word : word;
}

// The hints Qt wrote, less what a window of fixed size cannot do.
MotifHints FixedFrame(MotifHints hints) {
  hints[1] = Granted(hints[0] & HasFunctions, hints[1], AllFunctions) &
             ~(ResizeFunction | MinimiseFunction | MaximiseFunction);
  hints[2] = Granted(hints[0] & HasDecorations, hints[2], AllDecorations) &
             ~(ResizeHandles | MinimiseButton | MaximiseButton);
  hints[0] |= HasFunctions | HasDecorations;
  return hints;
}

template <typename Reply>
using ReplyHolder = std::unique_ptr<Reply, decltype(&std::free)>;

// Qt writes the Motif hints whenever the window's native window is made or its flags change;
// this keeps them those of a fixed frame. Owned by the window.
class FixedFrameKeeper final : public QObject, public QAbstractNativeEventFilter {
 public:
  FixedFrameKeeper(QWidget& window, xcb_connection_t* connection)
      : QObject(&window),
        Window(window),
        Connection(connection),
        HintsAtom(InternAtom(connection, "_MOTIF_WM_HINTS")) {
    window.installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  // The show event comes once the native window exists and before it is mapped.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) Keep();
    return false;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->atom == HintsAtom && change->window == NativeWindow(Window)) Keep();
    return false;
  }

 private:
  // Rewrites the hints only where they differ, so the change this makes does not call for
  // another.
  void Keep() {
    const xcb_window_t native = NativeWindow(Window);
    if (native == XCB_WINDOW_NONE || HintsAtom == XCB_ATOM_NONE) return;
    const MotifHints written = Read(native);
    const MotifHints wanted = FixedFrame(written);
    if (wanted == written) return;
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, native, HintsAtom, HintsAtom, 32,
                        static_cast<std::uint32_t>(wanted.size()), wanted.data());
    xcb_flush(Connection);
  }

  // The hints as written, all words 0 where there are none.
  MotifHints Read(xcb_window_t native) const {
    MotifHints hints{};
    const auto request = xcb_get_property(Connection, 0, native, HintsAtom, HintsAtom, 0,
                                          static_cast<std::uint32_t>(hints.size()));
    const ReplyHolder<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(Connection, request, nullptr), &std::free);
    if (reply && reply->format == 32) {
      const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
      std::memcpy(hints.data(), xcb_get_property_value(reply.get()),
                  std::min(length, sizeof(hints)));
    }
    return hints;
  }

  QWidget& Window;
  xcb_connection_t* const Connection;
  const xcb_atom_t HintsAtom;
};

}  // namespace

void AskForFixedFrameOnX11(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection) new FixedFrameKeeper(window, connection);
}
