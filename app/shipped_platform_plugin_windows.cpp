#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "app/shipped_platform_plugin.h"

namespace {

// The folder of kelvaro.exe, where the download keeps its plugins. Qt's own answer needs the
// application object, which is made only after this check.
QString ProgramFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size())
      return QFileInfo(QString::fromWCharArray(path.data(), static_cast<qsizetype>(length)))
          .absolutePath();
    path.resize(path.size() * 2);
  }
}

}  // namespace

QString ShippedPlatformPluginProblem() {
  // A platform that the user names, or plugins that the user points Qt at, are Qt's to find.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
      !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH") ||
      !qEnvironmentVariableIsEmpty("QT_PLUGIN_PATH"))
    return {};
  const QString folder = ProgramFolder();
  if (folder.isEmpty()) return {};
  const QString plugin =
      QDir::toNativeSeparators(folder + QStringLiteral("/platforms/qwindows.dll"));
  // Loaded, it stays loaded, and Qt takes it as it is when it looks for its platform.
  QPluginLoader loader(plugin);
  if (loader.load()) return {};
  return QStringLiteral(
             "kelvaro: %1, the Qt platform plugin \"windows\", %2; "
             "install Kelvaro again, or unpack its zip file again")
      .arg(plugin, QFileInfo::exists(plugin) ? QStringLiteral("cannot be loaded")
                                             : QStringLiteral("is missing"));
}
