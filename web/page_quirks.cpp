#include "web/page_quirks.h"

#include <emscripten/val.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWindow>

#include "ui/form1.h"

namespace {

// The page's script (page/kelvaro-page.js) listens for these on the document.
void TellPage(const char* event, const QString& detail) {
  emscripten::val init = emscripten::val::object();
  init.set("detail", detail.toStdString());
  emscripten::val document = emscripten::val::global("document");
  document.call<void>("dispatchEvent",
                      emscripten::val::global("CustomEvent").new_(std::string(event), init));
}

}  // namespace

bool UseBuiltInFont() {
  const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/web/KelvaroPGothic.ttf"));
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) return false;
  // The window asks for MS PGothic first, under both its names.
  for (const QString& asked : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")})
    QFont::insertSubstitution(asked, families.first());
  return true;
}

void ShowInPage(Form1& window) {
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [] { TellPage("kelvaro-ended", {}); });
  window.showNormal();
  // A double click on the title bar that Qt draws maximises any window, whatever its flags and
  // size limits; the window goes back to its own size and place at once.
  QWindow* handle = window.windowHandle();
  QObject::connect(
      handle, &QWindow::windowStateChanged, handle,
      [handle](Qt::WindowState state) {
        if (state != Qt::WindowNoState) handle->setWindowState(Qt::WindowNoState);
      },
      Qt::QueuedConnection);
}

void ReportBrokenPage(const QString& error) {
  TellPage("kelvaro-failed", error);
}
