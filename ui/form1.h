#pragma once

#include <QColor>
#include <QWidget>

#include "map/map_state.h"
#include "map/random_source.h"
#include "ui/artwork.h"

class QLabel;
class QPushButton;
class QTimer;
class MapSurface;
class PictureHolder;

// The program's one window: the map surface on the left, the two picture holders, three
// read-out labels and the regenerate button on the right, and the timer that paces a move.
// Construction runs Form1_Load, so a Form1 always shows a complete map.
class Form1 final : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize ClientSize{469, 349};
  static constexpr QPoint ClientPosition{99, 100};

  Form1(SeedableSource& random, const Artwork& artwork);

  // Event handlers, named by control and event.
  void Form1_Load();
  void Command1_Click();
  void Picture1_MouseMove(float x, float y);
  void Picture1_MouseDown(float x, float y);
  void Timer1_Timer();

  // Drawing on the map surface, one cell at a time, and the full redraw with a fresh range.
  void DrawTile(int column, int row);
  void DrawCellBox(int column, int row, const QColor& colour);
  void DrawUnitMarker(int column, int row);
  void ShowMoveRange();

  // The map, the unit and the route buffers.
  MapState State;

 private:
  // The controls, children of the window, each with its name as its object name: tests find
  // them by it.
  MapSurface* Picture1;
  PictureHolder* Picture2;
  PictureHolder* Picture3;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QPushButton* Command1;
  QTimer* Timer1;

  SeedableSource& Random;
};
