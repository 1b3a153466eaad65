#!/usr/bin/env bash
# Times move ticks twice: on an idle machine, then with one busy loop per core competing for the
# processor. Arguments after the harness are handed to it (default: 1- and 7-step moves, 5 each).
#
#   bench/tick_timing.sh [build/default/bench/tick_timing [--steps 1,7] [--moves 5]]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

harness=${1:-build/default/bench/tick_timing}
shift || true
# Each run of the harness is stopped after this long, whatever it is doing.
limit=120s

echo "== idle"
timeout "$limit" "$harness" "$@"

spinners=()
stop_spinners() {
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${spinners[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_spinners EXIT

cores=$(nproc)
for _ in $(seq "$cores"); do
  yes >/dev/null &
  spinners+=($!)
done
echo "== loaded: $cores busy loops"
timeout "$limit" "$harness" "$@"
