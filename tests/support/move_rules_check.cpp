/*
 * Checks a computed movement range, and the routes walked through it, against the rules of
 * movement, reporting the first fault as text. RangeFault compares a range cell by cell with the
 * one ReferenceMoveRange works out independently, and calls PointsRule or BackStepFault only to
 * word a mismatch. RoutesFault runs BuildRoute from many starting cells and has RouteFault judge
 * each result by the back steps and Costs in the state. It takes the range as given, so a wrong
 * range has to be caught by RangeFault.
 */
#include "tests/support/move_rules_check.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "map/route.h"
#include "tests/support/least_cost_reference.h"

namespace {

// Values no route can hold, to see which entries BuildRoute wrote.
constexpr std::int16_t UnwrittenEntry = -99;
constexpr std::int16_t UnwrittenStep = -98;

std::string Position(int column, int row) {
  return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

std::string CellName(int column, int row) {
  return "cell " + Position(column, row);
}

// Why Remaining must be what the reference gives.
std::string PointsRule(const MapState& state, int column, int row, const MapCell& expected) {
  if (column == state.UnitX && row == state.UnitY) return "the unit's cell keeps MovePower";
  if (!IsReachable(expected)) return "no route within MovePower reaches it, so it holds 0";
  return "its cheapest route leaves " + std::to_string(expected.Remaining);
}

// Words a back step already known to differ from the expected one. RangeFault calls it only after
// every Remaining has matched the reference, so the sums below rest on right numbers.
std::string BackStepFault(const MapState& after, int column, int row, const MapCell& expected) {
  const MapCell& cell = after.Cell(column, row);
  const std::string held = "back step " + Position(cell.BackX, cell.BackY);
  if (column == after.UnitX && row == after.UnitY) {
    return held + ", but the unit's cell has none";
  }
  if (!IsReachable(expected)) return held + ", but it is out of reach and has none";
  if (!IsReachable(cell))
    return "no back step, but a route within MovePower reaches it (least-cost rule)";
  // The points the neighbour must have held before this cell was paid for: with Remaining 3 and
  // Cost 2, it must hold 5.
  const int offered = cell.Remaining + cell.Cost;
  const int x = column + cell.BackX;
  const int y = row + cell.BackY;
  // The absolute values add up to 1 only for the four orthogonal steps; (1, 1) gives 2 and (0, 0)
  // gives 0. IsOnGrid comes before Cell so that no cell off the grid is read.
  if (std::abs(cell.BackX) + std::abs(cell.BackY) != 1 || !IsOnGrid(x, y) ||
      after.Cell(x, y).Remaining != offered) {
    return held +
           " leads to no neighbour holding its Remaining + Cost = " + std::to_string(offered) +
           " (back-step equation)";
  }
  // The step held satisfies the equation, so the mismatch can only be a tie: the reference
  // overwrites its choice at each match and so keeps a later neighbour.
  return held + ", but " + Position(column + expected.BackX, row + expected.BackY) +
         ", later in the order left, right, up, down, also holds its Remaining + Cost = " +
         std::to_string(offered) + " (the last equal neighbour wins)";
}

struct Entry {
  int X;
  int Y;
  bool operator==(const Entry&) const = default;
};

std::string Position(Entry entry) {
  return Position(entry.X, entry.Y);
}

// What is wrong with BuildRoute from (column, row), run on walked, a copy of state, or nothing.
// The route is judged by state's cells; RoutesFault checks the copy's map once all have run.
std::string RouteFault(const MapState& state, MapState& walked, int column, int row) {
  // The same copy serves every call, so the markers are set anew each time; otherwise entries left
  // by an earlier route could pass for part of this one.
  walked.RouteX.fill(UnwrittenEntry);
  walked.RouteY.fill(UnwrittenEntry);
  walked.RouteStep = UnwrittenStep;
  const std::optional<std::int16_t> steps = BuildRoute(walked, column, row);
  const auto entry = [&](int i) {
    return Entry{walked.RouteX[static_cast<std::size_t>(i)],
                 walked.RouteY[static_cast<std::size_t>(i)]};
  };
  const auto unwrittenFrom = [&](int first) {
    // A route of k steps fills k + 1 entries, so the longest one ends at index MovePower. For a
    // first index beyond that the loop is empty and the answer is true.
    for (int i = first; i <= MovePower; ++i) {
      if (entry(i) != Entry{UnwrittenEntry, UnwrittenEntry}) return false;
    }
    return true;
  };

  if (!IsOnGrid(column, row) || !IsReachable(state.Cell(column, row))) {
    if (steps) return "a cell out of reach was accepted";
    if (walked.RouteStep != UnwrittenStep || !unwrittenFrom(0)) {
      return "a refusal changed the route buffers";
    }
    return {};
  }

  if (!steps) return "a reachable cell was refused";
  const int k = *steps;
  // Has to precede the walk, which uses k to index the route buffers.
  if (k < 1 || k > MovePower) return std::to_string(k) + " steps, not 1 to MovePower";
  if (walked.RouteStep != k) {
    return "RouteStep " + std::to_string(walked.RouteStep) + " for a route of " +
           std::to_string(k) + " steps";
  }
  if (entry(0) != Entry{column, row}) {
    return "entry 0 is " + Position(entry(0)) + ", not the chosen cell";
  }
  int cost = 0;
  for (int i = 0; i < k; ++i) {
    const Entry from = entry(i);
    const Entry to = entry(i + 1);
    // Each entry is checked before Cell reads it. The last one is not read in this loop but
    // compared with the unit's position afterwards.
    if (!IsOnGrid(from.X, from.Y)) {
      return "entry " + std::to_string(i) + " " + Position(from) + " is off the grid";
    }
    const MapCell& cell = state.Cell(from.X, from.Y);
    if (std::abs(cell.BackX) + std::abs(cell.BackY) != 1 ||
        to != Entry{from.X + cell.BackX, from.Y + cell.BackY}) {
      return "entry " + std::to_string(i + 1) + " " + Position(to) +
             " is not the orthogonal neighbour that the back step of " + Position(from) +
             " leads to";
    }
    // Adds the Cost of the cells entered, from the chosen one back to the last before the unit;
    // the unit's own cell is not charged. For Costs 1 and 2 the sum is 3, and the chosen cell must
    // hold MovePower - 3.
    cost += cell.Cost;
  }
  if (entry(k) != Entry{state.UnitX, state.UnitY}) {
    return "the route ends at " + Position(entry(k)) + ", not on the unit";
  }
  const int spent = MovePower - state.Cell(column, row).Remaining;
  if (cost != spent) {
    return "the route costs " + std::to_string(cost) + ", but the chosen cell's Remaining says " +
           std::to_string(spent) + " were spent";
  }
  if (!unwrittenFrom(k + 1)) return "an entry beyond the route was written";
  return {};
}

}  // namespace

std::string RangeFault(const MapState& before, const MapState& after) {
  // Comes first because the messages below take the unit's position from after.
  if (after.UnitX != before.UnitX || after.UnitY != before.UnitY) {
    return "the unit moved from " + Position(before.UnitX, before.UnitY) + " to " +
           Position(after.UnitX, after.UnitY);
  }
  // The reference copies Terrain and Cost from before, so comparing with expected also shows
  // whether these were kept.
  const MapState expected = ReferenceMoveRange(before);
  // Every cell's points first, so that the back steps are then judged by right neighbours.
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      const MapCell& cell = after.Cell(column, row);
      const MapCell& want = expected.Cell(column, row);
      if (cell.Terrain != want.Terrain || cell.Cost != want.Cost) {
        return CellName(column, row) + ": Terrain " + std::to_string(cell.Terrain) + " and Cost " +
               std::to_string(cell.Cost) + ", changed from " + std::to_string(want.Terrain) +
               " and " + std::to_string(want.Cost);
      }
      if (cell.Remaining != want.Remaining) {
        return CellName(column, row) + ": Remaining " + std::to_string(cell.Remaining) + ", but " +
               PointsRule(after, column, row, want) + " (least-cost rule)";
      }
    }
  }
  for (int column = 0; column < GridSize; ++column) {
    for (int row = 0; row < GridSize; ++row) {
      const MapCell& cell = after.Cell(column, row);
      const MapCell& want = expected.Cell(column, row);
      if (cell.BackX != want.BackX || cell.BackY != want.BackY) {
        return CellName(column, row) + ": " + BackStepFault(after, column, row, want);
      }
    }
  }
  return {};
}

std::string RoutesFault(const MapState& state) {
  // Carried through all the calls, so a change to the map by any of them that is not undone still
  // shows in the comparison at the end, while state stays intact for judging the routes.
  MapState walked = state;
  for (int column = -1; column <= GridSize; ++column) {
    for (int row = -1; row <= GridSize; ++row) {
      const std::string fault = RouteFault(state, walked, column, row);
      if (!fault.empty()) return "route from " + Position(column, row) + ": " + fault;
    }
  }
  // Compares only these members, since the route buffers are bound to differ after the calls.
  if (walked.Map != state.Map || walked.UnitX != state.UnitX || walked.UnitY != state.UnitY) {
    return "BuildRoute changed the map";
  }
  return {};
}
