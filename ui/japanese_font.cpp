#include "ui/japanese_font.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QStringView>

#include "ui/window_texts.h"

bool InstalledFontsShowJapaneseTexts(const QFont& font) {
  // The metrics answer through the same substitution that drawing uses, so with the window's
  // font, whose first families are Japanese, the answer costs one look-up per character and
  // loads no font that painting would not load anyway.
  const QFontMetrics metrics(font);
  for (const QStringView text : JapaneseTexts) {
    for (const uint character : text.toUcs4()) {
      if (!metrics.inFontUcs4(character)) return false;
    }
  }
  return true;
}
