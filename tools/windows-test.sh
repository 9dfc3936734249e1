#!/usr/bin/env bash
# make windows-test: the Windows test programs under Wine, each started once
# for all its cases, then the byte comparison of a company exported on Linux
# and on Windows (tests/windows/e2e.sh, which builds the Linux side first).
#   tools/windows-test.sh <windows build> [jobs]
set -euo pipefail
build=${1:-build-windows}
jobs=${2:-2}
command -v wine >/dev/null || { echo "windows-test: falta wine (paquetes wine y wine64)" >&2; exit 1; }
export WINEPREFIX=${WINEPREFIX:-$PWD/$build/wine} WINEDEBUG=-all
[ -d "$WINEPREFIX" ] || wine wineboot -i >/dev/null 2>&1 || true
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 900)
make --no-print-directory build JOBS="$jobs" >/dev/null
tests/windows/e2e.sh build "$build" 2 1
