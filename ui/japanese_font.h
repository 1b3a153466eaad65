#pragma once

class QFont;

// Whether the installed fonts can show every character of the window's Japanese texts (the
// button's caption and the fixed parts of the readouts) when they are drawn in font. A character
// that font lacks counts as shown when Qt can take it from any other installed font, as it does
// when it draws; only where no installed font has it would the window show an empty box.
bool InstalledFontsShowJapaneseTexts(const QFont& font);
