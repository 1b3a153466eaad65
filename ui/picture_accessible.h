#pragma once

// Screen readers meet each picture surface as one graphic, spoken by the accessible name and
// description its owner sets: the map as a canvas, the picture holders as graphics. The map's
// inner drawing area belongs to the map and is no stop of its own.
// Call before anything asks for the surfaces' accessible interfaces; calling again is harmless.
void InstallPictureAccessibility();
