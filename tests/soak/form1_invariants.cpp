/*
 * Inspects the State of a Form1, or two copies of it, and describes the first broken rule in
 * words, with an empty string meaning that all is well. BrokenInvariant looks at one moment,
 * StaleRange hands the held range to the shared rule checks, and ForbiddenChange compares the
 * state before and after an event against what that event may touch. TerrainDiffers only answers
 * whether the maps differ. Nothing here changes the window.
 */
#include "tests/soak/form1_invariants.h"

#include <QPushButton>
#include <QTimer>

#include <string>

#include "map/terrain.h"
#include "tests/support/move_rules_check.h"
#include "ui/form1.h"

namespace {

QString CellName(int column, int row) {
  return QStringLiteral("cell (%1, %2)").arg(column).arg(row);
}

// Each arg fills the lowest marker still open, so the text put in first must not contain a marker
// of its own.
QString Changed(const QString& what, int before, int after) {
  return QStringLiteral("%1 changed from %2 to %3").arg(what).arg(before).arg(after);
}

}  // namespace

QString BrokenInvariant(const Form1& window) {
  const MapState& state = window.State;
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      const MapCell& cell = state.Cell(column, row);
      // Comes before the cost check so that TerrainCost is only asked about known kinds. It relies
      // on Grass being the lowest kind and Water the highest.
      if (cell.Terrain < Grass || cell.Terrain > Water)
        return QStringLiteral("%1 has Terrain %2").arg(CellName(column, row)).arg(cell.Terrain);
      if (cell.Cost != TerrainCost(cell.Terrain))
        return QStringLiteral("%1 has Terrain %2 but Cost %3")
            .arg(CellName(column, row))
            .arg(cell.Terrain)
            .arg(cell.Cost);
    }
  }
  if (!IsOnGrid(state.UnitX, state.UnitY))
    return QStringLiteral("the unit stands off the grid at (%1, %2)")
        .arg(state.UnitX)
        .arg(state.UnitY);
  // findChild gives null for an unknown name, so the window must own a Timer1 and a Command1 under
  // exactly these names.
  const bool moving = window.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive();
  // Equal values are the broken case: the button must be enabled exactly when the timer is not
  // running.
  if (window.findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled() == moving)
    return moving ? QStringLiteral("Command1 is enabled while Timer1 runs")
                  : QStringLiteral("Command1 is disabled while Timer1 is stopped");
  // This bound must be checked before the loop below, which uses RouteStep as an index: at most 7
  // keeps it within the eight entries, and a negative value would become a huge one in the cast.
  if (state.RouteStep < 0 || state.RouteStep > MovePower)
    return QStringLiteral("RouteStep is %1").arg(state.RouteStep);
  // With the timer stopped the entries may be left over from an earlier route or never written, so
  // they are not judged.
  if (moving) {
    for (std::size_t entry = 0; entry <= static_cast<std::size_t>(state.RouteStep); ++entry) {
      if (!IsOnGrid(state.RouteX[entry], state.RouteY[entry]))
        return QStringLiteral("route entry %1 lies off the grid at (%2, %3)")
            .arg(entry)
            .arg(state.RouteX[entry])
            .arg(state.RouteY[entry]);
    }
  }
  return {};
}

QString StaleRange(const Form1& window) {
  // A fresh computation reads only the terrain and the unit, so the state held must be what one
  // would make of it; and every route through the held range must obey the rules.
  std::string fault = RangeFault(window.State, window.State);
  // Routes are only worth following through a range that is itself right, and the first fault
  // found is the one reported.
  if (fault.empty()) fault = RoutesFault(window.State);
  return QString::fromStdString(fault);
}

QString ForbiddenChange(const MapState& before, const MapState& after, AllowedChange allowed) {
  // A new map brings a new range with it, so allowing Terrain allows these fields too. It does not
  // allow Route: a new map has to leave the route as it was.
  const bool unitAndRange = allowed.UnitAndRange || allowed.Terrain;
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      const MapCell& was = before.Cell(column, row);
      const MapCell& is = after.Cell(column, row);
      // Called only once a difference is found, so the text is not built for each of the unchanged
      // fields.
      const auto field = [&](const char* name) {
        return QStringLiteral("%1 of %2").arg(QLatin1String(name), CellName(column, row));
      };
      if (!allowed.Terrain && was.Terrain != is.Terrain)
        return Changed(field("Terrain"), was.Terrain, is.Terrain);
      if (!allowed.Terrain && was.Cost != is.Cost) return Changed(field("Cost"), was.Cost, is.Cost);
      if (!unitAndRange && was.BackX != is.BackX)
        return Changed(field("BackX"), was.BackX, is.BackX);
      if (!unitAndRange && was.BackY != is.BackY)
        return Changed(field("BackY"), was.BackY, is.BackY);
      if (!unitAndRange && was.Remaining != is.Remaining)
        return Changed(field("Remaining"), was.Remaining, is.Remaining);
    }
  }
  if (!unitAndRange && before.UnitX != after.UnitX)
    return Changed(QStringLiteral("UnitX"), before.UnitX, after.UnitX);
  if (!unitAndRange && before.UnitY != after.UnitY)
    return Changed(QStringLiteral("UnitY"), before.UnitY, after.UnitY);
  if (!allowed.Route) {
    if (before.RouteStep != after.RouteStep)
      return Changed(QStringLiteral("RouteStep"), before.RouteStep, after.RouteStep);
    // Runs over the whole buffer and not just up to RouteStep, so a write to the unused tail
    // counts as a change too.
    for (std::size_t entry = 0; entry < before.RouteX.size(); ++entry) {
      const auto field = [&](const char* name) {
        return QStringLiteral("%1 of route entry %2").arg(QLatin1String(name)).arg(entry);
      };
      if (before.RouteX[entry] != after.RouteX[entry])
        return Changed(field("RouteX"), before.RouteX[entry], after.RouteX[entry]);
      if (before.RouteY[entry] != after.RouteY[entry])
        return Changed(field("RouteY"), before.RouteY[entry], after.RouteY[entry]);
    }
  }
  return {};
}

bool TerrainDiffers(const MapState& before, const MapState& after) {
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      if (before.Cell(column, row).Terrain != after.Cell(column, row).Terrain) return true;
    }
  }
  return false;
}
