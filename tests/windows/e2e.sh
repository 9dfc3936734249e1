#!/usr/bin/env bash
# The same company exported on Linux and on Windows (under Wine) gives the
# same databases, byte for byte.
#   tests/windows/e2e.sh <linux build> <windows build> [scale] [seed] [paradox|dbase]
# The last argument keeps the company's files as engine tables of that kind
# (SQLite: the system's library on Linux, the amalgamation on Windows).
# Each side generates the company with its own gexgen (the two data folders
# must be equal too), imports the registry file gexgen wrote (on Windows into
# the real Wine registry, with regedit) and runs gexpalm. Then the databases
# queued in each Palm Desktop folder are compared, and the Wine registry must
# hold the install flag. File names are Windows-1252 bytes on Linux and, on
# Windows, the same names that Wine keeps as UTF-8.
set -euo pipefail
linux=$(cd "${1:?falta la carpeta de la construcción de Linux}" && pwd)/bin
windows=$(cd "${2:?falta la carpeta de la construcción de Windows}" && pwd)/bin
scale=${3:-1}
seed=${4:-1}
tipo=${5:-}
for p in "$linux/gexgen" "$linux/gexpalm" "$windows/gexgen.exe" "$windows/gexpalm.exe"; do
  [ -e "$p" ] || { echo "e2e: falta $p" >&2; exit 1; }
done
command -v wine >/dev/null || { echo "e2e: falta wine" >&2; exit 1; }

# A Wine prefix of its own, unless GEX_E2E_WINEPREFIX names one that is
# already made (make windows-test passes its own, with its wineserver up):
# then the Palm keys left by an earlier run are removed first.
work=$(mktemp -d /tmp/gex_windows_e2e_XXXXXX)
export WINEDEBUG=-all
if [ -n "${GEX_E2E_WINEPREFIX:-}" ]; then
  export WINEPREFIX=$GEX_E2E_WINEPREFIX
  trap 'rm -rf "$work"' EXIT
  wine reg delete 'HKCU\Software\Palm Computing' /f >/dev/null 2>&1 || true
else
  export WINEPREFIX="$work/wine"
  trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  wine wineboot -i >/dev/null 2>&1 || true
fi

# Linux.
(cd "$work" && "$linux/gexgen" --out linux --scale "$scale" --seed "$seed" ${tipo:+--tipo "$tipo"} >/dev/null)
(cd "$work/linux" && GEX_REGISTRY="$PWD/registry.reg" "$linux/gexpalm" 0 2>"$work/linux.err") ||
  { cat "$work/linux.err" >&2; echo "e2e: gexpalm de Linux falló" >&2; exit 1; }

# Windows.
(cd "$work" && wine "$windows/gexgen.exe" --out windows --scale "$scale" --seed "$seed" ${tipo:+--tipo "$tipo"} >/dev/null)
(cd "$work/windows" && wine regedit /S registry.reg)
(cd "$work/windows" && wine "$windows/gexpalm.exe" 0 2>"$work/windows.err") ||
  { cat "$work/windows.err" >&2; echo "e2e: gexpalm.exe falló" >&2; exit 1; }

fails=0
# The generated data folders are the same bytes (names aside; an engine
# database's header names the SQLite version that wrote it, and its write-ahead
# log and shared-memory index are SQLite's working files, which the Windows
# build may leave behind empty).
sums() { (cd "$1" && find . -type f ! -name 'gexdb.sqlite' ! -name 'gexdb.sqlite-wal' ! -name 'gexdb.sqlite-shm' | sort | xargs md5sum); }
if ! diff <(sums "$work/linux/datos") <(sums "$work/windows/datos") >/dev/null; then
  echo "e2e: las carpetas de datos generadas difieren" >&2
  fails=1
fi

# Every database queued on Linux is queued on Windows with the same bytes.
count=0
while IFS= read -r -d '' f; do
  rel=${f#"$work/linux/"}
  wrel=$(printf '%s' "$rel" | iconv -f WINDOWS-1252 -t UTF-8)
  if ! cmp -s "$f" "$work/windows/$wrel"; then
    echo "e2e: $(printf '%s' "$rel" | iconv -f WINDOWS-1252 -t UTF-8) difiere o falta en Windows" >&2
    fails=1
  fi
  count=$((count + 1))
done < <(find "$work/linux/Palm" -type f \( -iname '*.pdb' -o -iname '*.prc' \) -print0)
wcount=$(find "$work/windows/Palm" -type f \( -iname '*.pdb' -o -iname '*.prc' \) | wc -l)
if [ "$count" -eq 0 ] || [ "$count" -ne "$wcount" ]; then
  echo "e2e: $count archivos encolados en Linux, $wcount en Windows" >&2
  fails=1
fi

# The install flag is in the real registry.
flags=$(wine reg query 'HKCU\Software\Palm Computing\Pilot Desktop\HotSync Manager' 2>/dev/null | tr -d '\r')
if ! grep -Eq 'Install[0-9]+ +REG_DWORD +0x1$' <<<"$flags"; then
  echo "e2e: el registro de Wine no tiene la marca de instalación" >&2
  fails=1
fi
[ "$fails" -eq 0 ] || exit 1
echo "e2e: $count archivos encolados, iguales byte a byte en Linux y en Windows; marca de instalación en el registro"
