#pragma once

class QString;

// Shows line, the one that the program has just written to stderr to say why it stops, in a box
// that the user closes, where a desktop program's stderr reaches nobody: on Windows a program of
// the GUI subsystem has no console. Returns once the box is closed. Elsewhere stderr reaches the
// terminal or the session's log, and it does nothing.
void ShowFailureBox(const QString& line);
