#pragma once

// Tells the user that no installed font can show the window's Japanese texts, and what to
// install, where the user will see it: on stderr; and on Windows, where a GUI program's stderr
// reaches nobody, also in a box over the program's window, which has just been shown and is the
// active one, the first time only.
void HintAtMissingJapaneseFont();
