#pragma once

class QWidget;

// On X11, asks the window manager for a frame that cannot resize, minimise or maximise the
// top-level window, whose size is fixed: the Motif hints that Qt writes offer the resize function
// and resize handles whatever the size. The hints are set before each time the window is shown,
// and set again whenever Qt rewrites them. Call before the window is first shown. On any other
// platform it does nothing.
void AskForFixedFrameOnX11(QWidget& window);
