#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <deque>

#include "tests/soak/form1_invariants.h"
#include "tests/soak/random_user.h"
#include "tests/support/seeded_source.h"
#include "tests/ui/form_fixture.h"

// The real window fed a long stream of random user events from one seed, checked after each.
// KELVARO_SOAK_SEED replaces the seed, to replay a reported failure.
class Form1Soak : public QObject {
  Q_OBJECT

 private slots:
  void randomEventsKeepTheWindowConsistent();
};

namespace {

constexpr std::uint32_t DefaultSeed = 20260101;
constexpr int EventCount = 100000;
constexpr int RangeCheckInterval = 1000;
constexpr std::size_t RecentCount = 8;

// How often the soak reached the states worth reaching; a stream that never gets there proves
// nothing.
struct Reached {
  int MovesStarted = 0;
  int MovesEnded = 0;
  int PressesDuringMoves = 0;
  int MapsDrawn = 0;
  int DragsOffMap = 0;
};

QString FailureReport(std::uint32_t seed, int index, const std::deque<UserAction>& recent,
                      const QString& broken) {
  QString report = QStringLiteral("seed %1 (replay with KELVARO_SOAK_SEED=%1), event %2: %3")
                       .arg(seed)
                       .arg(index)
                       .arg(broken);
  report += QStringLiteral("\n  the events up to it:");
  for (const UserAction& action : recent) report += QStringLiteral("\n    ") + Describe(action);
  return report;
}

bool OffMap(QPointF position) {
  return position.x() < 0 || position.y() < 0 || position.x() >= GridSize * TileSize ||
         position.y() >= GridSize * TileSize;
}

}  // namespace

void Form1Soak::randomEventsKeepTheWindowConsistent() {
  // A warning from Qt, say a painter that could not begin or an event nobody took, is a fault too.
  QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
  std::uint32_t seed = DefaultSeed;
  if (qEnvironmentVariableIsSet("KELVARO_SOAK_SEED")) {
    bool valid = false;
    seed = qEnvironmentVariable("KELVARO_SOAK_SEED").toUInt(&valid);
    QVERIFY2(valid, "KELVARO_SOAK_SEED is not an unsigned 32-bit number");
  }

  WindowOn<SeededSource> fixture(seed);
  Form1& window = fixture.Window;
  // Shown, so every drawing also reaches the screen through the surface's paint code.
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Looked up by hand rather than with Control: cppcheck 2.17 follows Control's pointer and then
  // takes isActive() as unchanged across the user's action between the two reads below.
  const auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
  QVERIFY(timer);

  RandomUser user(window, DrawingArea(window), seed);
  std::deque<UserAction> recent;
  Reached reached;
  for (int index = 1; index <= EventCount; ++index) {
    const MapState before = window.State;
    const bool wasMoving = timer->isActive();
    const UserAction action = user.Act();
    // Delivers the repaints the event asked for, as the event loop would before the next input;
    // timers are not posted events, so this fires no tick.
    QCoreApplication::sendPostedEvents();
    const bool moving = timer->isActive();

    recent.push_back(action);
    if (recent.size() > RecentCount) recent.pop_front();

    const bool mapDrawn =
        action.What == UserAction::Command1Click && action.Button == Qt::LeftButton && !wasMoving;
    const bool moveEnded = wasMoving && !moving;
    AllowedChange allowed;
    allowed.Terrain = mapDrawn;
    allowed.UnitAndRange = moveEnded;
    allowed.Route = (action.What == UserAction::ButtonPress && !wasMoving) ||
                    action.What == UserAction::TimerTick;

    QString broken = BrokenInvariant(window);
    if (broken.isEmpty()) broken = ForbiddenChange(before, window.State, allowed);
    if (broken.isEmpty() && (mapDrawn || moveEnded || index % RangeCheckInterval == 0))
      broken = StaleRange(window);
    if (broken.isEmpty() && QTest::currentTestFailed())
      broken = QStringLiteral("Qt gave the warning above");
    if (!broken.isEmpty()) QFAIL(qPrintable(FailureReport(seed, index, recent, broken)));

    reached.MovesStarted += !wasMoving && moving;
    reached.MovesEnded += moveEnded;
    reached.PressesDuringMoves += action.What == UserAction::ButtonPress && wasMoving;
    reached.MapsDrawn += mapDrawn && TerrainDiffers(before, window.State);
    reached.DragsOffMap += action.What == UserAction::PointerMove && OffMap(action.Position);
  }

  qInfo(
      "seed %u: %d moves started, %d ended, %d presses during moves, %d maps drawn, %d moves "
      "off the map",
      seed, reached.MovesStarted, reached.MovesEnded, reached.PressesDuringMoves, reached.MapsDrawn,
      reached.DragsOffMap);
  QVERIFY2(reached.MovesEnded > 0, "no move ever ended");
  QVERIFY2(reached.PressesDuringMoves > 0, "no press came during a move");
  QVERIFY2(reached.MapsDrawn > 0, "Command1 never drew a map");
  QVERIFY2(reached.DragsOffMap > 0, "no drag left the map");
}

QTEST_MAIN(Form1Soak)
#include "form1_soak_test.moc"
