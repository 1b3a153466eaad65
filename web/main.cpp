#include <QApplication>

#include "map/random_source.h"
#include "ui/accessible_roles.h"
#include "ui/artwork.h"
#include "ui/form1.h"
#include "web/page_quirks.h"

// Kelvaro in a web page: the desktop program's window, rules and drawing, started the way a page
// needs. What differs from the desktop is all in page_quirks.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (!UseBuiltInFont()) {
    ReportBrokenPage(QStringLiteral("its built-in font could not be read"));
    return 1;
  }

  QString error;
  const auto artwork = LoadArtwork(error);
  if (!artwork) {
    ReportBrokenPage(error);
    return 1;
  }

  InstallAccessibleRoles();
  ClockSeededSource random;
  Form1 window(random, *artwork);
  ShowInPage(window);
  return QApplication::exec();
}
