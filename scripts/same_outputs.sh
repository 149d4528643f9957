#!/usr/bin/env bash
# Compares every output of two builds of goldspiral-render, byte for byte, over a table of field
# sets: the pictures, documents, traces and messages of the defaults, the heavy ring, the largest
# radii and positions, sizes that are drawn whole and band by band, and a drawing that stops.
#   scripts/same_outputs.sh OLD/goldspiral-render NEW/goldspiral-render
# Prints one line per difference and exits 1 when there is any.
set -uo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
work=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT; echo "$work"

cases=(
  "defaults|"
  "no numbers|--numbers off"
  "heavy ring|--count 10001 --radius 70 --ratio 100000"
  "largest radius|--radius 2147483647 --count 3"
  "radius 2^16|--radius 65536 --count 20"
  "radius 2^17-1|--radius 131071 --count 20"
  "positions at -2^31|--x0=-2147483648 --y0=-2147483648"
  "positions at 2^31-1|--x0 2147483647 --y0 2147483647"
  "hex and colours|--x0 \$-64 --color 300,-5,0x1ff --number-color 0,0,0 --background 255,255,255"
  "growing|--ratio 103000 --count 60"
  "stops|--ratio 150000 --count 200"
  "bad field|--radius 12a"
  "size 37|--size 37 --dpi 300"
  "size 1600|--size 1600"
  "size 5000 banded|--size 5000 --dpi 600 --count 50"
)
outputs() {  # the renderer's options for every output kind but the video, into $1
  echo "-o $1/p.bmp --png $1/p.png --svg $1/p.svg --pdf $1/p.pdf --dxf $1/p.dxf"
}
# A PDF's creation date is the only part of any output that changes from run to run.
same() {
  case $1 in
    *.pdf) cmp -s <(grep -av '^   /CreationDate ' "$1") <(grep -av '^   /CreationDate ' "$2") ;;
    *) cmp -s "$1" "$2" ;;
  esac
}
different=0
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  args=${entry#*|}
  for side in old new; do
    dir=$work/$side
    rm -rf "$dir" && mkdir -p "$dir"
    renderer=$old
    [ "$side" = new ] && renderer=$new
    # shellcheck disable=SC2086
    (cd "$dir" && "$renderer" $args $(outputs "$dir") >stdout 2>stderr; echo $? >status)
    # shellcheck disable=SC2086
    (cd "$dir" && "$renderer" $args --svg-text outlines --svg "$dir/outlines.svg" >/dev/null 2>&1)
    # shellcheck disable=SC2086
    (cd "$dir" && "$renderer" $args --trace >trace 2>/dev/null)
  done
  for base in $( (cd "$work/old" && ls; cd "$work/new" && ls) | sort -u); do
    if ! same "$work/old/$base" "$work/new/$base"; then
      echo "$name: $base differs"
      different=1
    fi
  done
done
# A short video of each kind, and the --from of each written file.
for kind in gif png webm mp4; do
  for side in old new; do
    renderer=$old
    [ "$side" = new ] && renderer=$new
    mkdir -p "$work/video-$side"
    "$renderer" --animate count --count 12 --size 64 --video "$work/video-$side/v.$kind" >/dev/null 2>&1
    "$renderer" --from "$work/video-$side/v.$kind" --trace >"$work/video-$side/from-$kind" 2>&1
  done
  if [ "$kind" = gif ] || [ "$kind" = png ]; then
    cmp -s "$work/video-old/v.$kind" "$work/video-new/v.$kind" || { echo "video .$kind differs"; different=1; }
  fi
  cmp -s "$work/video-old/from-$kind" "$work/video-new/from-$kind" || { echo "--from .$kind differs"; different=1; }
done
[ $different -eq 0 ] && echo "every output is the same"
exit $different
