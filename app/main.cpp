#include <QApplication>
#include <cstdio>

#include "app/connection_watch.h"
#include "app/exit_status.h"
#include "app/failure_box.h"
#include "app/japanese_font_hint.h"
#include "app/platform_choice.h"
#include "app/shipped_platform_plugin.h"
#include "app/startup_guard.h"
#include "app/wayland_exit.h"
#include "app/window_state.h"
#include "app/x11_state_report.h"
#include "app/x11_window_hints.h"
#include "map/random_source.h"
#include "ui/accessible_roles.h"
#include "ui/artwork.h"
#include "ui/form1.h"
#include "ui/japanese_font.h"

namespace {

// Says why the program stops, on stderr and where stderr reaches nobody in a box, and gives the
// status to end with.
int Fail(const QString& line, int status) {
  std::fprintf(stderr, "%s\n", qPrintable(line));
  ShowFailureBox(line);
  return status;
}

// Shows the window and runs it until it is closed; the window and all else made for it are
// destroyed on return.
int RunWindow() {
  QString error;
  const auto artwork = LoadArtwork(error);
  if (!artwork) return Fail(QStringLiteral("kelvaro: ") + error, ExitStatus::BrokenArtwork);

  InstallAccessibleRoles();
  ClockSeededSource random;
  Form1 window(random, *artwork);
  AskForFixedFrameOnX11(window);
  ReportDeletedStatesOnX11(window);
  window.show();
  DeclineMaximisedAndFullScreen(window);
  if (!InstalledFontsShowJapaneseTexts(window.font())) HintAtMissingJapaneseFont();
  return QApplication::exec();
}

}  // namespace

int main(int, char** argv) {
  // The program takes no command line: Qt sees only the program's name, so no option can
  // change its style, geometry or layout direction.
  int argumentCount = 1;
  char* arguments[] = {argv[0], nullptr};

  if (const QString problem = ShippedPlatformPluginProblem(); !problem.isEmpty())
    return Fail(problem, ExitStatus::NoPlatformPlugin);
  StartupGuard guard(ChoosePlatform());
  QApplication application(argumentCount, arguments);
  guard.Release();
  ExitWithNoDisplayWhenWaylandBreaks();

  const int status = RunWindow();
  ExitBeforeWaylandTeardown(status);
  return status;
}
