#!/usr/bin/env bash
# Fails on any complaint of man (formatting with warnings on, as lintian does) or of lexgrog
# (the NAME line that whatis and apropos read) about the manual page PAGE.
set -euo pipefail
man=$1 lexgrog=$2 page=$3
if ! complaints=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 "$man" --warnings -E UTF-8 -l -Tutf8 \
  -Z "$page" 2>&1 >/dev/null) || [ -n "$complaints" ]; then
  echo "${complaints:-$man could not format $page}"
  exit 1
fi
"$lexgrog" "$page"
