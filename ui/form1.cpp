#include "ui/form1.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "map/generate_terrain.h"
#include "map/move_range.h"
#include "map/pixel_cell.h"
#include "map/route.h"
#include "map/terrain.h"
#include "ui/map_surface.h"
#include "ui/picture_holder.h"
#include "ui/sunken_frame.h"
#include "ui/window_texts.h"

namespace {

const QColor RangeColour(255, 0, 0);
const QColor TrailColour(255, 255, 0);
constexpr int TickMilliseconds = 200;

// The Japanese font the window asks for, under its Japanese name and under the English one that a
// Windows of another language knows it by; then its metric-compatible free stand-ins; then the
// proportional Japanese UI font that every Windows 10 and 11 ships, should the first be gone.
QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                    QStringLiteral("Yu Gothic UI")});
  font.setPointSize(12);
  font.setWeight(QFont::Normal);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, int top) {
  // The window's definition gives every label this caption, until the program writes it.
  auto* label = new QLabel(QStringLiteral("Label1"), parent);
  label->setObjectName(name);
  SetSunkenFrame(*label);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(344, top, 113, 25);
  return label;
}

QString RemainingText(int points) {
  return RemainingReadout.toString().arg(points);
}

}  // namespace

Form1::Form1(SeedableSource& random, const Artwork& artwork)
    // The window says it is of fixed size, for Qt for Windows, which otherwise keeps a resizable
    // frame around a window whose minimum and maximum sizes agree; other platforms take the size
    // limits alone and ignore the hint.
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      Picture1(new MapSurface(this)),
      Picture2(new PictureHolder(artwork.TileSheet, this)),
      Picture3(new PictureHolder(artwork.UnitMarker, this)),
      Label1(MakeLabel(this, QStringLiteral("Label1"), 136)),
      Label2(MakeLabel(this, QStringLiteral("Label2"), 168)),
      Label3(MakeLabel(this, QStringLiteral("Label3"), 200)),
      Command1(new QPushButton(RegenerateCaption.toString(), this)),
      Timer1(new QTimer(this)),
      Random(random) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Kelvaro"));
  setFont(WindowFont());
  setGeometry(QRect(ClientPosition, ClientSize));
  setFixedSize(ClientSize);

  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setGeometry(8, 8, 323, 323);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  Picture2->move(344, 16);
  Picture3->setObjectName(QStringLiteral("Picture3"));
  Picture3->move(344, 96);
  // The pictures speak Japanese like every other text; the labels and the button are spoken by
  // their own texts, so the readout is heard as it changes.
  Picture1->setAccessibleName(MapSurfaceName.toString());
  Picture1->setAccessibleDescription(MapSurfaceDescription.toString());
  Picture2->setAccessibleName(TileSheetName.toString());
  Picture2->setAccessibleDescription(TileSheetDescription.toString());
  Picture3->setAccessibleName(UnitMarkerName.toString());
  Picture3->setAccessibleDescription(UnitMarkerDescription.toString());
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(344, 232, 113, 33);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // A coarse timer may fire up to 5 % early or late; a move must take (steps + 1) ticks of
  // 200 ms, so the ticks are kept precise.
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(TickMilliseconds);

  for (QWidget* picture : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Picture2),
                           static_cast<QWidget*>(Picture3)}) {
    picture->setFocusPolicy(Qt::StrongFocus);
  }
  setTabOrder(Picture1, Picture2);
  setTabOrder(Picture2, Picture3);
  setTabOrder(Picture3, Command1);
  Picture1->setFocus();

  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Picture1, &MapSurface::MouseMoved, this, &Form1::Picture1_MouseMove);
  connect(Picture1, &MapSurface::MousePressed, this, &Form1::Picture1_MouseDown);
  connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

  Form1_Load();
}

void Form1::Form1_Load() {
  Random.SeedFromClock();
  Command1_Click();
}

void Form1::Command1_Click() {
  GenerateTerrain(State, Random);
  ShowMoveRange();
}

void Form1::Picture1_MouseMove(float x, float y) {
  // A drag off the map reports positions off the grid; the readout keeps its last texts then.
  const auto cell = CellAt(x, y);
  if (!cell) return;
  Label1->setText(CellReadout.toString().arg(cell->Column).arg(cell->Row));
  Label2->setText(CostReadout.toString().arg(State.Cell(cell->Column, cell->Row).Cost));
}

void Form1::Picture1_MouseDown(float x, float y) {
  if (Timer1->isActive()) return;
  const auto cell = CellAt(x, y);
  if (!cell || !BuildRoute(State, cell->Column, cell->Row)) return;
  Command1->setEnabled(false);
  Timer1->start();
}

void Form1::Timer1_Timer() {
  const auto left = static_cast<std::size_t>(State.RouteStep);
  DrawTile(State.RouteX[left], State.RouteY[left]);
  DrawCellBox(State.RouteX[left], State.RouteY[left], TrailColour);
  --State.RouteStep;

  if (State.RouteStep < 0) {
    State.UnitX = State.RouteX[0];
    State.UnitY = State.RouteY[0];
    State.RouteStep = 0;
    Label3->setText(RemainingText(MovePower));
    Timer1->stop();
    ShowMoveRange();
    Command1->setEnabled(true);
    return;
  }

  const auto entered = static_cast<std::size_t>(State.RouteStep);
  DrawUnitMarker(State.RouteX[entered], State.RouteY[entered]);
  Label3->setText(
      RemainingText(State.Cell(State.RouteX[entered], State.RouteY[entered]).Remaining));
}

void Form1::DrawTile(int column, int row) {
  const TilePosition source = TileSource(State.Cell(column, row).Terrain);
  Picture1->CopyBlock(QPoint(CellOrigin(column), CellOrigin(row)), Picture2->Picture(),
                      QRect(source.X, source.Y, TileSize, TileSize));
}

void Form1::DrawCellBox(int column, int row, const QColor& colour) {
  Picture1->DrawBox(QPoint(CellOrigin(column), CellOrigin(row)), colour);
}

void Form1::DrawUnitMarker(int column, int row) {
  Picture1->DrawMasked(QPoint(CellOrigin(column), CellOrigin(row)), Picture3->Picture());
}

void Form1::ShowMoveRange() {
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) DrawTile(column, row);
  }
  ComputeMoveRange(State);
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      if (IsReachable(State.Cell(column, row))) DrawCellBox(column, row, RangeColour);
    }
  }
  DrawUnitMarker(State.UnitX, State.UnitY);
}
