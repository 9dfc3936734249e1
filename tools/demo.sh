#!/usr/bin/env bash
# make demo: write a sample company into demo/, run gexpalm there, show the databases.
set -euo pipefail
build=${1:-build}
bin="$build/bin"
if [ ! -x "$bin/gexgen" ]; then
  echo "demo: the sample company generator (gexgen) is not built yet; nothing to show." >&2
  exit 0
fi
rm -rf demo
"$bin/gexgen" --out demo
if [ ! -x "$bin/gexpalm" ]; then
  echo "demo: company written into demo/; the export program (gexpalm) is not built yet." >&2
  exit 0
fi
(cd demo && GEX_REGISTRY="$PWD/registry.reg" "../$bin/gexpalm")
for pdb in demo/*.pdb demo/Palm/*/[Ii]nstall/*.pdb; do
  [ -f "$pdb" ] || continue
  "$bin/pdbdump" "$pdb" | head -n 20
done
