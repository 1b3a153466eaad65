// The map surface's drawing checked pixel for pixel against a plain reference that paints every
// tile, box and marker with a QPainter of its own, the way the layers are defined: tiles copied
// over everything, boxes with a 4-pixel outline centred on the cell's edges and the diagonal
// cross fill inside, the marker blended over both.

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <cstdint>
#include <random>

#include "map/map_state.h"
#include "map/random_source.h"
#include "map/terrain.h"
#include "tests/support/seeded_source.h"
#include "tests/ui/form_fixture.h"
#include "ui/artwork.h"
#include "ui/form1.h"
#include "ui/map_surface.h"

namespace {

const QColor Red(255, 0, 0);
const QColor Yellow(255, 255, 0);

// The reference painter: one QPainter per operation, nothing shared between them.
class Reference {
 public:
  Reference(QImage picture, const Artwork& artwork) : Picture(std::move(picture)), Art(artwork) {}

  void Tile(const MapState& state, int column, int row) {
    const TilePosition source = TileSource(state.Cell(column, row).Terrain);
    QPainter painter(&Picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(column * TileSize, row * TileSize), Art.TileSheet,
                      QRect(source.X, source.Y, TileSize, TileSize));
  }

  void Box(int column, int row, const QColor& outline) {
    const QRect outer(column * TileSize - 2, row * TileSize - 2, TileSize + 4, TileSize + 4);
    QPainter painter(&Picture);
    painter.fillRect(outer.adjusted(4, 4, -4, -4),
                     QBrush(QColor(128, 128, 255), Qt::DiagCrossPattern));
    painter.fillRect(outer.left(), outer.top(), outer.width(), 4, outline);
    painter.fillRect(outer.left(), outer.bottom() - 3, outer.width(), 4, outline);
    painter.fillRect(outer.left(), outer.top() + 4, 4, outer.height() - 8, outline);
    painter.fillRect(outer.right() - 3, outer.top() + 4, 4, outer.height() - 8, outline);
  }

  void Marker(int column, int row) {
    QPainter painter(&Picture);
    painter.drawImage(QPoint(column * TileSize, row * TileSize), Art.UnitMarker);
  }

  // Tiles, then boxes on the reachable cells, then the marker; state holds the computed range.
  void FullMap(const MapState& state) {
    for (int column = 0; column < GridSize; ++column)
      for (int row = 0; row < GridSize; ++row) Tile(state, column, row);
    for (int column = 0; column < GridSize; ++column)
      for (int row = 0; row < GridSize; ++row)
        if (IsReachable(state.Cell(column, row))) Box(column, row, Red);
    Marker(state.UnitX, state.UnitY);
  }

  QImage Picture;

 private:
  const Artwork& Art;
};

// The first pixel where two pictures differ, for a readable failure.
QString FirstDifference(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) return QStringLiteral("sizes differ");
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      if (actual.pixel(x, y) != expected.pixel(x, y))
        return QStringLiteral("pixel (%1, %2): %3 instead of %4")
            .arg(x)
            .arg(y)
            .arg(actual.pixel(x, y), 8, 16)
            .arg(expected.pixel(x, y), 8, 16);
  return {};
}

#define COMPARE_PICTURES(actual, expected)                            \
  do {                                                                \
    const QString difference = FirstDifference((actual), (expected)); \
    QVERIFY2(difference.isEmpty(), qPrintable(difference));           \
  } while (false)

}  // namespace

class RedrawReferenceTest final : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QString error;
    auto artwork = LoadArtwork(error);
    QVERIFY2(artwork, qPrintable(error));
    Art = *artwork;
  }

  void fullRedrawMatchesReference_data() {
    QTest::addColumn<QStringList>("rows");
    // clang-format off
    QTest::newRow("all grass, unit in the middle: 86 boxes") << QStringList{
        "..........", "..........", "..........", "..........", "....U.....",
        "..........", "..........", "..........", "..........", ".........."};
    QTest::newRow("unit in the top-left corner: boxes cut at the map's edges") << QStringList{
        "U.........", "..........", "..w.......", "..........", "..........",
        "..........", "..........", "..........", "..........", ".........."};
    QTest::newRow("unit in the bottom-right corner: outlines run off the surface") << QStringList{
        "..........", "..........", "..........", "..........", "..........",
        "..........", ".......e..", "..........", ".........w", ".........U"};
    QTest::newRow("unit walled in by water: no box, only tiles and marker") << QStringList{
        "..........", "..........", "..........", "....W.....", "...WUW....",
        "....W.....", "..........", "..........", "..........", ".........."};
    QTest::newRow("every kind of terrain around the unit") << QStringList{
        ".we.W.we.W", "we.W.we.W.", "e.W.we.W.w", ".W.we.W.we", "W.weU.we.W",
        ".we.W.we.W", "we.W.we.W.", "e.W.we.W.w", ".W.we.W.we", "W.we.W.we."};
    // clang-format on
  }

  void fullRedrawMatchesReference() {
    QFETCH(QStringList, rows);
    SeededSource random(1);
    Form1 window(random, Art);
    window.State = StateFromRows(rows);
    Reference reference(window.Picture1->Image().copy(), Art);

    window.ShowMoveRange();
    reference.FullMap(window.State);
    COMPARE_PICTURES(window.Picture1->Image(), reference.Picture);
  }

  // Generated maps, one after another on the same window, as Command1 draws them.
  void generatedMapsMatchReference() {
    SeededSource random(12345);
    Form1 window(random, Art);
    for (int map = 0; map < 200; ++map) {
      Reference reference(window.Picture1->Image().copy(), Art);
      window.Command1_Click();
      reference.FullMap(window.State);
      const QString difference = FirstDifference(window.Picture1->Image(), reference.Picture);
      QVERIFY2(difference.isEmpty(),
               qPrintable(QStringLiteral("map %1: %2").arg(map).arg(difference)));
    }
  }

  // The move animation draws single cells between full redraws: each operation on its own must
  // give the reference's picture too, before and after a full redraw.
  void singleOperationsMatchReference() {
    SeededSource random(7);
    Form1 window(random, Art);
    window.State =
        StateFromRows({"..........", "..........", "..w.......", "..........", "....U.....",
                       "..........", "..........", "..........", "..........", "W........."});
    window.ShowMoveRange();
    Reference reference(window.Picture1->Image().copy(), Art);

    window.DrawTile(4, 4);
    reference.Tile(window.State, 4, 4);
    window.DrawCellBox(4, 4, Yellow);
    reference.Box(4, 4, Yellow);
    window.DrawUnitMarker(3, 4);
    reference.Marker(3, 4);
    window.DrawCellBox(0, 9, Yellow);
    reference.Box(0, 9, Yellow);
    window.DrawTile(2, 2);
    reference.Tile(window.State, 2, 2);
    COMPARE_PICTURES(window.Picture1->Image(), reference.Picture);

    window.ShowMoveRange();
    reference.FullMap(window.State);
    window.DrawUnitMarker(9, 0);
    reference.Marker(9, 0);
    COMPARE_PICTURES(window.Picture1->Image(), reference.Picture);
  }

  // What the window shows follows the backing image, after a full redraw and after a single
  // operation, without anything else asking for a repaint.
  void shownPictureFollowsDrawing() {
    SeededSource random(3);
    Form1 window(random, Art);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage& picture = window.Picture1->Image();
    const QRect area(window.Picture1->mapTo(&window, window.Picture1->contentsRect().topLeft()),
                     picture.size());

    window.State =
        StateFromRows({"..........", "..........", "..........", "..........", "....U.....",
                       "..........", "..........", "..........", "..........", ".........."});
    window.ShowMoveRange();
    QTRY_COMPARE(ShownPicture(window, area), picture);

    window.DrawTile(4, 4);
    QTRY_COMPARE(ShownPicture(window, area), picture);
  }

 private:
  static QImage ShownPicture(Form1& window, const QRect& area) {
    return window.screen()
        ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  Artwork Art;
};

QTEST_MAIN(RedrawReferenceTest)
#include "redraw_reference_test.moc"
