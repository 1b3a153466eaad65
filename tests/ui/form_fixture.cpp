#include "tests/ui/form_fixture.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <limits>
#include <type_traits>

#include "map/terrain.h"
#include "ui/map_surface.h"
#include "ui/picture_holder.h"

std::vector<float> SpreadSequence() {
  // Multiples of the golden ratio modulo 1: evenly spread, and no short period.
  constexpr double GoldenFraction = 0.6180339887498949;
  std::vector<float> sequence(1000);
  for (std::size_t i = 0; i < sequence.size(); ++i)
    sequence[i] = static_cast<float>(std::fmod(static_cast<double>(i) * GoldenFraction, 1.0));
  return sequence;
}

const Artwork& TestArtwork() {
  static const Artwork artwork = [] {
    QString error;
    const auto loaded = LoadArtwork(error);
    if (!loaded) qFatal("%s", qPrintable(error));
    return *loaded;
  }();
  return artwork;
}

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
  form.ShowMoveRange();
}

const QImage& MapImage(const Form1& form) {
  return Control<MapSurface>(form, "Picture1")->Image();
}

QWidget* DrawingArea(const Form1& form) {
  return Control<MapSurface>(form, "Picture1")->viewport();
}

void SendPointer(const Form1& form, QEvent::Type type, QPointF position, Qt::MouseButton button) {
  QWidget* area = DrawingArea(form);
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
  QMouseEvent event(type, position, area->mapTo(area->window(), position),
                    area->mapToGlobal(position), button, held, Qt::NoModifier);
  QApplication::sendEvent(area, &event);
}

void HoldTimer(const Form1& form) {
  Control<QTimer>(form, "Timer1")->setInterval(std::numeric_limits<int>::max());
}

QPoint CellCentre(int column, int row) {
  return {column * TileSize + TileSize / 2, row * TileSize + TileSize / 2};
}

QByteArray StateBytes(const MapState& state) {
  static_assert(std::has_unique_object_representations_v<MapState>,
                "no padding, so equal bytes mean equal states");
  return QByteArray(reinterpret_cast<const char*>(&state), sizeof state);
}

WindowSnapshot::WindowSnapshot(const Form1& form)
    : State(StateBytes(form.State)),
      Picture(MapImage(form).copy()),
      CellText(Control<QLabel>(form, "Label1")->text()),
      CostText(Control<QLabel>(form, "Label2")->text()),
      PointsText(Control<QLabel>(form, "Label3")->text()),
      ButtonEnabled(Control<QPushButton>(form, "Command1")->isEnabled()),
      TimerActive(Control<QTimer>(form, "Timer1")->isActive()) {}

namespace {

constexpr QRgb HatchColour = qRgb(128, 128, 255);
constexpr int Spill = 2;  // how far a box outline reaches past the cell's edges
constexpr int LineWidth = 4;

// Where each terrain's tile lies in the sheet, written out here rather than taken from the
// program: Grass above Woods on the left, Earth above Water on the right.
constexpr QPoint TileCorner[] = {{0, 0}, {0, 32}, {32, 0}, {32, 32}};

// The colour of a pixel without its alpha, comparable with qRgb values.
QRgb Rgb(QRgb pixel) {
  return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// The tile sheet the window holds, which its drawing takes the tiles from.
const QImage& TileSheet(const Form1& form) {
  return Control<PictureHolder>(form, "Picture2")->Picture();
}

QRgb TilePixel(const Form1& form, int column, int row, int x, int y) {
  const QPoint corner = TileCorner[form.State.Cell(column, row).Terrain];
  return Rgb(TileSheet(form).pixel(corner + QPoint(x % TileSize, y % TileSize)));
}

// The diagonal cross hatch of a box's inside: lines at 45 degrees both ways, 8 pixels apart,
// laid out from the surface's origin, so that the hatches of neighbouring boxes line up.
bool OnHatch(int x, int y) {
  return (x - y) % 8 == 0 || (x + y) % 8 == 7;
}

// The outline of the box on cell (column, row), both its own edge pixels and its spill.
bool InOutline(int column, int row, int x, int y) {
  const QRect outer(column * TileSize - Spill, row * TileSize - Spill, TileSize + LineWidth,
                    TileSize + LineWidth);
  const QRect inner = outer.adjusted(LineWidth, LineWidth, -LineWidth, -LineWidth);
  return outer.contains(x, y) && !inner.contains(x, y);
}

bool InOutlineOfReachable(const Form1& form, int x, int y) {
  const int column = x / TileSize;
  const int row = y / TileSize;
  for (int c = column - 1; c <= column + 1; ++c) {
    for (int r = row - 1; r <= row + 1; ++r) {
      if (IsOnGrid(c, r) && IsReachable(form.State.Cell(c, r)) && InOutline(c, r, x, y))
        return true;
    }
  }
  return false;
}

QString Mismatch(int x, int y, QRgb actual, const QString& expected) {
  return QStringLiteral("pixel (%1, %2) of cell (%3, %4) is #%5, expected %6")
      .arg(x)
      .arg(y)
      .arg(x / TileSize)
      .arg(y / TileSize)
      .arg(actual & RGB_MASK, 6, 16, QChar('0'))
      .arg(expected);
}

QString Hex(QRgb colour) {
  return QStringLiteral("#%1").arg(colour & RGB_MASK, 6, 16, QChar('0'));
}

// Alpha of the marker pixel over map pixel (x, y) when the marker stands on (column, row);
// 0 elsewhere.
int MarkerAlpha(int column, int row, int x, int y) {
  if (x / TileSize != column || y / TileSize != row) return 0;
  return qAlpha(IconFace().pixel(x % TileSize, y % TileSize));
}

QRgb MarkerPixel(int x, int y) {
  return Rgb(IconFace().pixel(x % TileSize, y % TileSize));
}

}  // namespace

QString CheckMapPicture(const Form1& form) {
  const QImage& image = MapImage(form);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int column = x / TileSize;
      const int row = y / TileSize;
      const QRgb actual = Rgb(image.pixel(x, y));
      const int alpha = MarkerAlpha(form.State.UnitX, form.State.UnitY, x, y);
      if (alpha == 255) {
        if (actual != MarkerPixel(x, y))
          return Mismatch(x, y, actual, QStringLiteral("the marker"));
        continue;
      }
      if (alpha != 0) continue;  // an edge pixel blended with what lies beneath

      const QRgb tile = TilePixel(form, column, row, x, y);
      if (InOutlineOfReachable(form, x, y)) {
        if (actual != RangeColour) return Mismatch(x, y, actual, QStringLiteral("red outline"));
      } else if (IsReachable(form.State.Cell(column, row)) && OnHatch(x, y)) {
        if (actual != HatchColour) return Mismatch(x, y, actual, QStringLiteral("the hatch"));
      } else if (actual != tile) {
        return Mismatch(x, y, actual, QStringLiteral("the tile's ") + Hex(tile));
      }
    }
  }
  return {};
}

QString CheckCellBox(const Form1& form, int column, int row, QRgb colour) {
  const QImage& image = MapImage(form);
  const QRect square = QRect(column * TileSize, row * TileSize, TileSize, TileSize) & image.rect();
  for (int y = square.top(); y <= square.bottom(); ++y) {
    for (int x = square.left(); x <= square.right(); ++x) {
      const QRgb actual = Rgb(image.pixel(x, y));
      if (InOutline(column, row, x, y)) {
        if (actual != colour)
          return Mismatch(x, y, actual, QStringLiteral("outline ") + Hex(colour));
      } else if (OnHatch(x, y)) {
        if (actual != HatchColour) return Mismatch(x, y, actual, QStringLiteral("the hatch"));
      } else if (actual != TilePixel(form, column, row, x, y)) {
        return Mismatch(x, y, actual, QStringLiteral("the tile"));
      }
    }
  }
  return {};
}

QString CheckMarker(const Form1& form, int column, int row) {
  const QImage& image = MapImage(form);
  int opaque = 0;
  for (int y = row * TileSize; y < (row + 1) * TileSize && y < image.height(); ++y) {
    for (int x = column * TileSize; x < (column + 1) * TileSize && x < image.width(); ++x) {
      if (MarkerAlpha(column, row, x, y) != 255) continue;
      ++opaque;
      const QRgb actual = Rgb(image.pixel(x, y));
      if (actual != MarkerPixel(x, y)) return Mismatch(x, y, actual, QStringLiteral("the marker"));
    }
  }
  if (opaque == 0) return QStringLiteral("the marker has no opaque pixel");
  return {};
}

int HatchedCellCount(const Form1& form) {
  const QImage& image = MapImage(form);
  int count = 0;
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      const QRect inside(column * TileSize + Spill, row * TileSize + Spill, TileSize - LineWidth,
                         TileSize - LineWidth);
      bool hatched = false;
      for (int y = inside.top(); y <= inside.bottom() && !hatched; ++y) {
        for (int x = inside.left(); x <= inside.right() && !hatched; ++x)
          hatched = Rgb(image.pixel(x, y)) == HatchColour;
      }
      if (hatched) ++count;
    }
  }
  return count;
}
