#pragma once

class QWidget;

// Tells the user that no installed font can show the window's Japanese texts, and what to
// install, where the user will see it: on stderr; and on Windows, where a GUI program's stderr
// reaches nobody, also in a box over window, once the window shows, and only the first time.
void HintAtMissingJapaneseFont(QWidget& window);
