#pragma once

class QString;
class Form1;

// Everything the web page does differently from the desktop program, in one place.

// Makes the font built into the page, a subset of IPA P Gothic under a name of its own, the one
// the window's Japanese font names resolve to: a browser offers Qt no installed fonts. False when
// the font could not be read, and the window's Japanese would be drawn as empty boxes.
bool UseBuiltInFont();

// Shows the window at its own size and place: Qt for WebAssembly maximises a window that is
// plainly shown, and lets a double click on its title bar maximise it, which the window undoes.
// When the window is closed, the page is told that Kelvaro has ended.
// (A tap needs nothing here: Qt turns it into the pointer moving to the tapped point and
// pressing there, so the readout shows the tapped cell and the unit walks as on a click.)
void ShowInPage(Form1& window);

// Tells the page that Kelvaro could not start, and why.
void ReportBrokenPage(const QString& error);
