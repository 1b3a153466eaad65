#pragma once

// The program's exit statuses, as the README lists them.
namespace ExitStatus {
// No display could be opened, or the connection to it broke later: Qt's X11 plugin ends the
// program with 1 itself, and ExitWithNoDisplayWhenWaylandBreaks makes the Wayland one do so.
constexpr int NoDisplay = 1;
constexpr int BrokenArtwork = 2;
constexpr int NoPlatformPlugin = 3;
}  // namespace ExitStatus
