#!/usr/bin/env bash
# make demo: write a small sample company into demo/, run gexpalm there and
# show, for each database it wrote, its name, its row count, its first rows
# and where it was queued for HotSync. A second argument (paradox, dbase)
# keeps the company's files as engine tables of that kind.
set -euo pipefail
build=${1:-build}
tipo=${2:-}
case "$build" in
  /*) bin="$build/bin" ;;
  *) bin="$PWD/$build/bin" ;;
esac
if [ ! -x "$bin/gexgen" ]; then
  echo "demo: the sample company generator (gexgen) is not built yet; nothing to show." >&2
  exit 0
fi
rm -rf demo
"$bin/gexgen" --out demo --scale 1 --seed 1 ${tipo:+--tipo "$tipo"}
if [ ! -x "$bin/gexpalm" ]; then
  echo "demo: company written into demo/; the export program (gexpalm) is not built yet." >&2
  exit 0
fi
# gexpalm reads PalmGex.cfg from its working folder; 0: do not start Cifras.
(cd demo && GEX_REGISTRY="$PWD/registry.reg" "$bin/gexpalm" 0) || echo "demo: gexpalm ended with status $?" >&2

shopt -s nullglob
pdbs=(demo/*.pdb)
if [ ${#pdbs[@]} -eq 0 ]; then
  echo "demo: gexpalm wrote no database (the export path may not be complete yet)." >&2
  exit 0
fi
for pdb in "${pdbs[@]}"; do
  name=$(basename "$pdb")
  # Records in the header (bytes 76-77, big-endian) less the four description records.
  read -r hi lo < <(od -An -tu1 -j76 -N2 "$pdb")
  rows=$(( hi * 256 + lo - 4 ))
  queued=$(find demo/Palm -type f -iname "$name" -ipath '*/install/*' | head -n 1)
  # File names are Windows-1252 bytes, as GEX writes them; shown as UTF-8.
  echo "== $name: $rows rows; queued: ${queued:-not queued}" | iconv -f WINDOWS-1252 -t UTF-8 2>/dev/null ||
    echo "== $name: $rows rows; queued: ${queued:-not queued}"
  if [ -x "$bin/pdbdump" ]; then
    # The table of rows: the labels line (the first with a column separator),
    # its rule and the first rows.
    "$bin/pdbdump" "$pdb" | sed -n '/ | /,$p' | head -n 10 || true  # head ends the pipe early
  fi
done
viewer=$(find demo/Palm -type f -iname velkodb.prc -ipath '*/install/*' | head -n 1)
echo "== velkodb.prc: ${viewer:-not queued}"
