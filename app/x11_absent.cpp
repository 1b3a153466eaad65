#include "app/x11_state_report.h"
#include "app/x11_window_hints.h"

// Built where Qt has no X11 platform, so no window is ever an X11 window.
void AskForFixedFrameOnX11(QWidget&) {}
void ReportDeletedStatesOnX11(QWidget&) {}
