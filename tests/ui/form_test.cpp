#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <optional>

#include "map/generate_terrain.h"
#include "map/move_range.h"
#include "tests/ui/form_fixture.h"
#include "ui/map_surface.h"
#include "ui/picture_holder.h"

// The window as it opens: its layout and fixed settings, the start-up sequence, and the
// regenerate button.
class FormTest final : public QObject {
  Q_OBJECT

 private slots:
  // Every test function, and every row of one, starts on a window of its own, as the program
  // opens it and not yet shown: some tests look at it before it is first shown.
  void init() { Fixture.emplace(); }
  void cleanup() { Fixture.reset(); }

  // Qt Test calls this first and then runs controlLayout once per row, with a new window each
  // time. Geometry is in the window's coordinates, contents in the control's own.
  void controlLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QRect>("contents");  // null for controls without a fixed drawing area

    // The sunken frame takes 2 pixels on each side, so 323 - 2 * 2 leaves 319 for the map. The two
    // picture holders follow the same sum: 68 leaves 64 and 36 leaves 32.
    QTest::newRow("map surface") << "Picture1" << QRect(8, 8, 323, 323) << QRect(2, 2, 319, 319);
    QTest::newRow("tile sheet holder")
        << "Picture2" << QRect(344, 16, 68, 68) << QRect(2, 2, 64, 64);
    QTest::newRow("marker holder") << "Picture3" << QRect(344, 96, 36, 36) << QRect(2, 2, 32, 32);
    QTest::newRow("cell label") << "Label1" << QRect(344, 136, 113, 25) << QRect();
    QTest::newRow("cost label") << "Label2" << QRect(344, 168, 113, 25) << QRect();
    QTest::newRow("points label") << "Label3" << QRect(344, 200, 113, 25) << QRect();
    QTest::newRow("regenerate button") << "Command1" << QRect(344, 232, 113, 33) << QRect();
  }

  void controlLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QRect, contents);
    Fixture->Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Fixture->Window));

    auto* control = Fixture->Window.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (auto* frame = qobject_cast<QFrame*>(control)) {
      QCOMPARE(frame->frameShadow(), QFrame::Sunken);
      if (!contents.isNull()) QCOMPARE(frame->contentsRect(), contents);
    }
  }

  void drawingAreaFillsTheMapSurfaceFrame() {
    // The frame lays out its drawing area when it is first shown.
    Fixture->Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Fixture->Window));
    QWidget* area = DrawingArea(Fixture->Window);
    QVERIFY(area);
    QCOMPARE(area->geometry(), QRect(2, 2, 319, 319));
    QCOMPARE(MapImage(Fixture->Window).size(), QSize(319, 319));
  }

  // The frame around the drawing area is not the map: a pointer resting on it reads out no cell,
  // and a press on it starts a drag that the map never hears, even over a reachable cell and
  // with a second button pressed there.
  void frameIsNotTheMap_data() {
    QTest::addColumn<QPoint>("onFrame");  // in Picture1's own coordinates
    // The area starts 2 pixels inside the frame, so x = 0 here is -2 there, and x = 321 in the
    // next row is 319. Both would still convert to a column, which is why the frame has to keep
    // them from the map.
    QTest::newRow("left edge, where -2 would read as column 0") << QPoint(0, 100);
    QTest::newRow("right edge, where 319 would read as column 9") << QPoint(321, 100);
    QTest::newRow("bottom edge") << QPoint(100, 322);
    QTest::newRow("top left corner") << QPoint(1, 1);
  }

  void frameIsNotTheMap() {
    QFETCH(QPoint, onFrame);
    Form1& form = Fixture->Window;
    LoadMap(form, OpenGrass(4, 4));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const MapState state = form.State;
    auto* map = Control<MapSurface>(form, "Picture1");
    const QPoint reachable = DrawingArea(form)->mapTo(map, CellCentre(5, 4));

    // The pointer first leaves the window, so that coming back onto the frame is a move.
    QCursor::setPos(form.geometry().bottomRight() + QPoint(50, 50));
    QCoreApplication::processEvents();
    QCursor::setPos(map->mapToGlobal(onFrame));
    QCoreApplication::processEvents();
    QCOMPARE(Control<QLabel>(form, "Label1")->text(), QStringLiteral("Label1"));
    QTest::mousePress(map, Qt::LeftButton, {}, onFrame);
    QTest::mouseMove(map, reachable);
    QTest::mousePress(map, Qt::RightButton, {}, reachable);
    QTest::mouseRelease(map, Qt::RightButton, {}, reachable);
    QTest::mouseRelease(map, Qt::LeftButton, {}, reachable);

    QCOMPARE(Control<QLabel>(form, "Label1")->text(), QStringLiteral("Label1"));
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), QStringLiteral("Label1"));
    QVERIFY(!Control<QTimer>(form, "Timer1")->isActive());
    const QString changed = StateDifference(form.State, state);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    // The same pointer resting on the area itself does reach the map.
    QCursor::setPos(map->mapToGlobal(reachable));
    QCoreApplication::processEvents();
    QCOMPARE(Control<QLabel>(form, "Label1")->text(), QStringLiteral("横－5 縦－4"));
  }

  void windowIsFixedWithoutMinimiseOrMaximise() {
    Form1& form = Fixture->Window;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("Kelvaro"));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QCOMPARE(form.minimumSize(), QSize(469, 349));
    QCOMPARE(form.maximumSize(), QSize(469, 349));
    QCOMPARE(form.geometry(), QRect(99, 100, 469, 349));

    form.resize(600, 500);
    QCOMPARE(form.size(), QSize(469, 349));
  }

  void controlsStartAsLaidDown() {
    const Form1& form = Fixture->Window;
    for (const char* name : {"Label1", "Label2", "Label3"}) {
      const QLabel* label = Control<QLabel>(form, name);
      QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
    const QPushButton* button = Control<QPushButton>(form, "Command1");
    QCOMPARE(button->text(), QStringLiteral("地形再描画"));
    QVERIFY(button->isEnabled());
    const QTimer* timer = Control<QTimer>(form, "Timer1");
    QCOMPARE(timer->interval(), 200);
    QVERIFY(!timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QCOMPARE(Control<PictureHolder>(form, "Picture2")->Picture(), TestArtwork().TileSheet);
    QCOMPARE(
        Control<PictureHolder>(form, "Picture3")->Picture().convertToFormat(QImage::Format_ARGB32),
        IconFace());
  }

  // Picture3 shows the icon's large face itself, not the small one scaled up, through its mask:
  // the face where the mask is opaque, the holder's background in the corners.
  void markerPictureShowsTheIconsLargeFace() {
    Fixture->Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Fixture->Window));
    auto* holder = Control<PictureHolder>(Fixture->Window, "Picture3");
    const QImage shown =
        holder->grab(holder->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(IconFace().size(), QImage::Format_RGB32);
    expected.fill(holder->palette().color(holder->backgroundRole()));
    QPainter(&expected).drawImage(0, 0, IconFace());

    const QString wrong = PictureDifference(shown, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(holder->Picture().createAlphaMask(), IconFace().createAlphaMask());
  }

  // The window asks for its Japanese font by name, then for its stand-ins in a fixed order; the
  // controls take the window's font. Which family that gives for which installed fonts is
  // font_fallback_test's; here the texts must come out in one of those families, with glyphs.
  void japaneseFontIsRequestedAndRendered() {
    const QFont font = Fixture->Window.font();
    const QStringList families{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                               QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                               QStringLiteral("Yu Gothic UI")};
    QCOMPARE(font.families(), families);
    QCOMPARE(font.pointSize(), 12);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
    QVERIFY(!font.strikeOut());

    for (const char* name : {"Label1", "Label2", "Label3", "Command1"}) {
      const QWidget* control = Control<QWidget>(Fixture->Window, name);
      QCOMPARE(control->font(), font);
      const QFontInfo resolved(control->font());
      QVERIFY2(families.contains(resolved.family()), qPrintable(resolved.family()));
      QVERIFY(QFontMetrics(control->font()).inFontUcs4(U'地'));
    }
  }

  void focusStartsOnTheMapAndTabsThroughThePictures() {
    Form1& form = Fixture->Window;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), Control<MapSurface>(form, "Picture1"));

    for (const char* next : {"Picture2", "Picture3", "Command1", "Picture1"}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), Control<QWidget>(form, next));
    }
  }

  void windowOpensWithTheMapDrawnAndLabelsUnwritten() {
    Form1& form = Fixture->Window;
    const QString wrong = CheckMapPicture(form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shown = DrawingArea(form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, MapImage(form));
    for (const char* name : {"Label1", "Label2", "Label3"})
      QCOMPARE(Control<QLabel>(form, name)->text(), QStringLiteral("Label1"));
  }

  void twoStartsGiveDifferentMaps() {
    const WindowOn<ClockSeededSource> first;
    const WindowOn<ClockSeededSource> second;
    QVERIFY2(first.Window.State != second.Window.State,
             qPrintable(QStringLiteral("both opened on\n") +
                        QString::fromStdString(AsciiFromMap(first.Window.State))));
  }

  // Command1 draws a map when a click completes, as push buttons act: a press held down draws
  // nothing, however long, and one released off the button is cancelled.
  void regenerateActsOnTheClickAlone_data() {
    QTest::addColumn<int>("heldMilliseconds");
    QTest::addColumn<bool>("releasedOnTheButton");
    QTest::addColumn<int>("mapsDrawn");

    // Held past an auto-repeating button's delay and a few of its intervals, long enough for
    // such a button to click several times.
    const QPushButton probe;
    // The hold is read from a plain button so that it follows Qt's own settings: a delay of 300 ms
    // and an interval of 100 ms would give 300 + 4 * 100 = 700 ms.
    const int longHold = probe.autoRepeatDelay() + 4 * probe.autoRepeatInterval();
    QTest::newRow("a click draws the next map") << 0 << true << 1;
    QTest::newRow("held down, one map at the release") << longHold << true << 1;
    QTest::newRow("released off the button, no map") << 0 << false << 0;
    QTest::newRow("held down and released off it, no map") << longHold << false << 0;
  }

  void regenerateActsOnTheClickAlone() {
    QFETCH(int, heldMilliseconds);
    QFETCH(bool, releasedOnTheButton);
    QFETCH(int, mapsDrawn);
    Form1& form = Fixture->Window;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* button = Control<QPushButton>(form, "Command1");
    FixedSequenceSource twin(SpreadSequence());
    MapState expected{};
    GenerateTerrain(expected, twin);
    ComputeMoveRange(expected);
    const QString opened = StateDifference(form.State, expected);
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    const MapState before = form.State;

    QTest::mousePress(button, Qt::LeftButton);
    if (heldMilliseconds > 0) QTest::qWait(heldMilliseconds);
    const QString early = StateDifference(form.State, before);
    QVERIFY2(early.isEmpty(),
             qPrintable(QStringLiteral("drawn before the button was released: ") + early));
    const QPoint release = releasedOnTheButton ? button->rect().center()
                                               : button->rect().bottomRight() + QPoint(20, 20);
    QTest::mouseRelease(button, Qt::LeftButton, {}, release);

    for (int map = 0; map < mapsDrawn; ++map) {
      GenerateTerrain(expected, twin);
      ComputeMoveRange(expected);
    }
    const QString state = StateDifference(form.State, expected);
    QVERIFY2(state.isEmpty(), qPrintable(state));
    const QString wrong = CheckMapPicture(form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }

  void startUpSeedsOnceAndRegenerateFollowsTheSequence() {
    Form1& form = Fixture->Window;
    QCOMPARE(Fixture->Random.SeedCount, 1);
    QCOMPARE(Fixture->Random.RequestsBeforeFirstSeed, std::size_t{0});

    FixedSequenceSource twin(SpreadSequence());
    MapState expected{};
    GenerateTerrain(expected, twin);
    ComputeMoveRange(expected);
    const QString opened = StateDifference(form.State, expected);
    QVERIFY2(opened.isEmpty(), qPrintable(opened));

    // Values no regeneration would write, to see that the button leaves them alone.
    form.State.RouteX = {1, 2, 3, 4, 5, 6, 7, 8};
    form.State.RouteY = {8, 7, 6, 5, 4, 3, 2, 1};
    form.State.RouteStep = 5;
    expected.RouteX = form.State.RouteX;
    expected.RouteY = form.State.RouteY;
    expected.RouteStep = form.State.RouteStep;
    Control<QLabel>(form, "Label1")->setText(QStringLiteral("横－4 縦－2"));
    Control<QLabel>(form, "Label2")->setText(QStringLiteral("必要移動力－2"));
    Control<QLabel>(form, "Label3")->setText(QStringLiteral("残り移動力－3"));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int press = 1; press <= 3; ++press) {
      const MapState before = form.State;
      QTest::mouseClick(Control<QPushButton>(form, "Command1"), Qt::LeftButton);
      GenerateTerrain(expected, twin);
      ComputeMoveRange(expected);

      QVERIFY2(form.State != before,
               qPrintable(QStringLiteral("press %1 drew no new map").arg(press)));
      const QString state = StateDifference(form.State, expected);
      QVERIFY2(state.isEmpty(), qPrintable(QStringLiteral("press %1: ").arg(press) + state));
      QCOMPARE(Fixture->Random.SeedCount, 1);
      const QString wrong = CheckMapPicture(form);
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
      QCOMPARE(Control<QLabel>(form, "Label1")->text(), QStringLiteral("横－4 縦－2"));
      QCOMPARE(Control<QLabel>(form, "Label2")->text(), QStringLiteral("必要移動力－2"));
      QCOMPARE(Control<QLabel>(form, "Label3")->text(), QStringLiteral("残り移動力－3"));
      QVERIFY(!Control<QTimer>(form, "Timer1")->isActive());
      QVERIFY(Control<QPushButton>(form, "Command1")->isEnabled());
    }
  }

 private:
  std::optional<FormFixture> Fixture;
};

// Supplies main() with a QApplication and runs the test slots. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(FormTest)
#include "form_test.moc"
