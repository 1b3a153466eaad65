#pragma once

#include <QPointF>
#include <QString>
#include <Qt>

// One thing a user, or the timer, does to the window.
struct UserAction {
  enum Kind { PointerMove, ButtonPress, ButtonRelease, Command1Click, TimerTick };

  Kind What = PointerMove;
  Qt::MouseButton Button = Qt::NoButton;
  Qt::KeyboardModifiers Modifiers;
  // In pixels of the map's drawing area for pointer events, of the button for a click.
  QPointF Position;
};

// One line for a failure report, enough to tell the events before a failure apart.
QString Describe(const UserAction& action);
