#pragma once

class QWidget;

// On X11, lets Qt see that the window manager has taken every state off the top-level window
// when it does so by deleting _NET_WM_STATE, as fluxbox does and EWMH allows. Qt reads the
// property only when it is written, so it would go on taking the window for full screen or
// maximised, and would miss the next time the window is put there. Call before the window is
// first shown; on any other platform it does nothing.
void ReportDeletedStatesOnX11(QWidget& window);
