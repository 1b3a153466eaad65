#pragma once

class QWidget;

// Keeps the shown top-level window, whose size is fixed, out of the maximised and full-screen
// states, on the X11 and Wayland platforms. A window manager may put it there whatever its hints
// ask: several X11 ones grow it on a full-screen request or a key of their own, and Qt's own
// Wayland title bar offers maximise. Each time the window enters one of these states it asks to
// leave it again, once: a state that the window manager brings back at once is its own choice,
// and stays. Call once the window is shown; on any other platform it does nothing.
void DeclineMaximisedAndFullScreen(QWidget& window);
