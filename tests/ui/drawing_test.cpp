#include <QPixmap>
#include <QScreen>
#include <QtTest>
#include <optional>

#include "tests/ui/form_fixture.h"
#include "ui/map_surface.h"

namespace {

// One drawing operation on a cell, applied alike to the window and to the reference picture.
struct DrawStep {
  enum Kind { Tile, Box, Marker } What = Tile;
  int Column = 0;
  int Row = 0;
  QRgb Colour = 0;  // of a box
};

// Every kind of terrain round the cells the operations draw on.
const MapState EveryKind =
    MapFromAscii({"U.weW.weW.", "weW.weW.we", "W.weW.weW.", ".weW.weW.w", "eW.weW.weW",
                  "W.weW.weW.", "weW.weW.we", ".weW.weW.w", "eW.weW.weW", "W.weW.weW."});

}  // namespace

Q_DECLARE_METATYPE(QList<DrawStep>)

// ShowMoveRange on fixed maps: tiles, red range boxes and the unit marker, pixel by pixel
// against the artwork the window holds; and the window showing what was drawn.
class DrawingTest final : public QObject {
  Q_OBJECT

 private slots:
  // Every test function, and every row of one, starts on a window of its own, not yet shown.
  void init() { Fixture.emplace(); }
  void cleanup() { Fixture.reset(); }

  void mapPicture_data() {
    QTest::addColumn<MapState>("map");
    QTest::addColumn<QStringList>("boxes");  // '#' for a cell under a red box, '.' for the others

    const QStringList middleOfOpenGrass{".#######..", "#########.", "##########", "##########",
                                        "####.#####", "##########", "##########", "#########.",
                                        ".#######..", "..#####..."};
    QTest::newRow("all grass, unit in the middle: every cell 1 to 7 steps away")
        << OpenGrass(4, 4) << middleOfOpenGrass;
    QTest::newRow("unit standing on water: the ground under it plays no part")
        << MapFromAscii({"..........", "..........", "..........", "..........", "....@.....",
                         "..........", "..........", "..........", "..........", ".........."})
        << middleOfOpenGrass;
    QTest::newRow("unit in the top-left corner")
        << OpenGrass(0, 0)
        << QStringList{".#######..", "#######...", "######....", "#####.....", "####......",
                       "###.......", "##........", "#.........", "..........", ".........."};
    QTest::newRow("unit in the bottom-right corner, where the map is cut at 319")
        << OpenGrass(9, 9)
        << QStringList{"..........", "..........", ".........#", "........##", ".......###",
                       "......####", ".....#####", "....######", "...#######", "..#######."};
    QTest::newRow("water on all four sides: no box at all")
        << MapFromAscii({"..........", "..........", "..........", "....W.....", "...WUW....",
                         "....W.....", "..........", "..........", "..........", ".........."})
        << QStringList(GridSize, QStringLiteral(".........."));

    QTest::newRow("pocket with every kind, water beyond")
        << MapFromAscii({"U.eWWWWWWW", "wW.WWWWWWW", "...WWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW",
                         "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"})
        << QStringList{".##.......", "#.#.......", "###.......", "..........", "..........",
                       "..........", "..........", "..........", "..........", ".........."};

    QTest::newRow("earth needs four points left: the far side stays out of reach")
        << MapFromAscii({"WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWU..ee.WW",
                         "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"})
        << QStringList{"..........", "..........", "..........", "..........", "...###....",
                       "..........", "..........", "..........", "..........", ".........."};
  }

  // The picture pixel by pixel against the reference, whose boxes follow the textbook search;
  // and, read from the picture alone, the boxed cells against the row's own map of them.
  void mapPicture() {
    QFETCH(MapState, map);
    QFETCH(QStringList, boxes);
    LoadMap(Fixture->Window, map);

    const QString wrong = CheckMapPicture(Fixture->Window);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const QStringList hatched = HatchedCells(Fixture->Window);
    QVERIFY2(hatched == boxes, qPrintable(QStringLiteral("boxed cells:\n  %1\nexpected:\n  %2")
                                              .arg(hatched.join(QStringLiteral("\n  ")),
                                                   boxes.join(QStringLiteral("\n  ")))));
  }

  // Each drawing operation, over a map of every terrain kind, against the same operations
  // painted on the reference picture.
  void drawingOperations_data() {
    QTest::addColumn<QList<DrawStep>>("steps");
    constexpr QRgb Blue = qRgb(0, 0, 255);
    QTest::newRow("a red box reaches into the cells around it")
        << QList<DrawStep>{{DrawStep::Box, 4, 4, RangeColour}};
    QTest::newRow("a yellow box in the top-left corner, cut at the map's edge")
        << QList<DrawStep>{{DrawStep::Box, 0, 0, TrailColour}};
    QTest::newRow("a box in the bottom-right corner, cut at 319")
        << QList<DrawStep>{{DrawStep::Box, 9, 9, Blue}};
    QTest::newRow("neighbouring boxes: their hatches line up, the later outline on top")
        << QList<DrawStep>{{DrawStep::Box, 2, 3, RangeColour},
                           {DrawStep::Box, 3, 3, TrailColour},
                           {DrawStep::Box, 3, 4, Blue}};
    QTest::newRow("a tile covers its square of a neighbour's outline and its own box")
        << QList<DrawStep>{{DrawStep::Box, 5, 5, RangeColour},
                           {DrawStep::Box, 6, 5, RangeColour},
                           {DrawStep::Tile, 5, 5}};
    QTest::newRow("the marker over a box shows the box through its transparent corners")
        << QList<DrawStep>{{DrawStep::Box, 7, 2, TrailColour}, {DrawStep::Marker, 7, 2}};
    QTest::newRow("the marker over a neighbour's outline")
        << QList<DrawStep>{{DrawStep::Box, 1, 6, RangeColour}, {DrawStep::Marker, 2, 6}};
  }

  void drawingOperations() {
    QFETCH(QList<DrawStep>, steps);
    Form1& form = Fixture->Window;
    LoadMap(form, EveryKind);
    ReferencePicture expected(form.State);
    for (int column = 0; column < GridSize; ++column) {
      for (int row = 0; row < GridSize; ++row) form.DrawTile(column, row);
    }

    for (const DrawStep& step : steps) {
      switch (step.What) {
        case DrawStep::Tile:
          form.DrawTile(step.Column, step.Row);
          expected.Tile(step.Column, step.Row);
          break;
        case DrawStep::Box:
          form.DrawCellBox(step.Column, step.Row, QColor(step.Colour));
          expected.Box(step.Column, step.Row, step.Colour);
          break;
        case DrawStep::Marker:
          form.DrawUnitMarker(step.Column, step.Row);
          expected.Marker(step.Column, step.Row);
          break;
      }
    }

    const QString wrong = PictureDifference(MapImage(form), expected.Picture());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }

  void redrawingUnchangedStateGivesTheSamePicture() {
    LoadMap(Fixture->Window,
            MapFromAscii({"U.eWWWWWWW", "wW.WWWWWWW", "...WWWWWWW", "WWWW......", "....w.....",
                          ".e........", "......ww..", "..........", "........e.", "W........."}));
    const QImage first = MapImage(Fixture->Window).copy();
    Fixture->Window.ShowMoveRange();
    QCOMPARE(MapImage(Fixture->Window), first);
  }

  // What the window shows follows the backing image, after a full redraw and after single
  // operations, without anything else asking for a repaint. (qWaitFor, not QTRY_COMPARE: Qt 6.8's
  // QTRY macros narrow their timeout to int inside their own expansion.)
  void shownPictureFollowsDrawing() {
    Form1& form = Fixture->Window;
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
  std::optional<FormFixture> Fixture;

  static QImage ShownPicture(Form1& form, const QRect& area) {
    return form.screen()
        ->grabWindow(form.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
};

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
