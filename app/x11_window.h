#pragma once

#include <xcb/xcb.h>

class QWidget;

// The atom named, or XCB_ATOM_NONE if the server gives none.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

// The X11 window of a top-level widget as it is now, or XCB_WINDOW_NONE before it has one: Qt
// makes a new one for some changes of the flags without the widget's knowing.
xcb_window_t NativeWindow(const QWidget& window);

// The X11 connection of Qt's X11 platform, or null on any other platform. Only the X11
// platform's windows are X11 windows; others may answer for X11 too: the offscreen platform
// gives the interface, with no connection, for its OpenGL support.
xcb_connection_t* X11Connection();
