#include "app/connection_watch.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <cstdlib>

#include "app/exit_status.h"

namespace {

QtMessageHandler PreviousHandler = nullptr;

// Qt's Wayland plugin gives one warning on a broken connection, just before it ends the
// program, in any of its wordings: "The Wayland connection broke...", "The Wayland connection
// experienced a fatal error...".
bool SaysConnectionBroke(QtMsgType type, const QString& text) {
  return type == QtWarningMsg && text.startsWith(u"The Wayland connection ");
}

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  PreviousHandler(type, context, text);
  if (SaysConnectionBroke(type, text)) std::_Exit(ExitStatus::NoDisplay);
}

}  // namespace

void ExitWithNoDisplayWhenWaylandBreaks() {
  if (QGuiApplication::platformName() != u"wayland") return;
  PreviousHandler = qInstallMessageHandler(Watch);
}
