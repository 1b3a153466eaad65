#pragma once

// The program's exit statuses, as the README lists them.
namespace ExitStatus {
// Qt itself ends the program with 1 when the connection to the display breaks later.
constexpr int NoDisplay = 1;
constexpr int BrokenArtwork = 2;
constexpr int NoPlatformPlugin = 3;
}  // namespace ExitStatus
