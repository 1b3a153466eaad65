// Prints, for font_fallback_test, the family that Qt resolves for the window's labels and
// whether the installed fonts show the window's Japanese texts (1 or 0), one per line. The test
// runs it under fontconfig setups of its own, which a process reads once, when Qt starts.

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <cstdio>

#include "map/random_source.h"
#include "ui/artwork.h"
#include "ui/form1.h"
#include "ui/japanese_font.h"

int main(int argc, char** argv) {
  const QApplication application(argc, argv);
  QString error;
  const auto artwork = LoadArtwork(error);
  if (!artwork) {
    std::fprintf(stderr, "font_probe: %s\n", error.toLocal8Bit().constData());
    return 2;
  }
  ClockSeededSource random;
  const Form1 window(random, *artwork);
  const auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
  if (!label) return 2;
  std::printf("%s\n%d\n", QFontInfo(label->font()).family().toUtf8().constData(),
              InstalledFontsShowJapaneseTexts(label->font()) ? 1 : 0);
  return 0;
}
