#pragma once

// What screen readers meet in the window: Form1 as a window, each picture surface as one
// graphic (the map as a canvas, the picture holders as graphics), spoken by the accessible name
// and description its owner sets. The map's inner drawing area belongs to the map and is no stop
// of its own.
// Call before anything asks for these widgets' accessible interfaces; calling again is harmless.
void InstallAccessibleRoles();
