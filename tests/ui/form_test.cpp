#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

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
  void controlLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QRect>("contents");  // null for controls without a fixed drawing area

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
    FormFixture fixture;
    fixture.Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.Window));

    auto* control = fixture.Window.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (auto* frame = qobject_cast<QFrame*>(control)) {
      QCOMPARE(frame->frameShadow(), QFrame::Sunken);
      if (!contents.isNull()) QCOMPARE(frame->contentsRect(), contents);
    }
  }

  void drawingAreaFillsTheMapSurfaceFrame() {
    FormFixture fixture;
    QWidget* area = DrawingArea(fixture.Window);
    QVERIFY(area);
    QCOMPARE(area->geometry(), QRect(2, 2, 319, 319));
    QCOMPARE(MapImage(fixture.Window).size(), QSize(319, 319));
  }

  void windowIsFixedWithoutMinimiseOrMaximise() {
    FormFixture fixture;
    Form1& form = fixture.Window;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), QStringLiteral("Kelvaro"));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QCOMPARE(form.minimumSize(), QSize(469, 349));
    QCOMPARE(form.maximumSize(), QSize(469, 349));
    QCOMPARE(form.geometry(), QRect(99, 100, 469, 349));

    form.resize(600, 500);
    QCOMPARE(form.size(), QSize(469, 349));
  }

  void controlsStartAsLaidDown() {
    FormFixture fixture;
    const Form1& form = fixture.Window;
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
    QCOMPARE(Control<PictureHolder>(form, "Picture3")->Picture(), TestArtwork().UnitMarker);
  }

  void japaneseFontIsRequestedAndRendered() {
    FormFixture fixture;
    const QFont font = fixture.Window.font();
    QVERIFY(!font.families().isEmpty());
    QCOMPARE(font.families().front(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(font.pointSize(), 12);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
    QVERIFY(!font.strikeOut());

    for (const char* name : {"Label1", "Label2", "Label3", "Command1"}) {
      const QWidget* control = Control<QWidget>(fixture.Window, name);
      const QFontInfo resolved(control->font());
      QVERIFY2(resolved.family() == QStringLiteral("IPAPGothic") ||
                   resolved.family() == QStringLiteral("Noto Sans CJK JP"),
               qPrintable(resolved.family()));
      QVERIFY(QFontMetrics(control->font()).inFontUcs4(U'地'));
    }
  }

  void focusStartsOnTheMapAndTabsThroughThePictures() {
    FormFixture fixture;
    Form1& form = fixture.Window;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), Control<MapSurface>(form, "Picture1"));

    for (const char* next : {"Picture2", "Picture3", "Command1", "Picture1"}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), Control<QWidget>(form, next));
    }
  }

  void windowOpensWithTheMapDrawnAndLabelsUnwritten() {
    FormFixture fixture;
    Form1& form = fixture.Window;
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
    ClockSeededSource firstClock;
    const Form1 first(firstClock, TestArtwork());
    ClockSeededSource secondClock;
    const Form1 second(secondClock, TestArtwork());
    QVERIFY(StateBytes(first.State) != StateBytes(second.State));
  }

  void startUpSeedsOnceAndRegenerateFollowsTheSequence() {
    FormFixture fixture;
    Form1& form = fixture.Window;
    QCOMPARE(fixture.Random.SeedCount, 1);
    QCOMPARE(fixture.Random.RequestsBeforeFirstSeed, std::size_t{0});

    FixedSequenceSource twin(SpreadSequence());
    MapState expected{};
    GenerateTerrain(expected, twin);
    ComputeMoveRange(expected);
    QCOMPARE(StateBytes(form.State), StateBytes(expected));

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
      const QByteArray before = StateBytes(form.State);
      QTest::mouseClick(Control<QPushButton>(form, "Command1"), Qt::LeftButton);
      GenerateTerrain(expected, twin);
      ComputeMoveRange(expected);

      QVERIFY(StateBytes(form.State) != before);
      QCOMPARE(StateBytes(form.State), StateBytes(expected));
      QCOMPARE(fixture.Random.SeedCount, 1);
      const QString wrong = CheckMapPicture(form);
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
      QCOMPARE(Control<QLabel>(form, "Label1")->text(), QStringLiteral("横－4 縦－2"));
      QCOMPARE(Control<QLabel>(form, "Label2")->text(), QStringLiteral("必要移動力－2"));
      QCOMPARE(Control<QLabel>(form, "Label3")->text(), QStringLiteral("残り移動力－3"));
      QVERIFY(!Control<QTimer>(form, "Timer1")->isActive());
      QVERIFY(Control<QPushButton>(form, "Command1")->isEnabled());
    }
  }
};

QTEST_MAIN(FormTest)
#include "form_test.moc"
