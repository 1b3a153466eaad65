// Times real moves on the real window through the event loop: a press on a cell k steps away,
// then Timer1 left to run until the move is committed. Every tick is stamped as its timer event
// arrives, before the window handles it, and the commit as the last tick's handler returns.
// Reports each tick's deviation from the 200 ms interval and the time from the press to the
// commit against (k + 1) x 200 ms.
//
//   tick_timing [--steps 1,7] [--moves 5]
//
// Exits with 1 when a move does not end after k + 1 ticks; the timings themselves never fail it.

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "map/map_state.h"
#include "map/random_source.h"
#include "tests/support/ascii_map.h"
#include "ui/artwork.h"
#include "ui/form1.h"

namespace {

constexpr double TickMilliseconds = 200.0;

// Stamps every timer event of the object it watches.
class TickStamper final : public QObject {
 public:
  TickStamper(const QElapsedTimer& clock, std::vector<double>& stamps)
      : Clock(clock), Stamps(stamps) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer) Stamps.push_back(Milliseconds());
    return QObject::eventFilter(watched, event);
  }

 private:
  double Milliseconds() const { return static_cast<double>(Clock.nsecsElapsed()) / 1e6; }

  const QElapsedTimer& Clock;
  std::vector<double>& Stamps;
};

struct MoveTiming {
  bool Ended = false;                  // committed after exactly k + 1 ticks
  std::vector<double> TickDeviations;  // each interval minus 200 ms, the first from the press
  double PressToCommit = 0;
};

MoveTiming TimeMove(Form1& window, int steps) {
  auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
  // The unit at the top-left corner: the cell k columns to its right is k steps away.
  window.State = OpenGrass(0, 0);
  window.ShowMoveRange();

  QElapsedTimer clock;
  std::vector<double> stamps;
  TickStamper stamper(clock, stamps);
  timer->installEventFilter(&stamper);

  MoveTiming timing;
  QEventLoop loop;
  double commit = 0;
  // Connected after the window's own handler, so it runs once the tick has been handled.
  const auto connection = QObject::connect(timer, &QTimer::timeout, &loop, [&] {
    if (timer->isActive()) return;
    commit = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    timing.Ended = true;
    loop.quit();
  });
  // Bounds the run should a move never end.
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(static_cast<int>((steps + 1) * TickMilliseconds) + 2000);

  // The middle of the destination's square, steps cells right of the unit on row 0.
  const float half = static_cast<float>(TileSize) / 2;
  const float x = static_cast<float>(steps * TileSize) + half;
  const float y = half;
  clock.start();
  window.Picture1_MouseDown(x, y);
  if (timer->isActive() && window.State.RouteStep == steps) loop.exec();

  QObject::disconnect(connection);
  timer->removeEventFilter(&stamper);
  timer->stop();

  if (timing.Ended && stamps.size() != static_cast<std::size_t>(steps + 1)) timing.Ended = false;
  double previous = 0;
  for (double stamp : stamps) {
    timing.TickDeviations.push_back(stamp - previous - TickMilliseconds);
    previous = stamp;
  }
  timing.PressToCommit = commit;
  return timing;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double WorstMagnitude(const std::vector<double>& values) {
  const auto worst = std::max_element(values.begin(), values.end(),
                                      [](double a, double b) { return std::abs(a) < std::abs(b); });
  return worst == values.end() ? 0 : *worst;
}

// Prints one line for the moves of one length; false if any of them did not end as it should.
bool Report(int steps, const std::vector<MoveTiming>& moves) {
  std::vector<double> deviations;
  std::vector<double> totalDeviations;
  bool allEnded = true;
  for (const MoveTiming& move : moves) {
    allEnded = allEnded && move.Ended;
    deviations.insert(deviations.end(), move.TickDeviations.begin(), move.TickDeviations.end());
    totalDeviations.push_back(move.PressToCommit - (steps + 1) * TickMilliseconds);
  }
  if (!allEnded) {
    std::printf("%d-step move: did not end after %d ticks\n", steps, steps + 1);
    return false;
  }
  const double expected = (steps + 1) * TickMilliseconds;
  std::printf(
      "%d-step moves x %zu: tick - 200 ms: median %+.3f ms, worst %+.3f ms | "
      "press to commit - %.0f ms: median %+.3f ms, worst %+.3f ms\n",
      steps, moves.size(), Median(deviations), WorstMagnitude(deviations), expected,
      Median(totalDeviations), WorstMagnitude(totalDeviations));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A harness may choose its platform; the program itself never reads the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption stepsOption("steps", "Move lengths to time, 1 to 7.", "list", "1,7");
  const QCommandLineOption movesOption("moves", "Moves of each length.", "count", "5");
  parser.addOptions({stepsOption, movesOption});
  parser.process(application);

  QString error;
  const auto artwork = LoadArtwork(error);
  if (!artwork) {
    std::fprintf(stderr, "tick_timing: %s\n", qPrintable(error));
    return 2;
  }
  ClockSeededSource random;
  Form1 window(random, *artwork);
  window.show();
  QApplication::processEvents();

  const int moveCount = std::max(1, parser.value(movesOption).toInt());
  bool allEnded = true;
  std::printf("targets: every tick 200 +- 3 ms; a 7-step move 1600 +- 5 ms from press to commit\n");
  for (const QString& length : parser.value(stepsOption).split(',')) {
    const int steps = std::clamp(length.toInt(), 1, static_cast<int>(MovePower));
    std::vector<MoveTiming> moves;
    moves.reserve(static_cast<std::size_t>(moveCount));
    for (int move = 0; move < moveCount; ++move) moves.push_back(TimeMove(window, steps));
    allEnded = Report(steps, moves) && allEnded;
  }
  return allEnded ? 0 : 1;
}
