#pragma once

// On Wayland, ends the program here with status, before Qt's teardown of the Wayland
// connection, which can hang; elsewhere it does nothing and main returns status as usual. Call it
// as the last thing main does, once everything the program made is gone and only the
// application object is left. Buffered output is flushed first, and in a LeakSanitizer build
// the leak check that would run at exit runs here.
void ExitBeforeWaylandTeardown(int status);
