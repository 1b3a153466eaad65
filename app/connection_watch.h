#pragma once

// From the call on, a broken Wayland connection ends the program with exit status 1, as a broken
// X11 connection does under every Qt. Qt's Wayland plugin ends the program itself once it has
// said why, with a status that depends on the Qt version (1 in Qt 6.4, 255 in Qt 6.8). Call
// once the application object exists; on any other platform it does nothing.
void ExitWithNoDisplayWhenWaylandBreaks();
