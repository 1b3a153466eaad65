#include "tests/soak/random_user.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <array>
#include <vector>

#include "ui/form1.h"
#include "ui/map_surface.h"

namespace {

constexpr std::array Buttons{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton,
                             Qt::ForwardButton};
constexpr std::array Modifiers{Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                               Qt::MetaModifier, Qt::KeypadModifier};
constexpr qreal SurfaceSize = MapSurface::DrawingSize;
constexpr qreal FarOff = 1.0e6;

bool OnSurface(QPointF position) {
  return position.x() >= 0 && position.x() < SurfaceSize && position.y() >= 0 &&
         position.y() < SurfaceSize;
}

}  // namespace

RandomUser::RandomUser(Form1& window, QWidget* drawingArea, std::uint32_t seed)
    : Window(window),
      DrawingArea(drawingArea),
      Command1(window.findChild<QPushButton*>(QStringLiteral("Command1"))),
      Timer1(window.findChild<QTimer*>(QStringLiteral("Timer1"))),
      Engine(seed),
      Pointer(100, 100) {}

UserAction RandomUser::Act() {
  const UserAction action = Pick();
  Deliver(action);
  return action;
}

UserAction RandomUser::Pick() {
  UserAction action;
  if (Timer1->isActive() && Chance(0.3)) {
    action.What = UserAction::TimerTick;
    return action;
  }

  const bool holding = Held != Qt::NoButton;
  const bool allHeld = std::all_of(Buttons.begin(), Buttons.end(),
                                   [&](Qt::MouseButton button) { return Held.testFlag(button); });
  // Without a button held, only the widget under the pointer gets its events: a press needs the
  // pointer over the map, and the button can be clicked only when no drag is under way.
  const double press = holding ? (allHeld ? 0.0 : 12.0) : (OnSurface(Pointer) ? 25.0 : 0.0);
  std::discrete_distribution<int> kinds({55.0, press, holding ? 25.0 : 0.0, holding ? 0.0 : 4.0});
  action.Modifiers = AnyModifiers();
  switch (kinds(Engine)) {
    case 0:
      action.What = UserAction::PointerMove;
      if (Chance(0.4)) {
        std::uniform_real_distribution<qreal> nudge(-4, 4);
        action.Position = Pointer + QPointF(nudge(Engine), nudge(Engine));
        if (!holding && !OnSurface(action.Position))
          action.Position = QPointF(CoordinateOnSurface(), CoordinateOnSurface());
      } else if (Chance(0.4)) {
        action.Position = OverReachableCell();
      } else if (holding) {
        action.Position = QPointF(AnyCoordinate(), AnyCoordinate());
      } else {
        action.Position = QPointF(CoordinateOnSurface(), CoordinateOnSurface());
      }
      break;
    case 1:
      action.What = UserAction::ButtonPress;
      action.Button = AnyButton(false);
      action.Position = Pointer;
      break;
    case 2:
      action.What = UserAction::ButtonRelease;
      action.Button = AnyButton(true);
      action.Position = Pointer;
      break;
    default: {
      action.What = UserAction::Command1Click;
      action.Button =
          Chance(0.8) ? Qt::LeftButton : (Chance(0.5) ? Qt::RightButton : Qt::MiddleButton);
      const QSize size = Command1->size();
      action.Position = QPointF(std::uniform_int_distribution(1, size.width() - 2)(Engine),
                                std::uniform_int_distribution(1, size.height() - 2)(Engine));
      break;
    }
  }
  return action;
}

void RandomUser::Deliver(const UserAction& action) {
  switch (action.What) {
    case UserAction::TimerTick: {
      // When Timer1's interval has passed, the event dispatcher sends it a QTimerEvent with its
      // id, and QTimer turns that into timeout. Sending the same event, and only while the timer
      // runs, is a tick without the 200 ms wait; the soak never spins the event loop, so the
      // dispatcher adds no ticks of its own and a seed replays exactly.
      QTimerEvent tick(Timer1->timerId());
      QCoreApplication::sendEvent(Timer1, &tick);
      break;
    }
    case UserAction::Command1Click:
      // Press and release through the button's own handling: a disabled button takes neither,
      // and only a left click makes a click.
      QTest::mouseClick(Command1, action.Button, action.Modifiers, action.Position.toPoint());
      // The pointer now rests on the button, off the map.
      Pointer = DrawingArea->mapFrom(&Window, Command1->mapTo(&Window, action.Position));
      break;
    default:
      SendMouseEvent(action);
      break;
  }
}

void RandomUser::SendMouseEvent(const UserAction& action) {
  QEvent::Type type = QEvent::MouseMove;
  if (action.What == UserAction::ButtonPress) {
    type = QEvent::MouseButtonPress;
    Held.setFlag(action.Button, true);
  } else if (action.What == UserAction::ButtonRelease) {
    type = QEvent::MouseButtonRelease;
    Held.setFlag(action.Button, false);
  }
  Pointer = action.Position;

  // The window system gives a pointer event to the widget under the pointer or, while a button
  // pressed on the map is held, to the map's drawing area wherever the pointer is. The event is
  // sent straight to that receiver, spontaneous like the window system's own, with the buttons
  // held after it as a real event carries them.
  QMouseEvent event(type, Pointer, DrawingArea->mapTo(&Window, Pointer),
                    DrawingArea->mapToGlobal(Pointer), action.Button, Held, action.Modifiers);
  Timestamp += 16;
  event.setTimestamp(Timestamp);
  QSpontaneKeyEvent::setSpontaneous(&event);
  QApplication::sendEvent(DrawingArea, &event);
}

bool RandomUser::Chance(double probability) {
  return std::bernoulli_distribution(probability)(Engine);
}

Qt::KeyboardModifiers RandomUser::AnyModifiers() {
  Qt::KeyboardModifiers modifiers;
  for (Qt::KeyboardModifier modifier : Modifiers) {
    if (Chance(0.2)) modifiers |= modifier;
  }
  return modifiers;
}

qreal RandomUser::CoordinateOnSurface() {
  switch (std::uniform_int_distribution(0, 3)(Engine)) {
    case 0:
      return std::uniform_int_distribution(0, 318)(Engine);
    case 1:
      // Exact halves, where rounding to even decides the cell.
      return std::uniform_int_distribution(0, 318)(Engine) + 0.5;
    case 2: {
      // Next to a cell edge, on either side.
      constexpr std::array Offsets{-1.0, -0.5, 0.0, 0.5, 31.0, 31.5};
      const qreal edge = 32 * std::uniform_int_distribution(0, 9)(Engine) +
                         Offsets[std::uniform_int_distribution<std::size_t>(0, 5)(Engine)];
      return std::clamp(edge, 0.0, 318.5);
    }
    default:
      return std::uniform_real_distribution<qreal>(0, SurfaceSize)(Engine);
  }
}

qreal RandomUser::AnyCoordinate() {
  switch (std::uniform_int_distribution(0, 4)(Engine)) {
    case 0:
    case 1:
      return CoordinateOnSurface();
    case 2:
      // Just off the edges; from -31 to -1 truncation toward zero still gives cell 0.
      return Chance(0.5) ? std::uniform_real_distribution<qreal>(-40, 0)(Engine)
                         : std::uniform_real_distribution<qreal>(SurfaceSize, 360)(Engine);
    case 3: {
      constexpr std::array Halves{-0.5, -31.5, -32.5, 319.5, 320.5, 351.5};
      return Halves[std::uniform_int_distribution<std::size_t>(0, Halves.size() - 1)(Engine)];
    }
    default:
      return Chance(0.5) ? std::uniform_real_distribution<qreal>(-FarOff, -40)(Engine)
                         : std::uniform_real_distribution<qreal>(360, FarOff)(Engine);
  }
}

QPointF RandomUser::OverReachableCell() {
  std::vector<QPoint> reachable;
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      if (IsReachable(Window.State.Cell(column, row))) reachable.emplace_back(column, row);
    }
  }
  if (reachable.empty()) return QPointF(CoordinateOnSurface(), CoordinateOnSurface());
  const QPoint cell =
      reachable[std::uniform_int_distribution<std::size_t>(0, reachable.size() - 1)(Engine)];
  std::uniform_real_distribution<qreal> within(0, TileSize);
  return QPointF(std::min(cell.x() * TileSize + within(Engine), SurfaceSize - 1),
                 std::min(cell.y() * TileSize + within(Engine), SurfaceSize - 1));
}

Qt::MouseButton RandomUser::AnyButton(bool held) {
  std::uniform_int_distribution<std::size_t> pick(0, Buttons.size() - 1);
  Qt::MouseButton button;
  do {
    button = Buttons[pick(Engine)];
  } while (Held.testFlag(button) != held);
  return button;
}
