// What the statistics engine offers its host about a record of a source
// table: its index key (CsLlave, LonLlave), the key builders behind it and
// the sign of a movement (DaSigno). Every builder writes the key's bytes and
// a NUL into out; keys are bytes (a warehouse 0 puts a zero byte inside).
//
//   builder               bytes  key
//   llave_CP (record)     5      customer / supplier key, "%-5.5s"
//   llave_VD (record)     5      salesman key, "%5.5s"
//   llave_VC (sales)      8      tip_doc, cve_doc (record bytes 1, 2-8)
//   llave_CD (purchase)   8      tip_doc, cve_doc (record bytes 1, 3-9)
//   llave_IN (record)     16     the first 16 bytes (the product)
//   llave_MA (multi-warehouse) 17  product "%16.16s", warehouse byte
//   llave_MV (number, movement) 25 product, warehouse byte, the number
//                                 "%07ld", Tipo_mov
//   llave_fcli (customer, type, number)  13  "%-5.5s%c%7.7s" (the record
//                                 form is in stats/llaves_est.h)
//   LlaveFaCm (number, type)  8    "%c%-7.7s"
#pragma once

inline constexpr int kLonLlaveFaCm = 8;
inline constexpr int kLonLlaveFcli = 13;

void llave_CP(char* out, const char* registro);
void llave_VD(char* out, const char* registro);
void llave_VC(char* out, const char* registro);
void llave_CD(char* out, const char* registro);
void llave_IN(char* out, const char* registro);
void llave_MA(char* out, const char* registro);
void llave_MV(char* out, long numero, const char* registro);
void llave_fcli(char* out, const char* cliente, char tipo, const char* numero);
void LlaveFaCm(char* out, const char* numero, char tipo);

// The record's key by its table: 22, 23 llave_CP; 24 llave_VC; 27 llave_IN;
// 28 llave_MV with number 0; 29 llave_CD; 30 llave_VD; 31 llave_MA; any
// other table writes nothing. Answers 0.
int CsLlave(char* out, const char* registro, short tabla);

// The key length of a table: 22, 23, 30 -> 5; 24, 29 -> 8; 25, 26, 27 -> 16;
// 28 -> 25; 31 -> 17; others 0.
short LonLlave(short tabla);

// -1 for an inventory movement (table 28) whose Tipo_mov is above 50 (an
// exit), else 1.
short DaSigno(const char* registro, short tabla);
