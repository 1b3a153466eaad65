#pragma once

#include <QEvent>
#include <QImage>
#include <QMetaType>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "map/map_state.h"
#include "tests/support/ascii_map.h"
#include "tests/support/fixed_sequence_source.h"
#include "ui/artwork.h"
#include "ui/form1.h"

// Shared pieces of the window tests: the window on a random source of the test's choosing, maps
// written as ASCII lines, snapshots of what a handler may change, and checks of the map
// surface's pixels against the tile sheet the window holds and the marker's icon.

// Numbers spread evenly over [0, 1), so every terrain kind turns up and successive maps differ.
std::vector<float> SpreadSequence();

// The artwork from the program's resources. Stops the test program with the loader's message if
// it cannot be decoded.
const Artwork& TestArtwork();

// The 32 x 32 face of the unit marker's icon, read straight from the resource file rather than
// through the program's loader, so that the window's marker can be held against it.
const QImage& IconFace();

// Moves the pointer beside the window, off it. A window that opens under the pointer reads out
// the cell there, so a test shows its window with the pointer away unless it moves it there.
void MovePointerOff(const QWidget& window);

// A window on a random source of the test's choosing. Constructing it runs Form1_Load, as the
// program does, so it opens on the source's first map.
template <typename Source>
struct WindowOn {
  WindowOn() { MovePointerOff(Window); }
  // The source is made from one value: a seed, or the numbers it hands out.
  template <typename Origin>
  explicit WindowOn(Origin origin) : Random(std::move(origin)) {
    MovePointerOff(Window);
  }

  Source Random;
  Form1 Window{Random, TestArtwork()};
};

// The window most tests take: on its own fixed source of SpreadSequence's numbers.
struct FormFixture : WindowOn<FixedSequenceSource> {
  FormFixture() : WindowOn(SpreadSequence()) {}
};

// Opens a new window in fixture on the map (as LoadMap puts it), shows it and waits until it is
// exposed, for a test class's init(). False if it never is.
[[nodiscard]] bool OpenShownOn(std::optional<FormFixture>& fixture, const MapState& map);

// Maps are the rows of test tables.
Q_DECLARE_METATYPE(MapState)

// Puts the terrain and unit of a map into the window, keeping its route buffers, and draws it
// with ShowMoveRange. Maps are written in ASCII (tests/support/ascii_map.h):
//   LoadMap(form, MapFromAscii({"..........", ...}));
void LoadMap(Form1& form, const MapState& map);

// The window's control of that object name, found as Qt tests find widgets. Never null: a
// missing control stops the test program with its name.
template <typename Type>
Type* Control(const Form1& form, const char* name) {
  auto* control = form.findChild<Type*>(QString::fromLatin1(name));
  if (!control) qFatal("Form1 has no %s named %s", Type::staticMetaObject.className(), name);
  return control;
}

// The backing image of the map surface Picture1.
const QImage& MapImage(const Form1& form);

// Picture1's drawing area, its viewport, which takes the pointer events and shows the backing
// image. Never null, like Control.
QWidget* DrawingArea(const Form1& form);

// Sends a pointer event at a position of the drawing area, which may fall between pixels as
// hosts report it (XInput2 in 16.16 fixed point), straight to the area.
void SendPointer(const Form1& form, QEvent::Type type, QPointF position,
                 Qt::MouseButton button = Qt::NoButton);

// For tests that drive the ticks by hand, calling Timer1_Timer: keeps the timer from firing on
// its own, however slow the machine. A move still runs exactly while the timer is active.
void HoldTimer(const Form1& form);

// Pointer position in the middle of a cell.
QPoint CellCentre(int column, int row);

// Empty when the two states agree, otherwise each field that differs (the cell, the field and
// both values), followed by the terrain and range of both states as ASCII pictures.
QString StateDifference(const MapState& actual, const MapState& expected);

// Everything of the window a handler could change, for before-and-after comparisons.
struct WindowSnapshot {
  explicit WindowSnapshot(const Form1& form);
  // Empty when the window is as it was in the earlier snapshot, otherwise what changed.
  QString ChangesSince(const WindowSnapshot& before) const;

  MapState State;
  QImage Picture;
  QString CellText;    // Label1
  QString CostText;    // Label2
  QString PointsText;  // Label3
  bool ButtonEnabled;
  bool TimerActive;
};

inline constexpr QRgb RangeColour = qRgb(255, 0, 0);
inline constexpr QRgb TrailColour = qRgb(255, 255, 0);

// The map as it must look, painted here with Qt's own painter and brush from the artwork's
// files: the picture the window's drawing is held against. It starts with every cell's tile.
class ReferencePicture {
 public:
  // The tiles of the state's terrain.
  explicit ReferencePicture(const MapState& terrain);

  // The cell's tile, from the tile sheet's block for its terrain.
  void Tile(int column, int row);
  // A box on the cell: a solid outline 4 pixels wide centred on the cell's edges, so it reaches
  // 2 pixels into the squares around it, and inside it Qt's diagonal cross pattern in
  // RGB (128, 128, 255) over what lies beneath, laid from the map's origin.
  void Box(int column, int row, QRgb colour);
  // The icon's face on the cell, its transparent pixels leaving what lies beneath.
  void Marker(int column, int row);

  const QImage& Picture() const { return Image; }

 private:
  MapState Terrain;
  QImage Image;
};

// The map as ShowMoveRange must leave it for the state's terrain and unit: every cell's tile, a
// red box on each cell that the textbook least-cost search of tests/support puts in reach and on
// no other, the marker on the unit's cell.
ReferencePicture ExpectedMap(const MapState& state);

// The checks below return an empty string when the picture is right, otherwise where it is
// wrong.

// The backing image against a reference picture, over the whole image.
QString PictureDifference(const QImage& actual, const QImage& expected);

// The window's backing image against ExpectedMap of its state.
QString CheckMapPicture(const Form1& form);

// Cell (column, row) shows its tile under a box outlined in colour, and no marker.
QString CheckCellBox(const Form1& form, int column, int row, QRgb colour);

// Every opaque pixel of the icon's face is drawn on cell (column, row).
QString CheckMarker(const Form1& form, int column, int row);

// Which cells show the hatch's colour in their middle, read from the picture alone: one line per
// row, '#' for a hatched cell, '.' for any other.
QStringList HatchedCells(const Form1& form);
