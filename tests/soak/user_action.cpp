/*
 * Turns one UserAction into a line of text for a failure report. Describe picks the wording by
 * kind, and the pointer kinds share PointerEvent, which adds the button, position and modifiers; a
 * timer tick has none of these.
 */
#include "tests/soak/user_action.h"

#include <QDebug>

namespace {

// Enough digits that a position near a rounding boundary reads as it was sent.
QString Coordinate(qreal value) {
  return QString::number(value, 'g', 10);
}

template <typename Flags>
QString Named(Flags flags) {
  QString text;
  // The temporary QDebug writes into text and is destroyed when this statement ends, so text is
  // complete by the return.
  QDebug(&text).noquote().nospace() << flags;
  return text;
}

QString PointerEvent(const char* kind, const UserAction& action) {
  QString text = QLatin1String(kind);
  if (action.Button != Qt::NoButton) text += QLatin1Char(' ') + Named(action.Button);
  text += QStringLiteral(" at (%1, %2)")
              .arg(Coordinate(action.Position.x()), Coordinate(action.Position.y()));
  if (action.Modifiers != Qt::NoModifier)
    text += QStringLiteral(" with ") + Named(action.Modifiers);
  return text;
}

}  // namespace

QString Describe(const UserAction& action) {
  switch (action.What) {
    case UserAction::PointerMove:
      return PointerEvent("move", action);
    case UserAction::ButtonPress:
      return PointerEvent("press", action);
    case UserAction::ButtonRelease:
      return PointerEvent("release", action);
    case UserAction::Command1Click:
      return PointerEvent("Command1 click", action);
    case UserAction::TimerTick:
      return QStringLiteral("Timer1 tick");
  }
  // Reached only if What holds a value outside the enumerators.
  return QStringLiteral("unknown event");
}
