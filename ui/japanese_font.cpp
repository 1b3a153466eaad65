#include "ui/japanese_font.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QStringView>
#include <array>

namespace {

// The numbers the readouts carry are ASCII digits, which every font has.
constexpr std::array<QStringView, 5> JapaneseTexts{u"地形再描画", u"横－", u" 縦－",
                                                   u"必要移動力－", u"残り移動力－"};

}  // namespace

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
