-- Sales by customer by month over the lines of the sales documents, with
-- the totals of every customer and the grand totals, as the statistic of
-- bench/stats_lines.sh gives them (bench_stats_run's lines). The engine walks
-- the invoices and returns (types D to F of the documents index) that are
-- not cancelled, each with its lines; a return and a package part (tipo_prod
-- P or N) do not pass the statistic's filter; a line adds its units and its
-- amount: the quantity times the price rounded to the cent, less its three
-- discounts, rounded to the cent again (floor(x / 0.01 + 0.5 + 0.00000001) *
-- 0.01); a line whose values are both 0 makes no group.
WITH l AS (
  SELECT d.cliente AS c, d.fecha / 100 AS m, p.cant AS u,
         floor(floor(p.cant * p.prec / 0.01 + 0.5 + 0.00000001) * 0.01 * (1 - p.d1 / 100) * (1 - p.d2 / 100)
               * (1 - p.d3 / 100) / 0.01 + 0.5 + 0.00000001) * 0.01 AS v
  FROM doc d JOIN par p ON p.tip = d.tip AND p.cve = d.cve
  WHERE d.tip = 'F' AND d.status <> 'C' AND p.tipo_prod NOT IN ('P', 'N')),
g AS (SELECT c, m, sum(u) AS u, sum(v) AS v FROM l WHERE u <> 0 OR v <> 0 GROUP BY c, m),
r AS (
  SELECT 0 AS o, '' AS c, 0 AS m, printf('|%.2f|%.2f|', sum(u), sum(v)) AS t FROM g
  UNION ALL SELECT 1, c, 0, printf('%s|%.2f|%.2f|', trim(c), sum(u), sum(v)) FROM g GROUP BY c
  UNION ALL SELECT 1, c, m, printf('%s|01/%02d/%02d|%.2f|%.2f|', trim(c), m % 100, m / 100 % 100, u, v) FROM g)
SELECT t FROM r ORDER BY o, c, m;
