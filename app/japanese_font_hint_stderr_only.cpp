#include <cstdio>

#include "app/japanese_font_hint.h"

void HintAtMissingJapaneseFont() {
  std::fputs(
      "kelvaro: no installed font can show the window's Japanese texts; "
      "install fonts-ipafont-gothic\n",
      stderr);
}
