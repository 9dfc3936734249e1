// The statistics comparison's DuckDB side: the sales documents' headers and
// lines (bench_stats_load's CSV files) loaded into memory tables of an
// in-memory database with one thread, then the statistic's GROUP BY run
// RUNS times after one warm-up run. Prints the median time of a run in
// seconds; writes the last run's lines (as bench_stats_run writes them) to
// OUTFILE.
//
//   node bench/stats_duckdb.mjs CSVPREFIX OUTFILE RUNS
import { readFileSync, writeFileSync } from 'node:fs';
import { DuckDBInstance } from '@duckdb/node-api';

const [prefijo, salida, veces] = process.argv.slice(2);
const db = await DuckDBInstance.create(':memory:', { threads: '1' });
const c = await db.connect();
const csv = (f, cols) => `read_csv('${prefijo}.${f}.csv', header = false, quote = '"', columns = ${cols})`;
await c.run(`CREATE TABLE doc AS SELECT * FROM ${csv('doc',
  "{'tip': 'VARCHAR', 'cve': 'VARCHAR', 'cliente': 'VARCHAR', 'status': 'VARCHAR', 'fecha': 'INTEGER'}")}`);
await c.run(`CREATE TABLE par AS SELECT * FROM ${csv('par',
  "{'tip': 'VARCHAR', 'cve': 'VARCHAR', 'tipo_prod': 'VARCHAR', 'cant': 'DOUBLE', 'prec': 'DOUBLE', 'd1': 'DOUBLE', " +
  "'d2': 'DOUBLE', 'd3': 'DOUBLE'}")}`);

// The sqlite3 side's statement (bench/stats_sqlite.sql), with DuckDB's
// integer division.
const sql = readFileSync(new URL('stats_sqlite.sql', import.meta.url), 'utf8')
  .replaceAll('d.fecha / 100', 'd.fecha // 100')
  .replaceAll('m / 100 % 100', 'm // 100 % 100');

let filas = null;
const tiempos = [];
for (let i = 0; i <= Number(veces); i++) {
  const t0 = process.hrtime.bigint();
  const res = await c.runAndReadAll(sql);
  filas = res.getRows();
  const t1 = process.hrtime.bigint();
  if (i > 0) tiempos.push(Number(t1 - t0) / 1e9);
}
writeFileSync(salida, filas.map((f) => f[0]).join('\n') + '\n');
tiempos.sort((a, b) => a - b);
const n = tiempos.length;
console.log((n % 2 ? tiempos[(n - 1) / 2] : (tiempos[n / 2 - 1] + tiempos[n / 2]) / 2).toFixed(4));
