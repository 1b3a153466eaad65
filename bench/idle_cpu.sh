#!/usr/bin/env bash
# Starts the real program on a display of its own, lets it settle, and reports the processor
# time it uses while nobody touches it. With no move running the program has no timer going, so
# the figure should be close to nothing.
#
#   bench/idle_cpu.sh [program [window seconds [settle seconds]]]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

program=${1:-build/default/app/kelvaro}
window=${2:-10}
settle=${3:-2}

workdir=$(mktemp -d)
server_pid=
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then
    kill -TERM "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$workdir"
}
trap cleanup EXIT

# A server of our own on the first free display, which it writes to the pipe once it is ready;
# only clients holding the cookie may connect.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$workdir/auth"
touch "$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
mkfifo "$workdir/display"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -screen 0 800x600x24 \
  3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
server_pid=$!
if ! read -r -t 10 number <"$workdir/display"; then
  echo "idle_cpu: Xvfb did not start:" >&2
  cat "$workdir/xvfb.log" >&2
  exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"

DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$program" >"$workdir/program.log" 2>&1 &
program_pid=$!
sleep "$settle"
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "idle_cpu: the program ended on its own:" >&2
  cat "$workdir/program.log" >&2
  exit 1
fi

# utime and stime, fields 14 and 15 of /proc/PID/stat, in clock ticks; counted after the
# parenthesised name, which could hold spaces.
busy_ticks() {
  local stat
  stat=$(<"/proc/$program_pid/stat")
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

before=$(busy_ticks)
sleep "$window"
after=$(busy_ticks)
ticks_per_second=$(getconf CLK_TCK)
awk -v used=$((after - before)) -v hz="$ticks_per_second" -v window="$window" 'BEGIN {
  printf "idle CPU: %.2f s of processor time in %d s (%.2f %%), target about 0\n",
         used / hz, window, 100 * used / hz / window
}'
