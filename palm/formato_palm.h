// How the values of a query's columns are shown on the handheld: the field
// length the viewer is given for a column, the text of one value by its
// tipoDato, and the cells of the separator and totals lines.
//
// Field length by the column's width (ancho):
//   ancho      up to 20  21-60  61-90  91-140  141-250  above 250
//   length     10        30     50     60      90       100
//
// One value, as Formato::Ejecuta took it out of the row (kLonValor bytes):
//   tipoDato                       TEXT                                NUMBER  TRIMMED
//   1                              cut or padded to 1                  -       yes
//   2, 23, 24                      cut or padded to the number in      -       yes
//                                  masc (0-299)
//   3                              as taken                            -       yes
//   4                              first byte, unsigned, "%3d"         -       yes
//   6                              first byte, signed, laid into "###" it      yes
//   7                              int16 laid into "####"              it      yes
//   8                              float laid into masc, padded to     it      no
//                                  the mask's length
//   9, 10, 12, 13, 14, 22, 30, 32  double, likewise                    it      no
//   34                             cut or padded to 15                 -       yes
//   any other                      cut or padded to lonCampo (0-299)   -       yes
// Trimming removes leading and trailing blanks. A text ends at its first
// zero byte.
//
// The lines after the rows, when a column is totalled:
//   separator cell   16 dashes for a totalled column whose tipoDato is not
//                    8, else 16 blanks
//   totals cell      tipoDato 4, 6, 7, 9, 12, 13, 14, 22, 30, 32: the total
//                    laid into masc as a double and padded to its length
//                    when totalled, else empty; 1, 2, 23, 24 and 34: the
//                    blanks of their value width; 3: as many blanks as the
//                    mask is long; any other (8 and 10 among them): lonCampo
//                    blanks. A first column that is not totalled shows
//                    "TOTALES" instead.
#pragma once
#include <cstdint>
#include <string_view>

#include "query/formato.h"

struct ColCns;
class VarCns;

// Bytes of a formatted value and its NUL.
constexpr int kLonTextoPalm = kLonValor + 1;
// Width of a separator cell.
constexpr int kLonCeldaSeparador = 16;

// The field length of a column of width ancho (table above).
int ClaseAncho(std::int16_t ancho);

// Formats the value of column c held in valor (kLonValor bytes) into texto
// (kLonTextoPalm bytes). Answers whether its type gives a number for the
// totals; the number is then in *numero.
bool FormateaValor(const ColCns& c, const char* valor, char* texto, double* numero);

// The parts of FormateaValor, for a caller that decides once per query how a
// column is shown (palm/plan_columna.h):
// - the width a value of column c is cut to before its blanks are removed
//   (TRIMMED yes in the table above), or -1 for the numbers (4, 6, 7, 8 and
//   the doubles);
int AnchoRecortado(const ColCns& c);
// - the text of valor (up to its first zero byte) cut to n (bounded to
//   0-299), without its leading and trailing blanks: a view into valor;
std::string_view Recortado(const char* valor, int n);
// - whether tipoDato is one of the doubles (9, 10, 12, 13, 14, 22, 30, 32);
bool EsDoble(std::int16_t tipoDato);
// - the mask of column c (its masc up to a NUL, at most kLongMasc bytes).
std::string_view Mascara(const ColCns& c);

// The separator cell of column c, without its "|".
const char* CeldaSeparador(const ColCns& c);

// The totals cell of column i (c) for its running total into texto
// (kLonTextoPalm bytes).
void CeldaTotal(const ColCns& c, int i, double total, char* texto);

