#include <windows.h>

#include <QSettings>
#include <QString>
#include <cstdio>

#include "app/japanese_font_hint.h"

namespace {

constexpr char Line[] =
    "kelvaro: no installed font can show the window's Japanese texts; install the Japanese "
    "Supplemental Fonts, under Optional features in Windows' Settings\n";
constexpr wchar_t BoxText[] =
    L"No font on this computer can show Kelvaro's Japanese texts.\n\n"
    L"Install the Japanese Supplemental Fonts: in Windows' Settings, open Optional features, "
    L"add a feature and pick them. Kelvaro says this once.";

// That the box has been shown: the one thing the program keeps between runs, kept on Windows
// alone, where nobody would see the line on stderr, so that the box comes once rather than at
// every start. The uninstaller removes the key.
constexpr char ShownKey[] = "HKEY_CURRENT_USER\\Software\\Kelvaro";
constexpr char ShownValue[] = "JapaneseFontHintShown";

}  // namespace

void HintAtMissingJapaneseFont() {
  std::fputs(Line, stderr);
  QSettings settings(QString::fromLatin1(ShownKey), QSettings::NativeFormat);
  if (settings.value(QString::fromLatin1(ShownValue)).toBool()) return;
  settings.setValue(QString::fromLatin1(ShownValue), true);
  settings.sync();
  // Over the window, which has just been shown and is the active one: the box stands over what
  // it explains, and the window waits for it.
  MessageBoxW(GetActiveWindow(), BoxText, L"Kelvaro", MB_OK | MB_ICONWARNING);
}
