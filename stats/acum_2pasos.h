// Two-pass accumulators of document statistics: a measure computed after the
// run from two others (returns / amount).
#pragma once

class InfGener_Est;

// Once, on the run's copy of the definition of a sales or purchase
// statistic (or of their accumulation files). The family comes from the
// first accumulator: accumulation records (codes 0, 1, 5) or documents. Every
// accumulator of code 4 or 5 becomes derived (no percentage column, a
// two-byte list of dependents, one more in the two-pass count); its operands
// are the amount (code 0 or 2 by family) and returns (1 or 3) accumulators
// with its in-money flag, appended hidden (posIdx 0) when missing (one more
// in the count of accumulators). It keeps their places among the values of
// the non-derived accumulators (from 0) in its dependents and in its column:
// off = 10 x amount + returns, tipoDato 12. False when out of memory, or
// when an operand's place is above 9 (it could not be told in off).
bool ArmaAcum2pasos(InfGener_Est& inf);
