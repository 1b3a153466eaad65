#include "app/startup_guard.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "app/exit_status.h"
#include "app/failure_box.h"

namespace {

// A message as Qt gave it. A null field stays null: Qt prints a null category differently from
// an empty one.
struct HeldMessage {
  QtMsgType Type = QtDebugMsg;
  QByteArray Category;
  QByteArray File;
  QByteArray Function;
  int Line = 0;
  QString Text;
};

const char* OrNull(const QByteArray& text) {
  return text.isNull() ? nullptr : text.constData();
}

void PassOn(QtMessageHandler handler, const HeldMessage& message) {
  const QMessageLogContext context(OrNull(message.File), message.Line, OrNull(message.Function),
                                   OrNull(message.Category));
  handler(message.Type, context, message.Text);
}

enum class Cause { Unknown, NoDisplay, PluginNotLoaded };

struct Holding {
  QtMessageHandler PreviousHandler = nullptr;
  std::vector<HeldMessage> Held;
  Cause FirstFailure = Cause::Unknown;
  QString FailedPlugin;
};

// Engaged while the application object is being made. Qt may log from a thread of its own there.
std::optional<Holding> Active;
std::mutex ActiveLock;

// Qt's plugins say so when they load but find no display: the X11 one, and the Wayland one when
// no compositor answers.
bool SaysNoDisplay(const QString& text) {
  return text.startsWith(u"could not connect to display") ||
         text.startsWith(u"Failed to create wl_display");
}

// The plugin in Qt's 'Could not find the Qt platform plugin "NAME"' and 'Could not load the Qt
// platform plugin "NAME" ... even though it was found', or a null string for any other message.
QString PluginNamedIn(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^Could not (?:find|load) the Qt platform plugin \"([^\"]*)\""));
  return pattern.match(text).captured(1);
}

// Each platform Qt tries that fails ends with its "Could not find" or "Could not load" line; a
// plugin that found no display has said so before that line.
void NoteFailure(Holding& holding, const QString& text) {
  if (holding.FirstFailure != Cause::Unknown) return;
  if (SaysNoDisplay(text)) {
    holding.FirstFailure = Cause::NoDisplay;
    return;
  }
  const QString plugin = PluginNamedIn(text);
  if (plugin.isNull()) return;
  holding.FirstFailure = Cause::PluginNotLoaded;
  holding.FailedPlugin = plugin;
}

// The Debian package that holds the platform plugin the program itself may ask for.
const char* InstallHint(const QString& plugin) {
  if (plugin == u"xcb") return "; install qt6-qpa-plugins";
  if (plugin == u"wayland") return "; install qt6-wayland";
  return "";
}

// The one line that names the cause.
QString FailureLine(const Holding& holding) {
  if (holding.FirstFailure == Cause::NoDisplay)
    return QStringLiteral("kelvaro: no display could be opened");
  // A plugin that loaded and then gave up without a word of its own is named by Qt itself.
  const QString plugin =
      holding.FailedPlugin.isEmpty() ? QGuiApplication::platformName() : holding.FailedPlugin;
  if (plugin.isEmpty())
    return QStringLiteral("kelvaro: the Qt platform plugin could not be loaded");
  return QStringLiteral("kelvaro: the Qt platform plugin \"%1\" could not be loaded%2")
      .arg(plugin, QLatin1StringView(InstallHint(plugin)));
}

[[noreturn]] void GiveUp(const Holding& holding, const HeldMessage& fatal) {
  const QString line = FailureLine(holding);
  std::fprintf(stderr, "%s\n", qPrintable(line));
  for (const HeldMessage& message : holding.Held) PassOn(holding.PreviousHandler, message);
  // Called directly, the handler prints the fatal message; only Qt's own dispatch aborts.
  PassOn(holding.PreviousHandler, fatal);
  ShowFailureBox(line);
  std::_Exit(holding.FirstFailure == Cause::NoDisplay ? ExitStatus::NoDisplay
                                                      : ExitStatus::NoPlatformPlugin);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::lock_guard lock(ActiveLock);
  // A message from another thread may come just after Release, through this handler still.
  if (!Active) {
    qt_message_output(type, context, text);
    return;
  }
  HeldMessage message{type,
                      QByteArray(context.category),
                      QByteArray(context.file),
                      QByteArray(context.function),
                      context.line,
                      text};
  NoteFailure(*Active, text);
  if (type == QtFatalMsg) GiveUp(*Active, message);
  Active->Held.push_back(std::move(message));
}

// Once Qt has fallen back from X11 to Wayland, the X11 attempt is the only one that failed: what
// the X11 plugin said, and whatever the plugin loader said, is about it. (From Qt 6.5 the loader
// adds a line on xcb-cursor0 whenever the X11 plugin fails, whatever the cause.)
bool AboutX11Attempt(const HeldMessage& message) {
  return message.Category == "qt.qpa.plugin" || message.Category.startsWith("qt.qpa.xcb");
}

}  // namespace

StartupGuard::StartupGuard(PlatformChoice choice) : Choice(choice) {
  const std::lock_guard lock(ActiveLock);
  Active.emplace();
  Active->PreviousHandler = qInstallMessageHandler(Hold);
}

StartupGuard::~StartupGuard() {
  Release();
}

void StartupGuard::Release() {
  std::optional<Holding> holding;
  {
    const std::lock_guard lock(ActiveLock);
    if (!Active) return;
    qInstallMessageHandler(Active->PreviousHandler);
    holding.swap(Active);
  }
  const bool fellBackToWayland =
      Choice == PlatformChoice::X11ThenWayland && QGuiApplication::platformName() != u"xcb";
  for (const HeldMessage& message : holding->Held) {
    if (fellBackToWayland && AboutX11Attempt(message)) continue;
    PassOn(holding->PreviousHandler, message);
  }
}
