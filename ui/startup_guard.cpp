/*
 * Queues Qt's messages in a list shared by the whole file, then replays them in order through the
 * previous handler.
 */
#include "ui/startup_guard.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
  QtMsgType Type;
  QString Category;
  QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
std::vector<HeldMessage>* Held = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt aborts once a handler returns from a fatal message, so the process must end here.
  if (type == QtFatalMsg) {
    std::fputs("kelvaro: no display could be opened\n", stderr);
    std::_Exit(1);
  }
  Held->push_back({type, QString::fromUtf8(context.category), text});
}

}  // namespace

StartupGuard::StartupGuard() {
  Held = new std::vector<HeldMessage>;
  PreviousHandler = qInstallMessageHandler(HoldMessage);
}

StartupGuard::~StartupGuard() {
  Release();
}

void StartupGuard::Release() {
  // Null after the first call, so the destructor may repeat it.
  if (!Held) return;
  // Restored before the replay; otherwise HoldMessage would append to the list being walked.
  qInstallMessageHandler(PreviousHandler);
  for (const HeldMessage& message : *Held) {
    const QByteArray category = message.Category.toUtf8();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_message_output(message.Type, context, message.Text);
  }
  delete Held;
  Held = nullptr;
}
