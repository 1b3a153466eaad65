#!/usr/bin/env bash
# Validates the metainfo METAINFO as strictly as appstreamcli can: any issue above pedantic
# fails, except two that are understood:
#   url-homepage-missing     AppStream 1.0 asks for a homepage, and Kelvaro has none to name;
#   unknown-tag developer    validators older than AppStream 1.0 do not know the <developer>
#                            element that 1.0 asks for.
# The issues are told apart by their tags, so that each validator is judged by what it reports.
set -euo pipefail
appstreamcli=$1 metainfo=$2
if output=$(LC_ALL=C.UTF-8 "$appstreamcli" validate --no-net --strict "$metainfo" 2>&1); then
  exit 0
fi
# Issue lines read "W: component:line: tag [detail]".
issues=$(grep -E '^[EWI]: ' <<<"$output" || true)
understood='^[WI]: [^ ]+: (url-homepage-missing|unknown-tag developer)$'
others=$(grep -vE "$understood" <<<"$issues" || true)
if [ -z "$issues" ] || [ -n "$others" ]; then
  echo "$output"
  exit 1
fi
echo "passed, but for: $(tr '\n' ';' <<<"$issues")"
