#include <QPixmap>
#include <QScreen>
#include <QtTest>

#include "tests/ui/form_fixture.h"
#include "ui/map_surface.h"

// ShowMoveRange on fixed maps: tiles, red range boxes and the unit marker, pixel by pixel
// against the artwork the window holds; and the window showing what was drawn.
class DrawingTest final : public QObject {
  Q_OBJECT

 private slots:
  void mapPicture_data() {
    QTest::addColumn<MapState>("map");
    QTest::addColumn<int>("boxes");

    QTest::newRow("all grass, unit in the middle: every cell 1 to 7 steps away")
        << OpenGrass(4, 4) << 86;
    QTest::newRow("unit standing on water: the ground under it plays no part")
        << MapFromAscii({"..........", "..........", "..........", "..........", "....@.....",
                         "..........", "..........", "..........", "..........", ".........."})
        << 86;
    QTest::newRow("unit in the top-left corner") << OpenGrass(0, 0) << 35;
    QTest::newRow("unit in the bottom-right corner, where the map is cut at 319")
        << OpenGrass(9, 9) << 35;
    QTest::newRow("water on all four sides: no box at all")
        << MapFromAscii({"..........", "..........", "..........", "....W.....", "...WUW....",
                         "....W.....", "..........", "..........", "..........", ".........."})
        << 0;

    QTest::newRow("pocket with every kind, water beyond")
        << MapFromAscii({"U.eWWWWWWW", "wW.WWWWWWW", "...WWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW",
                         "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"})
        << 7;

    QTest::newRow("earth needs four points left: the far side stays out of reach")
        << MapFromAscii({"WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWU..ee.WW",
                         "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"})
        << 3;
  }

  void mapPicture() {
    QFETCH(MapState, map);
    QFETCH(int, boxes);
    FormFixture fixture;
    LoadMap(fixture.Window, map);

    const QString wrong = CheckMapPicture(fixture.Window);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(HatchedCellCount(fixture.Window), boxes);
  }

  void redrawingUnchangedStateGivesTheSamePicture() {
    FormFixture fixture;
    LoadMap(fixture.Window,
            MapFromAscii({"U.eWWWWWWW", "wW.WWWWWWW", "...WWWWWWW", "WWWW......", "....w.....",
                          ".e........", "......ww..", "..........", "........e.", "W........."}));
    const QImage first = MapImage(fixture.Window).copy();
    fixture.Window.ShowMoveRange();
    QCOMPARE(MapImage(fixture.Window), first);
  }

  // What the window shows follows the backing image, after a full redraw and after single
  // operations, without anything else asking for a repaint. (qWaitFor, not QTRY_COMPARE: Qt 6.8's
  // QTRY macros narrow their timeout to int inside their own expansion.)
  void shownPictureFollowsDrawing() {
    FormFixture fixture;
    Form1& form = fixture.Window;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage& picture = MapImage(form);
    const MapSurface* surface = Control<MapSurface>(form, "Picture1");
    const QRect area(surface->mapTo(&form, surface->contentsRect().topLeft()), picture.size());

    LoadMap(form, OpenGrass(4, 4));
    QVERIFY(QTest::qWaitFor([&] { return ShownPicture(form, area) == picture; }));

    form.DrawTile(4, 4);
    QVERIFY(QTest::qWaitFor([&] { return ShownPicture(form, area) == picture; }));
    // A box's outline reaches into the cells around it.
    form.DrawCellBox(4, 4, QColor(255, 255, 0));
    QVERIFY(QTest::qWaitFor([&] { return ShownPicture(form, area) == picture; }));
  }

 private:
  static QImage ShownPicture(Form1& form, const QRect& area) {
    return form.screen()
        ->grabWindow(form.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
};

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
