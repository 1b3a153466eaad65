#include "app/failure_box.h"

#include <QString>

// X11 and Wayland sessions hand a program's stderr to the terminal it was started from or to the
// session's log, so the line written there is all the user needs.
void ShowFailureBox(const QString&) {}
