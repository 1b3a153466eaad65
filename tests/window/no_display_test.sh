#!/usr/bin/env bash
# Starts the program where no display can be opened: it must say so in one line on stderr and
# exit with code 1, not abort with a core dump.
set -u
program=$1
expected="kelvaro: no display could be opened"

output=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" 2>&1 </dev/null)
code=$?
if [ "$code" -ne 1 ]; then
  echo "exit code $code, expected 1; output: $output"
  exit 1
fi
if [ "$output" != "$expected" ]; then
  echo "expected the one line '$expected', got: $output"
  exit 1
fi
echo "exit code 1 with: $output"
