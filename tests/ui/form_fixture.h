#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "map/map_state.h"
#include "tests/support/fixed_sequence_source.h"
#include "ui/artwork.h"
#include "ui/form1.h"

// Shared pieces of the window tests: a window built on a fixed random sequence, maps written as
// ASCII lines, and checks of the map surface's pixels against the tile sheet the window holds and
// the marker's icon.

// Numbers spread evenly over [0, 1), so every terrain kind turns up and successive maps differ.
std::vector<float> SpreadSequence();

// The artwork from the program's resources. Stops the test program with the loader's message if
// it cannot be decoded.
const Artwork& TestArtwork();

// The 32 x 32 face of the unit marker's icon, read straight from the resource file rather than
// through the program's loader, so that the window's marker can be held against it.
const QImage& IconFace();

// A window on its own fixed source. Constructing it runs Form1_Load, as the program does.
struct FormFixture {
  FixedSequenceSource Random{SpreadSequence()};
  Form1 Window{Random, TestArtwork()};
};

// The state a map written as ten lines of ten characters describes, in the notation of the
// rules' tests (tests/support/ascii_map.h). Line y is row y, character x column x:
//   . Grass   w Woods   e Earth   W Water   U the unit on Grass   @ the unit on Water
// A map of another shape, with another letter or without exactly one unit stops the program.
MapState StateFromRows(const QStringList& rows);

// Puts the terrain and unit of such a map into the window, keeping its route buffers, and draws
// it with ShowMoveRange.
void LoadMap(Form1& form, const QStringList& rows);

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

// The single child of Picture1 that reports pointer events and shows the backing image.
QWidget* DrawingArea(const Form1& form);

// Pointer position in the middle of a cell.
QPoint CellCentre(int column, int row);

// The whole map state as bytes, for exact before-and-after comparisons.
QByteArray StateBytes(const MapState& state);

inline constexpr QRgb RangeColour = qRgb(255, 0, 0);
inline constexpr QRgb TrailColour = qRgb(255, 255, 0);

// The checks below return an empty string when the picture is right, otherwise where it is
// wrong. A box has a 4-pixel outline centred on the cell's edges, reaching 2 pixels into the
// squares around it, and inside a diagonal cross hatch in RGB (128, 128, 255) over the tile.

// The whole map as ShowMoveRange leaves it: every cell's tile, a red box on each reachable cell
// and on no other, the icon's face over the unit's cell with its transparent pixels showing what
// lies beneath.
QString CheckMapPicture(const Form1& form);

// Cell (column, row) shows its tile under a box outlined in colour, and no marker.
QString CheckCellBox(const Form1& form, int column, int row, QRgb colour);

// Every opaque pixel of the icon's face is drawn on cell (column, row).
QString CheckMarker(const Form1& form, int column, int row);

// How many cells show the hatch of a box inside, read from the picture alone.
int HatchedCellCount(const Form1& form);
