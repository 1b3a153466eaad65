#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <optional>

#include "tests/ui/form_fixture.h"
#include "ui/map_surface.h"

namespace {

// Water to the left of and above the unit at (4, 4), open grass elsewhere.
const MapState MoveMap = MapFromAscii({
    "..........",
    "..........",
    "..........",
    "...WWW....",
    "...WU.....",
    "...W......",
    "..........",
    "..........",
    "..........",
    "..........",
});

QString RemainingText(int points) {
  return QStringLiteral("残り移動力－%1").arg(points);
}

void PressOn(Form1& form, int column, int row) {
  const QPoint centre = CellCentre(column, row);
  form.Picture1_MouseDown(static_cast<float>(centre.x()), static_cast<float>(centre.y()));
}

}  // namespace

// A press on a reachable cell walks the unit there, one cell per tick of Timer1.
class MoveTest final : public QObject {
  Q_OBJECT

 private slots:
  // Every test function, and every row of one, starts on a window of its own, shown and
  // exposed, with the unit at (4, 4) of MoveMap.
  void init() { QVERIFY(OpenShownOn(Fixture, MoveMap)); }
  void cleanup() { Fixture.reset(); }

  void tickByTick_data() {
    QTest::addColumn<MapState>("map");
    QTest::addColumn<QList<QPoint>>("walk");    // the unit's cell first, the destination last
    QTest::addColumn<QList<int>>("remaining");  // points left on each cell entered

    QTest::newRow("one step to the right")
        << OpenGrass(4, 4) << QList<QPoint>{{4, 4}, {5, 4}} << QList<int>{6};
    QTest::newRow("seven steps along a corridor, the last with nothing left")
        << MapFromAscii({"WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WU.......W",
                         "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"})
        << QList<QPoint>{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}}
        << QList<int>{6, 5, 4, 3, 2, 1, 0};
    QTest::newRow("seven steps, left along the row and then up")
        << OpenGrass(7, 7)
        << QList<QPoint>{{7, 7}, {6, 7}, {5, 7}, {4, 7}, {3, 7}, {3, 6}, {3, 5}, {3, 4}}
        << QList<int>{6, 5, 4, 3, 2, 1, 0};
    QTest::newRow("bent route over woods")
        << MapFromAscii({"WWWWWWWWWW", "WWWWWWWWWW", "WWU.wWWWWW", "WWWW.WWWWW", "WWWW.WWWWW",
                         "WWWWwWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"})
        << QList<QPoint>{{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}
        << QList<int>{6, 4, 3, 2, 0};
  }

  void tickByTick() {
    QFETCH(MapState, map);
    QFETCH(QList<QPoint>, walk);
    QFETCH(QList<int>, remaining);
    const auto steps = static_cast<int>(remaining.size());
    const QPoint start = walk.front();
    const QPoint destination = walk.back();
    Form1& form = Fixture->Window;
    LoadMap(form, map);
    HoldTimer(form);
    const QTimer* timer = Control<QTimer>(form, "Timer1");
    const QPushButton* button = Control<QPushButton>(form, "Command1");
    const QLabel* points = Control<QLabel>(form, "Label3");
    const QImage beforePress = MapImage(form).copy();

    PressOn(form, destination.x(), destination.y());
    QVERIFY(timer->isActive());
    QVERIFY(!button->isEnabled());
    QCOMPARE(form.State.RouteStep, steps);
    QCOMPARE(MapImage(form), beforePress);
    QCOMPARE(points->text(), QStringLiteral("Label1"));

    for (int tick = 1; tick <= steps; ++tick) {
      form.Timer1_Timer();
      const QPoint entered = walk[tick];
      for (int left = 0; left < tick; ++left) {
        const QString trail = CheckCellBox(form, walk[left].x(), walk[left].y(), TrailColour);
        QVERIFY2(trail.isEmpty(), qPrintable(QStringLiteral("tick %1: %2").arg(tick).arg(trail)));
      }
      const QString marker = CheckMarker(form, entered.x(), entered.y());
      QVERIFY2(marker.isEmpty(), qPrintable(QStringLiteral("tick %1: %2").arg(tick).arg(marker)));
      QCOMPARE(points->text(), RemainingText(remaining[tick - 1]));
      QCOMPARE(form.State.RouteStep, steps - tick);
      QCOMPARE(QPoint(form.State.UnitX, form.State.UnitY), start);
      QVERIFY(timer->isActive());
      QVERIFY(!button->isEnabled());
    }

    form.Timer1_Timer();
    QCOMPARE(QPoint(form.State.UnitX, form.State.UnitY), destination);
    QCOMPARE(form.State.RouteStep, 0);
    QCOMPARE(points->text(), RemainingText(7));
    QVERIFY(!timer->isActive());
    QVERIFY(button->isEnabled());
    QCOMPARE(form.State.Cell(destination.x(), destination.y()).Remaining, MovePower);
    const QString wrong = CheckMapPicture(form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }

  void anyButtonStartsTheSameMove_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers();
    QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers();
    QTest::newRow("middle") << Qt::MiddleButton << Qt::KeyboardModifiers();
    QTest::newRow("left with shift") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("right with control")
        << Qt::RightButton << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("middle with alt and shift")
        << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier);
  }

  void anyButtonStartsTheSameMove() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Form1& form = Fixture->Window;
    HoldTimer(form);
    const WindowSnapshot before(form);

    QTest::mousePress(DrawingArea(form), button, modifiers, CellCentre(5, 6));
    QTest::mouseRelease(DrawingArea(form), button, modifiers, CellCentre(5, 6));

    // (5, 6) is entered from above, (5, 5) from the left.
    QCOMPARE(form.State.RouteStep, 3);
    const QList<QPoint> route{{5, 6}, {5, 5}, {5, 4}, {4, 4}};
    for (int i = 0; i < route.size(); ++i) {
      QCOMPARE(QPoint(form.State.RouteX[static_cast<std::size_t>(i)],
                      form.State.RouteY[static_cast<std::size_t>(i)]),
               route[i]);
    }
    QVERIFY(Control<QTimer>(form, "Timer1")->isActive());
    QVERIFY(!Control<QPushButton>(form, "Command1")->isEnabled());
    const WindowSnapshot after(form);
    QCOMPARE(after.Picture, before.Picture);
    QCOMPARE(after.CellText, before.CellText);
    QCOMPARE(after.CostText, before.CostText);
    QCOMPARE(after.PointsText, before.PointsText);
  }

  // A press between pixels finds its cell as the readout does: the position as a 32-bit float,
  // rounded half to even. Every cell up to column or row 8 is in reach of the unit at (1, 1),
  // and none in column or row 9.
  void pressAtSubPixelPositions_data() {
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPoint>("destination");  // null: no walk starts
    QTest::newRow("x 287 + 32767/65536 is 287.5 as a float: column 9, out of reach")
        << QPointF(287 + 32767.0 / 65536, 48) << QPoint();
    QTest::newRow("y likewise: row 9, out of reach")
        << QPointF(48, 287 + 32767.0 / 65536) << QPoint();
    QTest::newRow("287.4999 stays below the half: column 8, in reach")
        << QPointF(287.4999, 48) << QPoint(8, 1);
    QTest::newRow("31.75 rounds up to 32: the unit's own cell") << QPointF(31.75, 48) << QPoint();
    QTest::newRow("31.25 rounds down to 31: column 0, in reach")
        << QPointF(31.25, 48) << QPoint(0, 1);
  }

  void pressAtSubPixelPositions() {
    QFETCH(QPointF, position);
    QFETCH(QPoint, destination);
    Form1& form = Fixture->Window;
    LoadMap(form, OpenGrass(1, 1));
    HoldTimer(form);
    const WindowSnapshot before(form);

    SendPointer(form, QEvent::MouseButtonPress, position, Qt::LeftButton);
    SendPointer(form, QEvent::MouseButtonRelease, position, Qt::LeftButton);

    if (destination.isNull()) {
      const QString changed = WindowSnapshot(form).ChangesSince(before);
      QVERIFY2(changed.isEmpty(), qPrintable(changed));
      return;
    }
    QVERIFY(Control<QTimer>(form, "Timer1")->isActive());
    QCOMPARE(QPoint(form.State.RouteX[0], form.State.RouteY[0]), destination);
  }

  // A walk starts when a button goes down on a reachable cell, before it comes up; a button
  // that comes up there after going down out of reach starts none.
  void walkStartsOnThePressNotTheRelease() {
    Form1& form = Fixture->Window;
    HoldTimer(form);
    QWidget* area = DrawingArea(form);
    const QTimer* timer = Control<QTimer>(form, "Timer1");

    QTest::mousePress(area, Qt::LeftButton, {}, CellCentre(9, 0));
    QTest::mouseMove(area, CellCentre(5, 6));
    QTest::mouseRelease(area, Qt::LeftButton, {}, CellCentre(5, 6));
    QVERIFY(!timer->isActive());

    QTest::mousePress(area, Qt::LeftButton, {}, CellCentre(5, 6));
    QVERIFY(timer->isActive());
    QCOMPARE(QPoint(form.State.RouteX[0], form.State.RouteY[0]), QPoint(5, 6));
    QTest::mouseRelease(area, Qt::LeftButton, {}, CellCentre(5, 6));
    QVERIFY(timer->isActive());
  }

  void ignoredPresses_data() {
    QTest::addColumn<bool>("moving");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("the unit's own cell") << false << QPoint(4, 4);
    QTest::newRow("a water neighbour") << false << QPoint(3, 4);
    QTest::newRow("grass out of reach") << false << QPoint(9, 0);
    QTest::newRow("a reachable cell during a move") << true << QPoint(6, 6);
    QTest::newRow("the unit's cell during a move") << true << QPoint(4, 4);
  }

  void ignoredPresses() {
    QFETCH(bool, moving);
    QFETCH(QPoint, cell);
    Form1& form = Fixture->Window;
    HoldTimer(form);
    QWidget* area = DrawingArea(form);
    if (moving) {
      QTest::mouseClick(area, Qt::LeftButton, {}, CellCentre(5, 4));
      QVERIFY(Control<QTimer>(form, "Timer1")->isActive());
      form.Timer1_Timer();
    }
    const WindowSnapshot before(form);

    QTest::mousePress(area, Qt::LeftButton, {}, CellCentre(cell.x(), cell.y()));
    QTest::mouseRelease(area, Qt::LeftButton, {}, CellCentre(cell.x(), cell.y()));

    const QString changed = WindowSnapshot(form).ChangesSince(before);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
  }

  void pressOffTheGridIsIgnored_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::newRow("320 is past the last cell") << 320.0f << 100.0f;
    QTest::newRow("-32 is a whole cell before the first") << 100.0f << -32.0f;
    // Positions no pointer reports are the conversion's own table's to cover (pixel_cell_test);
    // these few show that the handler converts through it and reads nothing off the grid.
    QTest::newRow("not a number") << std::nanf("") << 100.0f;
    QTest::newRow("beyond the int range") << 3.0e9f << -3.0e9f;
  }

  void pressOffTheGridIsIgnored() {
    QFETCH(float, x);
    QFETCH(float, y);
    Form1& form = Fixture->Window;
    const WindowSnapshot before(form);

    form.Picture1_MouseDown(x, y);

    const QString changed = WindowSnapshot(form).ChangesSince(before);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
  }

  void pointsLabelKeepsSevenUntilTheNextMove() {
    Form1& form = Fixture->Window;
    HoldTimer(form);
    PressOn(form, 5, 4);
    form.Timer1_Timer();
    form.Timer1_Timer();
    QVERIFY(!Control<QTimer>(form, "Timer1")->isActive());
    QCOMPARE(Control<QLabel>(form, "Label3")->text(), RemainingText(7));

    QTest::mouseClick(Control<QPushButton>(form, "Command1"), Qt::LeftButton);
    QCOMPARE(Control<QLabel>(form, "Label3")->text(), RemainingText(7));

    LoadMap(form, MoveMap);
    PressOn(form, 4, 5);
    QVERIFY(Control<QTimer>(form, "Timer1")->isActive());
    QCOMPARE(Control<QLabel>(form, "Label3")->text(), RemainingText(7));
    form.Timer1_Timer();
    QCOMPARE(Control<QLabel>(form, "Label3")->text(), RemainingText(6));
  }

  void timerWalksAWholeMoveThroughTheEventLoop() {
    Form1& form = Fixture->Window;
    QSignalSpy ticks(Control<QTimer>(form, "Timer1"), &QTimer::timeout);

    QTest::mouseClick(DrawingArea(form), Qt::LeftButton, {}, CellCentre(6, 4));
    QVERIFY(Control<QTimer>(form, "Timer1")->isActive());
    QVERIFY(QTest::qWaitFor([&] { return !Control<QTimer>(form, "Timer1")->isActive(); }, 20000));

    QCOMPARE(ticks.count(), 3);
    QCOMPARE(QPoint(form.State.UnitX, form.State.UnitY), QPoint(6, 4));
    QCOMPARE(Control<QLabel>(form, "Label3")->text(), RemainingText(7));
    QVERIFY(Control<QPushButton>(form, "Command1")->isEnabled());
    const QString wrong = CheckMapPicture(form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }

  // Every press starts Timer1 as it was built, a precise repeating timer of 200 ms, and the
  // ticks of a one-step move then come through the event loop in order: none with the press, the
  // first draws the marker on the destination, the second commits the move. How close to 200 ms
  // the ticks come is for bench/tick_timing to measure.
  void everyMoveRunsOnTimer1AsBuilt() {
    Form1& form = Fixture->Window;
    const QTimer* timer = Control<QTimer>(form, "Timer1");
    const QLabel* points = Control<QLabel>(form, "Label3");
    // What the window holds after a tick, or after the press.
    const auto record = [&] {
      return QStringLiteral("RouteStep %1, unit (%2, %3), Label3 %4, Timer1 %5 every %6 ms")
          .arg(form.State.RouteStep)
          .arg(form.State.UnitX)
          .arg(form.State.UnitY)
          .arg(points->text(), timer->isActive() ? "running" : "stopped")
          .arg(timer->interval());
    };
    QStringList ticks;
    // Connected after the window's own handler, so each record follows the tick it belongs to.
    connect(timer, &QTimer::timeout, timer, [&] { ticks << record(); });

    // The second move starts where the first ended, one cell down.
    QPoint start(4, 4);
    for (const QPoint destination : {QPoint(5, 4), QPoint(5, 5)}) {
      ticks.clear();
      const QString pointsBefore = points->text();
      QTest::mouseClick(DrawingArea(form), Qt::LeftButton, {},
                        CellCentre(destination.x(), destination.y()));
      QCOMPARE(timer->timerType(), Qt::PreciseTimer);
      QVERIFY(!timer->isSingleShot());
      QCOMPARE(ticks, QStringList());
      const QString pressed =
          QStringLiteral("RouteStep 1, unit (%1, %2), Label3 %3, Timer1 running every 200 ms")
              .arg(start.x())
              .arg(start.y())
              .arg(pointsBefore);
      QCOMPARE(record(), pressed);

      QVERIFY(QTest::qWaitFor([timer] { return !timer->isActive(); }, 20000));
      const QStringList expected{
          QStringLiteral("RouteStep 0, unit (%1, %2), Label3 %3, Timer1 running every 200 ms")
              .arg(start.x())
              .arg(start.y())
              .arg(RemainingText(6)),
          QStringLiteral("RouteStep 0, unit (%1, %2), Label3 %3, Timer1 stopped every 200 ms")
              .arg(destination.x())
              .arg(destination.y())
              .arg(RemainingText(7))};
      QCOMPARE(ticks, expected);
      start = destination;
    }
  }

  void closingDuringAMoveEndsIt() {
    Form1& form = Fixture->Window;
    QTest::mouseClick(DrawingArea(form), Qt::LeftButton, {}, CellCentre(8, 4));
    QVERIFY(Control<QTimer>(form, "Timer1")->isActive());

    // The window is closed from within the application's own event loop, as the user would
    // close it. Nothing may ask for confirmation, and no other window may keep the loop running:
    // the loop ends with 0. Should it run on, it is ended with 1 instead of hanging the test.
    QTimer close;
    close.setSingleShot(true);
    connect(&close, &QTimer::timeout, &form, &QWidget::close);
    QTimer runsOn;
    runsOn.setSingleShot(true);
    connect(&runsOn, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    close.start(0);
    runsOn.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form.isVisible());

    // The window goes with the program, and the move's timer with the window.
    QPointer<QTimer> timer = Control<QTimer>(form, "Timer1");
    Fixture.reset();
    QVERIFY(timer.isNull());
  }

 private:
  std::optional<FormFixture> Fixture;
};

QTEST_MAIN(MoveTest)
#include "move_test.moc"
