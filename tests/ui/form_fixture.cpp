#include "tests/ui/form_fixture.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "map/move_range.h"
#include "map/terrain.h"
#include "tests/support/ascii_range.h"
#include "tests/support/least_cost_reference.h"
#include "ui/map_surface.h"
#include "ui/picture_holder.h"

// A fixed list of 1000 values from 0 up to but not including 1, the same on each run. It begins 0,
// 0.618, 0.236, 0.854: element 2 is 1.236 less its whole part.
std::vector<float> SpreadSequence() {
  // Multiples of the golden ratio modulo 1: evenly spread, and no short period.
  constexpr double GoldenFraction = 0.6180339887498949;
  std::vector<float> sequence(1000);
  for (std::size_t i = 0; i < sequence.size(); ++i)
    sequence[i] = static_cast<float>(std::fmod(static_cast<double>(i) * GoldenFraction, 1.0));
  return sequence;
}

// Loaded once, on the first call, through the program's own loader. A failure ends the test
// program, so callers need not check for missing artwork.
const Artwork& TestArtwork() {
  static const Artwork artwork = [] {
    QString error;
    const auto loaded = LoadArtwork(error);
    if (!loaded) qFatal("%s", qPrintable(error));
    return *loaded;
  }();
  return artwork;
}

// Reads the marker without LoadArtwork, so that the expected pixels do not depend on the code
// under test. The images are tried in file order and those of another size are skipped; ARGB32
// keeps the alpha that CheckMarker needs.
const QImage& IconFace() {
  static const QImage face = [] {
    QImageReader reader(ArtworkFiles().UnitMarker);
    do {
      const QImage image = reader.read();
      if (image.size() == QSize(TileSize, TileSize))
        return image.convertToFormat(QImage::Format_ARGB32);
    } while (reader.jumpToNextImage());
    qFatal("the unit marker's icon has no 32 x 32 image: %s", qPrintable(reader.errorString()));
  }();
  return face;
}

// Moves the pointer 50 pixels right of and below the window's bottom-right corner, then handles
// waiting events so that they do not arrive in the middle of a test.
void MovePointerOff(const QWidget& window) {
  QCursor::setPos(window.geometry().bottomRight() + QPoint(50, 50));
  QCoreApplication::processEvents();
}

void LoadMap(Form1& form, const MapState& map) {
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      form.State.Cell(column, row).Terrain = map.Cell(column, row).Terrain;
      form.State.Cell(column, row).Cost = map.Cell(column, row).Cost;
    }
  }
  form.State.UnitX = map.UnitX;
  form.State.UnitY = map.UnitY;
  // Comes last, since it draws from the state filled in above.
  form.ShowMoveRange();
}

bool OpenShownOn(std::optional<FormFixture>& fixture, const MapState& map) {
  fixture.emplace();
  LoadMap(fixture->Window, map);
  fixture->Window.show();
  return QTest::qWaitForWindowExposed(&fixture->Window);
}

// A reference to the surface's own image, so later drawing shows through it. Take a copy to keep a
// picture for comparison.
const QImage& MapImage(const Form1& form) {
  return Control<MapSurface>(form, "Picture1")->Image();
}

QWidget* DrawingArea(const Form1& form) {
  return Control<MapSurface>(form, "Picture1")->viewport();
}

// The position is relative to the drawing area. sendEvent delivers at once, so the form has
// handled the event when this returns.
void SendPointer(const Form1& form, QEvent::Type type, QPointF position, Qt::MouseButton button) {
  QWidget* area = DrawingArea(form);
  // A press reports its own button as held; for a release or a move no button is reported as held.
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
  QMouseEvent event(type, position, area->mapTo(area->window(), position),
                    area->mapToGlobal(position), button, held, Qt::NoModifier);
  QApplication::sendEvent(area, &event);
}

void HoldTimer(const Form1& form) {
  // About 24 days in milliseconds: the timer can be active without firing during a test.
  Control<QTimer>(form, "Timer1")->setInterval(std::numeric_limits<int>::max());
}

// With 32-pixel tiles, cell (1, 2) gives (48, 80).
QPoint CellCentre(int column, int row) {
  return {column * TileSize + TileSize / 2, row * TileSize + TileSize / 2};
}

namespace {

// A type of its own: clang-format 14 and 21 lay out a member pointer's declarator differently.
using CellMember = std::int16_t MapCell::*;

struct CellField {
  const char* Name = nullptr;
  CellMember Member = nullptr;
};

constexpr CellField CellFields[] = {{"Terrain", &MapCell::Terrain},
                                    {"Cost", &MapCell::Cost},
                                    {"BackX", &MapCell::BackX},
                                    {"BackY", &MapCell::BackY},
                                    {"Remaining", &MapCell::Remaining}};

// A state's terrain beside its range, row by row (ascii_map.h, ascii_range.h).
QString TerrainAndRange(const MapState& state) {
  const QStringList terrain = QString::fromStdString(AsciiFromMap(state)).split('\n');
  const QStringList range = QString::fromStdString(AsciiFromRange(state)).split('\n');
  QString text;
  for (int row = 0; row < GridSize; ++row)
    text += QStringLiteral("  %1   %2\n").arg(terrain.value(row), range.value(row));
  return text;
}

}  // namespace

QString StateDifference(const MapState& actual, const MapState& expected) {
  QStringList differences;
  const auto compare = [&differences](const QString& field, int shown, int meant) {
    if (shown != meant)
      differences << QStringLiteral("%1 is %2, expected %3").arg(field).arg(shown).arg(meant);
  };
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      for (const CellField& field : CellFields) {
        compare(QStringLiteral("cell (%1, %2) %3").arg(column).arg(row).arg(field.Name),
                actual.Cell(column, row).*field.Member, expected.Cell(column, row).*field.Member);
      }
    }
  }
  compare(QStringLiteral("UnitX"), actual.UnitX, expected.UnitX);
  compare(QStringLiteral("UnitY"), actual.UnitY, expected.UnitY);
  for (std::size_t entry = 0; entry < actual.RouteX.size(); ++entry) {
    compare(QStringLiteral("RouteX[%1]").arg(entry), actual.RouteX[entry], expected.RouteX[entry]);
    compare(QStringLiteral("RouteY[%1]").arg(entry), actual.RouteY[entry], expected.RouteY[entry]);
  }
  compare(QStringLiteral("RouteStep"), actual.RouteStep, expected.RouteStep);
  if (differences.isEmpty()) return {};

  constexpr qsizetype Listed = 8;
  QString text = differences.first(std::min(Listed, differences.size())).join('\n');
  if (differences.size() > Listed)
    text += QStringLiteral("\n(and %1 more)").arg(differences.size() - Listed);
  return text + QStringLiteral("\nterrain and range:\n") + TerrainAndRange(actual) +
         QStringLiteral("expected:\n") + TerrainAndRange(expected);
}

WindowSnapshot::WindowSnapshot(const Form1& form)
    : State(form.State),
      Picture(MapImage(form).copy()),
      CellText(Control<QLabel>(form, "Label1")->text()),
      CostText(Control<QLabel>(form, "Label2")->text()),
      PointsText(Control<QLabel>(form, "Label3")->text()),
      ButtonEnabled(Control<QPushButton>(form, "Command1")->isEnabled()),
      TimerActive(Control<QTimer>(form, "Timer1")->isActive()) {}

namespace {

// HatchedCellCount recognises a box by this colour, so it must not occur in the artwork. Water
// comes closest, but its red stays at or below 107.
constexpr QRgb HatchColour = qRgb(128, 128, 255);
// Half of it lies inside the cell and half in the cells around it.
constexpr int OutlineWidth = 4;

// Where each terrain's tile lies in the sheet, written out here rather than taken from the
// program: Grass above Woods on the left, Earth above Water on the right.
constexpr QPoint TileCorner[] = {{0, 0}, {0, 32}, {32, 0}, {32, 32}};

// The tile sheet read straight from the resource file, as IconFace reads the marker.
const QImage& TileSheetFile() {
  static const QImage sheet = [] {
    QImageReader reader(ArtworkFiles().TileSheet);
    QImage image = reader.read();
    if (image.isNull()) qFatal("the tile sheet: %s", qPrintable(reader.errorString()));
    return image;
  }();
  return sheet;
}

QRect CellSquare(int column, int row) {
  return {column * TileSize, row * TileSize, TileSize, TileSize};
}

// The colour of a pixel without its alpha, comparable with qRgb values.
QRgb Rgb(QRgb pixel) {
  // qRgb sets alpha to 255, so pixels from images with and without an alpha channel compare equal.
  return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

QString Hex(QRgb colour) {
  // The mask removes the alpha, which would add two digits; padding keeps six, so pure blue prints
  // as #0000ff.
  return QStringLiteral("#%1").arg(colour & RGB_MASK, 6, 16, QChar('0'));
}

// Empty when the pictures agree inside region, otherwise the first pixel where they differ.
QString Difference(const QImage& actual, const QImage& expected, const QRect& region) {
  // Goes row by row, so the pixel reported is the leftmost one in the topmost differing row. The
  // region must lie inside both pictures.
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      const QRgb shown = Rgb(actual.pixel(x, y));
      const QRgb meant = Rgb(expected.pixel(x, y));
      if (shown == meant) continue;
      return QStringLiteral("pixel (%1, %2) of cell (%3, %4) is %5, expected %6")
          .arg(x)
          .arg(y)
          .arg(x / TileSize)
          .arg(y / TileSize)
          .arg(Hex(shown), Hex(meant));
    }
  }
  return {};
}

}  // namespace

ReferencePicture::ReferencePicture(const MapState& terrain)
    : Terrain(terrain), Image(GridSize * TileSize, GridSize * TileSize, QImage::Format_RGB32) {
  // Tiles cover the whole image, which starts with undefined pixels.
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) Tile(column, row);
  }
}

void ReferencePicture::Tile(int column, int row) {
  QPainter painter(&Image);
  // The terrain value is the index into TileCorner: 2 takes the square that starts at (32, 0).
  const QPoint corner = TileCorner[Terrain.Cell(column, row).Terrain];
  painter.drawImage(CellSquare(column, row).topLeft(), TileSheetFile(),
                    QRect(corner, QSize(TileSize, TileSize)));
}

// For cell (1, 2), x 32 to 63, the outline covers x 30 to 33 and 62 to 65 and the hatch x 34 to
// 61. Whatever falls outside the picture is cut off.
void ReferencePicture::Box(int column, int row, QRgb colour) {
  constexpr int Reach = OutlineWidth / 2;
  const QRect cell = CellSquare(column, row);
  const QRect outer = cell.adjusted(-Reach, -Reach, Reach, Reach);
  const QRect inside = cell.adjusted(Reach, Reach, -Reach, -Reach);
  QPainter painter(&Image);
  painter.fillRect(inside, QBrush(QColor(HatchColour), Qt::DiagCrossPattern));
  // Set only after the hatch is painted, because it shuts out the inside of the cell. The fill
  // that follows then colours just the ring.
  painter.setClipRegion(QRegion(outer).subtracted(QRegion(inside)));
  painter.fillRect(outer, QColor(colour));
}

void ReferencePicture::Marker(int column, int row) {
  QPainter painter(&Image);
  painter.drawImage(CellSquare(column, row).topLeft(), IconFace());
}

// The constructor has laid all tiles before the first box is drawn; a tile painted later would
// cover the two pixels of outline that reach into its cell. The marker goes on last, over any box.
ReferencePicture ExpectedMap(const MapState& state) {
  const MapState range = ReferenceMoveRange(state);
  ReferencePicture expected(state);
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      if (IsReachable(range.Cell(column, row))) expected.Box(column, row, RangeColour);
    }
  }
  expected.Marker(state.UnitX, state.UnitY);
  return expected;
}

QString PictureDifference(const QImage& actual, const QImage& expected) {
  return Difference(actual, expected, actual.rect());
}

QString WindowSnapshot::ChangesSince(const WindowSnapshot& before) const {
  QStringList changes;
  if (const QString state = StateDifference(State, before.State); !state.isEmpty())
    changes << QStringLiteral("the state, against the earlier one: ") + state;
  if (const QString picture = PictureDifference(Picture, before.Picture); !picture.isEmpty())
    changes << QStringLiteral("the picture, against the earlier one: ") + picture;
  const auto text = [&changes](const char* label, const QString& now, const QString& was) {
    if (now != was) changes << QStringLiteral("%1 reads \"%2\", was \"%3\"").arg(label, now, was);
  };
  text("Label1", CellText, before.CellText);
  text("Label2", CostText, before.CostText);
  text("Label3", PointsText, before.PointsText);
  if (ButtonEnabled != before.ButtonEnabled)
    changes << QStringLiteral("Command1 is %1").arg(ButtonEnabled ? "enabled" : "disabled");
  if (TimerActive != before.TimerActive)
    changes << QStringLiteral("Timer1 is %1").arg(TimerActive ? "running" : "stopped");
  return changes.join('\n');
}

QString CheckMapPicture(const Form1& form) {
  return PictureDifference(MapImage(form), ExpectedMap(form.State).Picture());
}

// Compares only the cell's own square, so the outer half of the outline is not checked. A
// neighbour's box of another colour drawn afterwards reaches two pixels into the square and counts
// as a difference.
QString CheckCellBox(const Form1& form, int column, int row, QRgb colour) {
  ReferencePicture expected(form.State);
  expected.Box(column, row, colour);
  const QImage& image = MapImage(form);
  return Difference(image, expected.Picture(), CellSquare(column, row) & image.rect());
}

QString CheckMarker(const Form1& form, int column, int row) {
  const QImage& image = MapImage(form);
  const QRect cell = CellSquare(column, row);
  int opaque = 0;
  for (int y = 0; y < TileSize; ++y) {
    for (int x = 0; x < TileSize; ++x) {
      const QRgb face = IconFace().pixel(x, y);
      // Skips pixels where the ground or a box may show through, and those beyond the map's edge.
      if (qAlpha(face) != 255 || !image.rect().contains(cell.topLeft() + QPoint(x, y))) continue;
      ++opaque;
      const QRgb shown = Rgb(image.pixel(cell.topLeft() + QPoint(x, y)));
      if (shown != Rgb(face)) {
        return QStringLiteral("pixel (%1, %2) of the marker is %3, expected %4")
            .arg(x)
            .arg(y)
            .arg(Hex(shown), Hex(face));
      }
    }
  }
  // Without this, a cell wholly off the map would pass with nothing compared.
  if (opaque == 0) return QStringLiteral("the marker has no opaque pixel");
  return {};
}

QStringList HatchedCells(const Form1& form) {
  const QImage& image = MapImage(form);
  QStringList lines;
  for (int row = 0; row < GridSize; ++row) {
    QString line;
    for (int column = 0; column < GridSize; ++column) {
      const QRect cell = CellSquare(column, row);
      const QRect middle(cell.topLeft() + QPoint(TileSize / 4, TileSize / 4),
                         QSize(TileSize / 2, TileSize / 2));
      bool hatched = false;
      for (int y = middle.top(); y <= middle.bottom() && !hatched; ++y) {
        for (int x = middle.left(); x <= middle.right() && !hatched; ++x)
          hatched = Rgb(image.pixel(x, y)) == HatchColour;
      }
      line += hatched ? '#' : '.';
    }
    lines << line;
  }
  return lines;
}
