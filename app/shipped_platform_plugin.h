#pragma once

class QString;

// Where the program carries its own Qt platform plugin beside it, as on Windows
// (platforms\qwindows.dll), whether that plugin is there and loads: the line that says which
// file is missing or broken and what to do, or an empty string where it loads. It loads the
// plugin as Qt would, before the application object is made, so that a broken download is told
// in the program's one box rather than in Qt's. Elsewhere the platform plugins come with the
// system's Qt, the start-up guard names the package that holds them, and it returns an empty
// string.
QString ShippedPlatformPluginProblem();
