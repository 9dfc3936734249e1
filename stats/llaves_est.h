// Index keys built from a record, which the statistics engine offers its
// host. Every builder takes the number argument of the host's key-builder
// interface (not used) and the record last, writes the key's bytes and a NUL
// into llave, and answers nothing. Text fields are printed as "%N.Ns": cut at
// N characters, or right-aligned on blanks when their NUL comes first. Keys
// are bytes: a warehouse 0 puts a zero byte inside a key.
//
//   builder            bytes  key
//   llave_malmacen     17     product (16 at 0), warehouse byte (17)
//   llave_malmacen_i   17     warehouse byte (17), product (16 at 0)
//   llave_5, llave_vend 5     the first 5 characters of the record
//   llave_serie        42     product (16 at 25), warehouse byte (41),
//                             serial number (at 0, "%-25.25s": left-aligned)
//   llave_fcli         13     customer (5 at 9), document type (1), document (7 at 2)
//   llave_cpro         13     supplier (5 at 17), document type (1), document (7 at 3)
//   llave_kit          32     kit (16 at 0), product (16 at 16)
//   LlaveLtPd          20     product (16 bytes at 0), 32-bit sequence number
//                             (4 bytes at 77)
#pragma once

inline constexpr int kLonLlaveMalmacen = 17;
inline constexpr int kLonLlave5 = 5;
inline constexpr int kLonLlaveSerie = 42;
inline constexpr int kLonLlaveDocto = 13;
inline constexpr int kLonLlaveKit = 32;
inline constexpr int kLonLlaveLtPd = 20;

void llave_malmacen(char* llave, long numero, const char* registro);
void llave_malmacen_i(char* llave, long numero, const char* registro);
void llave_5(char* llave, long numero, const char* registro);
void llave_vend(char* llave, long numero, const char* registro);
void llave_serie(char* llave, long numero, const char* registro);
void llave_fcli(char* llave, long numero, const char* registro);
void llave_cpro(char* llave, long numero, const char* registro);
void llave_kit(char* llave, long numero, const char* registro);
void LlaveLtPd(char* llave, long numero, const char* registro);
