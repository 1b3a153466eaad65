// Prints, for font_fallback_test, the family that Qt resolves for the window's labels and
// whether the installed fonts show the window's Japanese texts (1 or 0), one per line. The test
// runs it under fontconfig setups of its own, which a process reads once, when Qt starts.

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <cstdio>

#include "tests/ui/form_fixture.h"
#include "ui/japanese_font.h"

int main(int argc, char** argv) {
  const QApplication application(argc, argv);
  const FormFixture fixture;
  const QFont font = Control<QLabel>(fixture.Window, "Label1")->font();
  std::printf("%s\n%d\n", QFontInfo(font).family().toUtf8().constData(),
              InstalledFontsShowJapaneseTexts(font) ? 1 : 0);
  return 0;
}
