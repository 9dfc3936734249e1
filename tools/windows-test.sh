#!/usr/bin/env bash
# make windows-test: the Windows test programs under Wine, each started once
# for all its cases and as many at a time as jobs, then the byte comparison of
# a company exported on Linux and on Windows (tests/windows/e2e.sh, which
# needs the Linux build: it is built first), with native files and with
# engine tables. One Wine prefix, made once in the build folder, and one
# wineserver kept up for all of it: Wine starts once, not once a program.
#   tools/windows-test.sh <windows build> [jobs]
set -euo pipefail
build=$(cd "${1:-build-windows}" && pwd)
jobs=${2:-2}
command -v wine >/dev/null || { echo "windows-test: falta wine (paquetes wine y wine64)" >&2; exit 1; }
export WINEPREFIX=${WINEPREFIX:-$build/wine} WINEDEBUG=-all
wineserver -p 2>/dev/null || true  # already up: kept as it is
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
# The prefix (made the first time) and Wine's own services, started here
# without output: a service started by a test would keep that test's output
# open, and ctest would wait for it as long as the server stays up.
if [ -d "$WINEPREFIX" ]; then boot=(wineboot); else boot=(wineboot -i); fi
wine "${boot[@]}" </dev/null >/dev/null 2>&1 || true
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 900)
make --no-print-directory build JOBS="$jobs" >/dev/null
GEX_E2E_WINEPREFIX=$WINEPREFIX tests/windows/e2e.sh build "$build" 2 1
GEX_E2E_WINEPREFIX=$WINEPREFIX tests/windows/e2e.sh build "$build" 1 2 paradox
