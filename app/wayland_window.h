#pragma once

class QWidget;

// On Wayland, keeps the shown top-level window out of the maximised and full-screen states, which
// a window of fixed size cannot take there: Qt's own title bar offers maximise whatever the
// window asks for. Under X11 the window manager decides, and nothing is changed.
void DeclineMaximisedOnWayland(QWidget& window);
