#!/usr/bin/env bash
# make demo: write a small sample company into demo/, run gexpalm there and
# show, for each database it wrote, its name, its row count, its first rows
# and where it was queued for HotSync; then run cifras there and say where
# its statistics reports are.
# A second argument (paradox, dbase) keeps the company's files as engine
# tables of that kind.
set -euo pipefail
build=${1:-build}
tipo=${2:-}
case "$build" in
  /*) bin="$build/bin" ;;
  *) bin="$PWD/$build/bin" ;;
esac
if [ ! -x "$bin/gexgen" ]; then
  echo "demo: el generador de la empresa de ejemplo (gexgen) no está construido; no hay nada que mostrar." >&2
  exit 0
fi
rm -rf demo
"$bin/gexgen" --out demo --scale 1 --seed 1 ${tipo:+--tipo "$tipo"}
if [ ! -x "$bin/gexpalm" ]; then
  echo "demo: empresa escrita en demo/; el programa de exportación (gexpalm) no está construido." >&2
  exit 0
fi
# gexpalm reads PalmGex.cfg from its working folder; 0: do not start Cifras.
(cd demo && GEX_REGISTRY="$PWD/registry.reg" "$bin/gexpalm" 0) || echo "demo: gexpalm terminó con el código $? (ver sus líneas arriba)" >&2

shopt -s nullglob
shown=8  # rows shown of each database
pdbs=(demo/*.pdb)
if [ ${#pdbs[@]} -eq 0 ]; then
  echo "demo: gexpalm no escribió ninguna base de datos." >&2
  exit 0
fi
for pdb in "${pdbs[@]}"; do
  name=$(basename "$pdb")
  # Records in the header (bytes 76-77, big-endian) less the four description records.
  read -r hi lo < <(od -An -tu1 -j76 -N2 "$pdb")
  rows=$(( hi * 256 + lo - 4 ))
  queued=$(find demo/Palm -type f -iname "$name" -ipath '*/install/*' | head -n 1)
  # File names are Windows-1252 bytes, as GEX writes them; shown as UTF-8.
  if [ -n "$queued" ]; then where="encolada en $queued"; else where="no encolada"; fi
  line="== $name: $rows registros de datos (filas, y separador y totales si los hay); $where"
  echo "$line" | iconv -f WINDOWS-1252 -t UTF-8 2>/dev/null || echo "$line"
  if [ -x "$bin/pdbdump" ]; then
    # The table of rows: the labels line (the first with a column separator),
    # its rule and the first rows.
    "$bin/pdbdump" "$pdb" | sed -n '/ | /,$p' | head -n $(( shown + 2 )) || true  # head ends the pipe early
    if [ "$rows" -gt "$shown" ]; then
      echo "   (se muestran los primeros $shown de $rows registros)"
    fi
  fi
done
viewer=$(find demo/Palm -type f -iname velkodb.prc -ipath '*/install/*' | head -n 1)
if [ -n "$viewer" ]; then echo "== velkodb.prc: encolado en $viewer"; else echo "== velkodb.prc: no encolado"; fi

# The statistics of the same company: cifras without a command writes an HTML
# report per statistic of the catalogue into demo/estadisticas/.
if [ ! -x "$bin/cifras" ]; then
  echo "demo: el programa de estadísticas (cifras) no está construido." >&2
  exit 0
fi
echo "== cifras lista"
(cd demo && "$bin/cifras" lista) | iconv -f WINDOWS-1252 -t UTF-8
echo "== cifras"
(cd demo && "$bin/cifras") || echo "demo: cifras terminó con el código $?" >&2
echo "== informes de estadísticas: $PWD/demo/estadisticas/index.html (ábralo en un navegador)"
