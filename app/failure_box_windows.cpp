#include "app/failure_box.h"

#include <windows.h>

#include <QString>

void ShowFailureBox(const QString& line) {
  // No window of the program's own exists by then, so the box has no owner.
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(line.utf16()), L"Kelvaro",
              MB_OK | MB_ICONERROR);
}
