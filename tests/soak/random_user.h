#pragma once

#include <QPointF>
#include <cstdint>
#include <random>

#include "tests/soak/user_action.h"

class Form1;
class QPushButton;
class QTimer;
class QWidget;

// Drives a Form1 the way a restless user and the running timer would: pointer moves and presses
// of every button over the map, drags far off it, clicks on Command1 and ticks of Timer1. Every
// event goes through the widgets and only where the real window could receive it.
class RandomUser {
 public:
  // drawingArea is the child of Form1's Picture1 that receives the pointer events.
  RandomUser(Form1& window, QWidget* drawingArea, std::uint32_t seed);

  // Picks one event that is possible in the window's current state and delivers it.
  UserAction Act();

 private:
  UserAction Pick();
  void Deliver(const UserAction& action);
  void SendMouseEvent(const UserAction& action);

  bool Chance(double probability);
  // A button of those that are held, or of those that are not.
  Qt::MouseButton AnyButton(bool held);
  Qt::KeyboardModifiers AnyModifiers();
  qreal CoordinateOnSurface();
  // Somewhere over a cell boxed as reachable, where a user aiming for a move would go.
  QPointF OverReachableCell();
  // On the map, just off its edges or far away: where a drag can take the pointer.
  qreal AnyCoordinate();

  Form1& Window;
  QWidget* DrawingArea;
  QPushButton* Command1;
  QTimer* Timer1;
  std::mt19937 Engine;
  QPointF Pointer;
  Qt::MouseButtons Held;
  std::uint64_t Timestamp = 0;
};
