#include "ui/japanese_font.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QStringView>
#include <algorithm>

#include "ui/window_texts.h"

bool InstalledFontsShowJapaneseTexts(const QFont& font) {
  // The metrics answer through the same substitution that drawing uses, so with the window's
  // font, whose first families are Japanese, the answer costs one look-up per character and
  // loads no font that painting would not load anyway.
  const QFontMetrics metrics(font);
  return std::ranges::all_of(JapaneseTexts, [&metrics](QStringView text) {
    return std::ranges::all_of(
        text.toUcs4(), [&metrics](uint character) { return metrics.inFontUcs4(character); });
  });
}
