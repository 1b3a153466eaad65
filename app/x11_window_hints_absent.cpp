#include "app/x11_window_hints.h"

// Built where Qt has no X11 platform, so no window is ever an X11 window.
void AskForFixedFrameOnX11(QWidget&) {}
