#pragma once

// What screen readers meet in the window: Form1 as a window, each picture surface as one
// graphic (the map as a canvas, the picture holders as graphics), spoken by the accessible name
// and description its owner sets. The widgets inside the map belong to the map and are no stops
// of their own.
// Call once the application object exists and before any widget does: Qt keeps the first
// interface it makes for a widget, and may make it while the widget is still being built (Qt 6.8
// makes the window's when its title is set). Calling again is harmless.
void InstallAccessibleRoles();
