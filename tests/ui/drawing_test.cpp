#include <QtTest>

#include "tests/ui/form_fixture.h"
#include "ui/map_surface.h"

// ShowMoveRange on fixed maps: tiles, red range boxes and the unit marker, pixel by pixel
// against the artwork the window holds.
class DrawingTest final : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(!TestArtwork().TileSheet.isNull()); }

  void mapPicture_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("boxes");

    const QString grass = QStringLiteral("..........");
    QStringList middle(GridSize, grass);
    middle[4] = QStringLiteral("....U.....");
    QTest::newRow("all grass, unit in the middle: every cell 1 to 7 steps away") << middle << 86;

    QStringList onWater = middle;
    onWater[4] = QStringLiteral("....@.....");
    QTest::newRow("unit standing on water: the ground under it plays no part") << onWater << 86;

    QStringList topLeft(GridSize, grass);
    topLeft[0] = QStringLiteral("U.........");
    QTest::newRow("unit in the top-left corner") << topLeft << 35;

    QStringList bottomRight(GridSize, grass);
    bottomRight[9] = QStringLiteral(".........U");
    QTest::newRow("unit in the bottom-right corner, where the map is cut at 319")
        << bottomRight << 35;

    QStringList walledIn(GridSize, grass);
    walledIn[3] = QStringLiteral("....W.....");
    walledIn[4] = QStringLiteral("...WUW....");
    walledIn[5] = QStringLiteral("....W.....");
    QTest::newRow("water on all four sides: no box at all") << walledIn << 0;

    QTest::newRow("pocket with every kind, water beyond")
        << QStringList{"U.eWWWWWWW", "wW.WWWWWWW", "...WWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW",
                       "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"}
        << 7;

    QTest::newRow("earth needs four points left: the far side stays out of reach")
        << QStringList{"WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWU..ee.WW",
                       "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"}
        << 3;
  }

  void mapPicture() {
    QFETCH(QStringList, rows);
    QFETCH(int, boxes);
    FormFixture fixture;
    LoadMap(fixture.Window, rows);

    const QString wrong = CheckMapPicture(fixture.Window);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(HatchedCellCount(fixture.Window), boxes);
  }

  void redrawingUnchangedStateGivesTheSamePicture() {
    FormFixture fixture;
    LoadMap(fixture.Window, {"U.eWWWWWWW", "wW.WWWWWWW", "...WWWWWWW", "WWWW......", "....w.....",
                             ".e........", "......ww..", "..........", "........e.", "W........."});
    const QImage first = fixture.Window.Picture1->Image().copy();
    fixture.Window.ShowMoveRange();
    QCOMPARE(fixture.Window.Picture1->Image(), first);
  }
};

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
