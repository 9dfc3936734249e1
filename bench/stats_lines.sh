# The statistics lines of bench/run (sourced by it: it uses its pairs, goal,
# same and company functions and its variables root, bin, cache, out,
# quick, runs).
#
#   stats_lines       8: sales by customer by month over the lines of a
#                     million sales documents, against sqlite3 and DuckDB;
#                     9: the accumulation tree under load
#   stats_cost S      the statistic at scale S for line 7 (cost against work)

# The statistic: the customer, then the month of the document, with the
# units and the amount of each line (a quantity accumulator makes the run
# walk the documents' lines). No filter: the invoices that are not
# cancelled, with all their lines.
stats_definition() {
  printf '%s\r\n' '[ArchFuente]' 'Archivo=FACT' 'IdTabla=21203' 'No_Dim=2' 'Tot_Acum=2' \
    'Titulo=Ventas por cliente por mes' 'EjecutaDlgFil=No' 'TipRecorrido=1' 'Salida=Grafica' '' \
    '[Acumulado1]' 'Titulo=Unidades' 'ConPorcent=No' 'ConTotalDin=Si' 'Masc=##,###,###,###' \
    'Ecuacion=<EstFactComp-Ventas/Compras>' 'EnPesos=No' '' \
    '[Acumulado2]' 'Titulo=Ventas' 'ConPorcent=No' 'ConTotalDin=Si' 'Masc=###,###,###,###.##' \
    'Ecuacion=<EstFactComp-Ventas/Compras>' 'EnPesos=Si' '' \
    '[Dimension1]' 'Titulo=Cliente' 'Orden=1' 'ClaveFormula=<Fac-Cliente>' 'ClaveAncho=61' 'ClaveMasc=5' \
    'TipoPeriodo=0' 'TieneDescripcion=No' '' \
    '[Dimension2]' 'Titulo=Mes' 'Orden=1' 'ClaveFormula=<Fac-Fecha_docto>' 'ClaveAncho=29' 'ClaveMasc=dd/mm/aa' \
    'TipoPeriodo=Mensual' 'TieneDescripcion=No' >"$cache/scale$1/datos/GEX01099.E01"
}

# stats_company S: the company at scale S with the statistic, and its sales
# documents loaded for sqlite3 (stats.sqlite) and DuckDB (stats.*.csv), once
# for the loader's sources.
stats_company() {
  company "$1"
  local dir=$cache/scale$1 stamp
  stamp=$(cat bench/stats_load.cc bench/ref_files.h | sha1sum | cut -c1-16)
  if [ "$(cat "$dir/.stats_loaded" 2>/dev/null)" != "$stamp" ]; then
    "$bin/bench_stats_load" "$dir/datos" "$dir/stats.sqlite" "$dir/stats"
    echo "$stamp" >"$dir/.stats_loaded"
  fi
  stats_definition "$1"
}

stats_engine() {
  cd "$cache/scale$1"
  "$bin/bench_stats_run" GEX01099.E01 "$out/stats_engine.txt"
  cd "$root"
}
stats_sqlite() { sqlite3 -batch -list "$cache/scale$1/stats.sqlite" <"$root/bench/stats_sqlite.sql" >"$out/stats_sqlite.txt"; }

# The rows of the statistic's lines: every group, every customer's totals and
# the grand totals, value by value (a sum that is a hair below zero is
# written -0.00 by some programs: the same as 0.00).
stats_same() {
  local a=$out/stats_a.txt b=$out/stats_b.txt
  sed 's/|-0\.00|/|0.00|/g; s/|-0\.00|/|0.00|/g' "$2" >"$a"
  sed 's/|-0\.00|/|0.00|/g; s/|-0\.00|/|0.00|/g' "$4" >"$b"
  same "$1" "$a" "$3" "$b" "$5"
}

# The pinned DuckDB for Node.js, installed into bench/cache/duckdb when
# missing; answers whether it is there.
duckdb_version=1.5.6-r.1
duckdb_ready() {
  local d=$cache/duckdb
  command -v node >/dev/null && command -v npm >/dev/null || return 1
  if [ "$(cat "$d/.version" 2>/dev/null)" != "$duckdb_version" ]; then
    rm -rf "$d"
    mkdir -p "$d"
    echo "bench: installing @duckdb/node-api@$duckdb_version into $d" >&2
    npm install --prefix "$d" --no-audit --no-fund --loglevel=error "@duckdb/node-api@$duckdb_version" >/dev/null || return 1
    echo "$duckdb_version" >"$d/.version"
  fi
  cp "$root/bench/stats_duckdb.mjs" "$root/bench/stats_sqlite.sql" "$d/"
}

stats_lines() {
  local s=$(( quick ? 10 : 2500 )) co docs lines groups
  stats_company "$s"
  co=$cache/scale$s
  read -r docs lines < <(sqlite3 -batch -separator ' ' "$co/stats.sqlite" \
    "SELECT count(DISTINCT d.cve), count(*) FROM doc d JOIN par p ON p.tip = d.tip AND p.cve = d.cve
     WHERE d.tip = 'F' AND d.status <> 'C';")

  # --- 8. a statistic against sqlite3 and DuckDB ------------------------------
  pairs "stats_engine $s" "stats_sqlite $s"
  groups=$(grep -c . "$out/stats_engine.txt" || true)
  stats_same "statistic" "$out/stats_engine.txt" "the statistics engine" "$out/stats_sqlite.txt" sqlite3
  goal "$ratio" '>=' 3
  printf '8  statistic: sales by customer by month, %s sales documents (%s invoices with %s lines), %s rows with totals   engine %ss  sqlite3 GROUP BY %ss  speed-up %s  (goal >= 3.00: %s)\n' \
    "$(sqlite3 "$co/stats.sqlite" 'SELECT count(*) FROM doc;')" "$docs" "$lines" "$groups" "$ta" "$tb" "$ratio" "$v"
  local te=$ta
  if duckdb_ready; then
    local td
    td=$(cd "$cache/duckdb" && node stats_duckdb.mjs "$co/stats" "$out/stats_duckdb.txt" "$runs")
    stats_same "statistic" "$out/stats_engine.txt" "the statistics engine" "$out/stats_duckdb.txt" DuckDB
    local r
    r=$(awk -v a="$te" -v b="$td" 'BEGIN { printf "%.2f", a / b }')
    goal "$r" '<=' 3
    printf '8b statistic                      engine %ss  DuckDB %s, one thread, rows in memory beforehand %ss  time ratio %s  (goal <= 3.00: %s)\n' \
      "$te" "$duckdb_version" "$td" "$r" "$v"
  else
    echo "8b statistic against DuckDB: node, npm or @duckdb/node-api@$duckdb_version is not available (not run)"
  fi

  # --- 9. the accumulation tree under load ------------------------------------
  local keys=$(( quick ? 100000 : 1000000 )) acc=$(( quick ? 1000000 : 10000000 )) st
  st=$("$bin/bench_stats_stress" "$keys" "$acc") || { echo "bench: ERROR: the accumulation tree gave wrong results" >&2; differ=1; }
  read -r k1 t1 < <(echo "$st" | awk 'NR == 1 { print $2, $3 }')
  read -r k2 t2 ns2 b2 rd2 < <(echo "$st" | awk 'NR == 2 { print $2, $3, $4, $5, $6 }')
  read -r a1 ta1 < <(echo "$st" | awk 'NR == 3 { print $2, $3 }')
  read -r a2 ta2 nsa2 leaves ba2 < <(echo "$st" | awk 'NR == 4 { print $2, $3, $4, $5, $6 }')
  local rk ra
  rk=$(awk -v a="$t1" -v b="$t2" 'BEGIN { printf "%.1f", b / a }')
  ra=$(awk -v a="$ta1" -v b="$ta2" 'BEGIN { printf "%.1f", b / a }')
  goal "$rk" '<=' 15; local v1=$v
  goal "$ra" '<=' 15
  printf '9  a level of %s distinct keys in no order: %ss, %s ns and %s bytes a key, read back in %ss; %s keys %ss: time ratio %s  (goal <= 15: %s)\n' \
    "$k2" "$t2" "$ns2" "$b2" "$rd2" "$k1" "$t1" "$rk" "$v1"
  printf '9  a tree of %s accumulations (3 levels, %s leaves): %ss, %s ns an accumulation, %s bytes a leaf; %s accumulations %ss: time ratio %s  (goal <= 15: %s)\n' \
    "$a2" "$leaves" "$ta2" "$nsa2" "$ba2" "$a1" "$ta1" "$ra" "$v"
}

# stats_cost S: for line 7, the statistic over the company at scale S: the
# median time of $runs runs and the callgrind instructions over the lines it
# walks, and against the scale before (stats_prev_n, stats_prev_ir,
# stats_prev_t) what a further line costs.
stats_prev_n=0
stats_prev_ir=0
stats_prev_t=0
stats_cost() {
  local s=$1 n ir i t0 t1 m
  local -a ts=()
  stats_company "$s"
  n=$(sqlite3 "$cache/scale$s/stats.sqlite" \
    "SELECT count(*) FROM doc d JOIN par p ON p.tip = d.tip AND p.cve = d.cve WHERE d.tip = 'F' AND d.status <> 'C';")
  stats_engine "$s"
  for ((i = 0; i < runs; i++)); do
    t0=${EPOCHREALTIME/./}; stats_engine "$s"; t1=${EPOCHREALTIME/./}
    ts+=($(( t1 - t0 )))
  done
  m=$(printf '%s\n' "${ts[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  (cd "$cache/scale$s" && valgrind --tool=callgrind --callgrind-out-file="$out/cgst.$s" \
     "$bin/bench_stats_run" GEX01099.E01 "$out/stats_cg.txt" >/dev/null 2>&1)
  ir=$(callgrind_annotate "$out/cgst.$s" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  awk -v n="$n" -v ir="$ir" -v s="$s" -v m="$m" -v pn="$stats_prev_n" -v pir="$stats_prev_ir" -v pt="$stats_prev_t" \
    'BEGIN { printf "7  scale %4d  %-9s %6d lines %.4fs  %d instructions a line", s, "statistic", n, m / 1e6, ir / n
             if (pn > 0) printf "; against scale %d: %.3f us and %d instructions a further line", s / 10, (m - pt) / (n - pn), (ir - pir) / (n - pn)
             printf "\n" }'
  stats_prev_n=$n
  stats_prev_ir=$ir
  stats_prev_t=$m
}
