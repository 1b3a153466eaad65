#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <limits>
#include <optional>

#include "tests/ui/form_fixture.h"
#include "ui/map_surface.h"

namespace {

// Costs differ between (column, row) and (row, column) wherever a case reads them, so a
// swapped index shows in the cost label.
const MapState ReadoutMap = MapFromAscii({
    ".w........",  // (1, 0) Woods
    "e.ew......",  // (0, 1) Earth, (2, 1) Earth, (3, 1) Woods
    "..........",  //
    ".e........",  // (1, 3) Earth
    "..........",  //
    ".....@....",  // the unit on Water at (5, 5)
    "..........",  //
    "..........",  //
    ".........e",  // (9, 8) Earth
    "........wW",  // (8, 9) Woods, (9, 9) Water
});

// Where the labels stand before each case: cell (7, 6), which no case reads.
constexpr QPointF Before{7 * 32 + 5, 6 * 32 + 5};
const QString CellBefore = QStringLiteral("横－7 縦－6");
const QString CostBefore = QStringLiteral("必要移動力－1");

constexpr float Infinity = std::numeric_limits<float>::infinity();
const float NotANumber = std::nanf("");

struct ReadoutCase {
  const char* Name;
  float X;
  float Y;
  const char* Cell;  // nullptr: the position lies off the grid and both labels keep their texts
  const char* Cost;
};

const ReadoutCase ReadoutCases[] = {
    {"top-left pixel", 0, 0, "横－0 縦－0", "必要移動力－1"},
    {"31 is still column 0, 32 already row 1", 31, 32, "横－0 縦－1", "必要移動力－4"},
    {"bottom-right visible pixel, over water", 318, 318, "横－9 縦－9", "必要移動力－8"},
    {"column 9 row 8", 288, 287, "横－9 縦－8", "必要移動力－4"},
    {"column 3 row 1", 100, 37, "横－3 縦－1", "必要移動力－2"},
    {"95.5 rounds to 96, column 3", 95.5f, 37, "横－3 縦－1", "必要移動力－2"},
    {"94.5 rounds to even 94, column 2", 94.5f, 37, "横－2 縦－1", "必要移動力－4"},
    {"63.5 rounds to even 64, column 2", 63.5f, 37, "横－2 縦－1", "必要移動力－4"},
    {"rows round the same way", 37, 63.5f, "横－1 縦－2", "必要移動力－1"},
    {"dragged left of the map, -31 reads column 0", -31, 40, "横－0 縦－1", "必要移動力－4"},
    {"dragged above the map, -1 reads row 0", 40, -1, "横－1 縦－0", "必要移動力－2"},
    {"the unit's own cell shows its water cost", 176, 176, "横－5 縦－5", "必要移動力－8"},
    {"319.5 rounds to 320, off the grid", 319.5f, 40, nullptr, nullptr},
    {"dragged a whole cell left, -32", -32, 40, nullptr, nullptr},
    {"dragged far right", 400, 40, nullptr, nullptr},
    {"dragged far left", -40, 40, nullptr, nullptr},
    {"dragged far below", 40, 400, nullptr, nullptr},
    {"dragged far above", 40, -40, nullptr, nullptr},
    // Positions no pointer reports are the conversion's own table's to cover (pixel_cell_test);
    // these few show that the handler converts through it and reads nothing off the grid.
    {"not a number", NotANumber, 40, nullptr, nullptr},
    {"minus infinity in y", 40, -Infinity, nullptr, nullptr},
    {"just past the int range", 2147483648.0f, 40, nullptr, nullptr},
};

void AddReadoutRows(bool pointerOnly) {
  QTest::addColumn<float>("x");
  QTest::addColumn<float>("y");
  QTest::addColumn<QString>("cell");
  QTest::addColumn<QString>("cost");
  for (const ReadoutCase& c : ReadoutCases) {
    // The pointer reports whole pixels, and the host keeps reporting a drag only nearby.
    const auto reachable = [](float v) { return v == std::floor(v) && std::fabs(v) <= 400; };
    if (pointerOnly && !(reachable(c.X) && reachable(c.Y))) continue;
    QTest::newRow(c.Name) << c.X << c.Y << (c.Cell ? QString::fromUtf8(c.Cell) : CellBefore)
                          << (c.Cost ? QString::fromUtf8(c.Cost) : CostBefore);
  }
}

// Moves the pointer, with no button held, to a position of the drawing area. QTest::mouseMove
// does the same, but takes (0, 0) for "the widget's centre". The pointer first leaves the window,
// so even a new window under a pointer that has not moved gets a move.
void HoverTo(QWidget* area, QPoint position) {
  QCursor::setPos(area->window()->geometry().bottomRight() + QPoint(50, 50));
  QCoreApplication::processEvents();
  QCursor::setPos(area->mapToGlobal(position));
  QCoreApplication::processEvents();
}

// The pointer arriving from outside the window at a position of it, in one jump with no move
// after it, as some hosts report it: Qt enters each widget from the window down to the one under
// the pointer, the outermost first, each with the position in its own coordinates.
void ArriveInOneJump(Form1& form, QPointF position) {
  QList<QWidget*> entered;
  for (QWidget* widget = form.childAt(position.toPoint()); widget; widget = widget->parentWidget())
    entered.prepend(widget);
  for (QWidget* widget : entered) {
    QEnterEvent entry(widget->mapFrom(&form, position), position, form.mapToGlobal(position));
    QApplication::sendEvent(widget, &entry);
  }
}

// What the window shows and keeps apart from the readout's own two labels, which must be left
// alone.
WindowSnapshot ApartFromReadout(const Form1& form) {
  WindowSnapshot snapshot(form);
  snapshot.CellText.clear();
  snapshot.CostText.clear();
  return snapshot;
}

}  // namespace

// Moving the pointer over the map shows the cell under it and that cell's cost.
class ReadoutTest final : public QObject {
  Q_OBJECT

 private slots:
  // Every test function, and every row of one, starts on a window of its own, shown and
  // exposed, on ReadoutMap.
  void init() { QVERIFY(OpenShownOn(Fixture, ReadoutMap)); }
  void cleanup() { Fixture.reset(); }

  void readoutThroughHandler_data() { AddReadoutRows(false); }
  void readoutThroughHandler() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QString, cell);
    QFETCH(QString, cost);
    Form1& form = Fixture->Window;
    const WindowSnapshot before = ApartFromReadout(form);
    form.Picture1_MouseMove(static_cast<float>(Before.x()), static_cast<float>(Before.y()));

    form.Picture1_MouseMove(x, y);

    QCOMPARE(Control<QLabel>(form, "Label1")->text(), cell);
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), cost);
    const QString changed = ApartFromReadout(form).ChangesSince(before);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
  }

  void readoutThroughPointer_data() { AddReadoutRows(true); }
  void readoutThroughPointer() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QString, cell);
    QFETCH(QString, cost);
    const Form1& form = Fixture->Window;
    QWidget* area = DrawingArea(form);
    QVERIFY(area);
    HoverTo(area, Before.toPoint());
    QCOMPARE(Control<QLabel>(form, "Label1")->text(), CellBefore);

    const QPoint position(static_cast<int>(x), static_cast<int>(y));
    if (area->rect().contains(position)) {
      HoverTo(area, position);
    } else {
      // Moves outside the surface arrive only while a button pressed on it is held; a press on
      // the unit's own cell starts nothing.
      QTest::mousePress(area, Qt::LeftButton, {}, CellCentre(5, 5));
      QTest::mouseMove(area, position);
      QTest::mouseRelease(area, Qt::LeftButton, {}, position);
    }

    QCOMPARE(Control<QLabel>(form, "Label1")->text(), cell);
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), cost);
  }

  // Hosts report positions between pixels. The handler takes them as 32-bit floats, as the
  // readout's X and Y are, and rounds those: 287 + 32767/65536, which XInput2's 16.16 format
  // carries, is 287.5 as a float and reads as column 9, where rounding the exact value or the
  // event's whole-pixel pos() gives 287, column 8.
  void readoutOfSubPixelPositions_data() {
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("cost");
    QTest::newRow("x 287 + 32767/65536 is 287.5 as a float, rounded to even 288: column 9")
        << QPointF(287 + 32767.0 / 65536, 261) << QStringLiteral("横－9 縦－8")
        << QStringLiteral("必要移動力－4");
    QTest::newRow("y likewise: row 9")
        << QPointF(293, 287 + 32767.0 / 65536) << QStringLiteral("横－9 縦－9")
        << QStringLiteral("必要移動力－8");
    QTest::newRow("287.4999 stays below the half as a float: column 8")
        << QPointF(287.4999, 261) << QStringLiteral("横－8 縦－8")
        << QStringLiteral("必要移動力－1");
    QTest::newRow("31.75 rounds up to 32: column 1, not 0")
        << QPointF(31.75, 37) << QStringLiteral("横－1 縦－1") << QStringLiteral("必要移動力－1");
    QTest::newRow("95.5 rounds to even 96: column 3")
        << QPointF(95.5, 37) << QStringLiteral("横－3 縦－1") << QStringLiteral("必要移動力－2");
    QTest::newRow("94.5 rounds to even 94: column 2")
        << QPointF(94.5, 37) << QStringLiteral("横－2 縦－1") << QStringLiteral("必要移動力－4");
  }

  void readoutOfSubPixelPositions() {
    QFETCH(QPointF, position);
    QFETCH(QString, cell);
    QFETCH(QString, cost);
    const Form1& form = Fixture->Window;

    SendPointer(form, QEvent::MouseMove, position);

    QCOMPARE(Control<QLabel>(form, "Label1")->text(), cell);
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), cost);
  }

  // A pointer that jumps onto the map may bring an entry and no move; the entry alone updates
  // the readout, over the drawing area and not over the frame round it.
  void readoutAnswersThePointersArrival_data() {
    QTest::addColumn<QPointF>("onPicture1");  // in Picture1's own coordinates
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("cost");
    QTest::newRow("onto the drawing area")
        << QPointF(102, 39) << QStringLiteral("横－3 縦－1") << QStringLiteral("必要移動力－2");
    QTest::newRow("onto its bottom-right pixel")
        << QPointF(320, 320) << QStringLiteral("横－9 縦－9") << QStringLiteral("必要移動力－8");
    QTest::newRow("onto the frame's left edge, where -2 would read as column 0")
        << QPointF(0, 100) << CellBefore << CostBefore;
    QTest::newRow("onto the frame's right edge, where 319 would read as column 9")
        << QPointF(321, 100) << CellBefore << CostBefore;
    QTest::newRow("onto the frame's bottom edge") << QPointF(100, 322) << CellBefore << CostBefore;
  }

  void readoutAnswersThePointersArrival() {
    QFETCH(QPointF, onPicture1);
    QFETCH(QString, cell);
    QFETCH(QString, cost);
    Form1& form = Fixture->Window;
    form.Picture1_MouseMove(static_cast<float>(Before.x()), static_cast<float>(Before.y()));

    ArriveInOneJump(form, Control<MapSurface>(form, "Picture1")->mapTo(&form, onPicture1));

    QCOMPARE(Control<QLabel>(form, "Label1")->text(), cell);
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), cost);
  }

  void readoutFollowsThePointerDuringAMove() {
    Form1& form = Fixture->Window;
    QWidget* area = DrawingArea(form);
    HoldTimer(form);
    QTest::mousePress(area, Qt::LeftButton, {}, CellCentre(7, 5));
    QTest::mouseRelease(area, Qt::LeftButton, {}, CellCentre(7, 5));
    QVERIFY(Control<QTimer>(form, "Timer1")->isActive());
    form.Timer1_Timer();
    const WindowSnapshot during = ApartFromReadout(form);

    HoverTo(area, QPoint(100, 37));
    QCOMPARE(Control<QLabel>(form, "Label1")->text(), QStringLiteral("横－3 縦－1"));
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), QStringLiteral("必要移動力－2"));
    HoverTo(area, QPoint(300, 300));
    QCOMPARE(Control<QLabel>(form, "Label1")->text(), QStringLiteral("横－9 縦－9"));
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), QStringLiteral("必要移動力－8"));
    const QString changed = ApartFromReadout(form).ChangesSince(during);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
  }

 private:
  std::optional<FormFixture> Fixture;
};

QTEST_MAIN(ReadoutTest)
#include "readout_test.moc"
