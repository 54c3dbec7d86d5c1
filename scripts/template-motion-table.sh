#!/usr/bin/env bash
# Writes docs/template-motion.md, the table of how much every installed template moves, from
# motion_report run over the built library:
#   scripts/template-motion-table.sh [build folder] [photo folder]
# (photo folder: the mate-backgrounds photographs unless given). Exits with motion_report's
# status: 1 when a template stands still, after the table has been written all the same.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
photos=("${@:2}")
where="the mate-backgrounds photographs (the default folder)"
((${#photos[@]} == 0)) || where="the photographs in ${photos[0]}"
out="$root/docs/template-motion.md"
table="$(mktemp)"
trap 'rm -f "$table" "$out.new"' EXIT

status=0
"$build/bin/motion_report" "$build/bin" "${photos[@]}" >"$table" || status=$?
if ((status > 1)); then
  echo "template-motion-table: motion_report failed" >&2
  exit "$status"
fi
{
  cat <<'TEXT'
# How much the templates move

<!-- Written by scripts/template-motion-table.sh (make motion-table) from motion_report's
     output: run it again after changing a template, rather than editing this file. -->

`build/bin/motion_report build/bin [photo folder]` plays every template of the installed
library with real photographs at 480 × 270 and, from the end of its hand-over to its last
frame, takes every 5th frame in grey. A step is the mean absolute difference of two such
frames; "30-95" the difference of the frames at 30 % and 95 % of the movie. A template moves
when at least 90 % of its steps change by 0.8 grey levels or more and its 30-95 difference is
6 or more; the tool exits with 1 when one does not.

Why these numbers: a card that has come to rest, with only particles drifting over it, changes
0.2–0.6 levels per step, while a slow zoom over a smooth photograph (sand, a water drop)
changes about 1 level; the templates of an earlier library that held a still card measured
under 5 between 30 % and 95 %. `tests_templates` checks the same thing without pictures: after
the hand-over no photograph layer keeps its place, zoom, pan and camera view for five frames.

TEXT
  echo "The table below was measured with $where; \"#\" is the template's package number."
  echo
  cat "$table"
} >"$out.new"
mv "$out.new" "$out"
echo "wrote $out"
exit "$status"
