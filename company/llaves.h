// The keys of the GEX indexes that gexpalm searches, built from filter values
// or from records. Keys are bytes, not C strings: a warehouse 0 or a movement
// kind 0 puts a zero byte inside a key, so every builder writes a fixed
// number of bytes (given as kLon...) and a NUL after them; the index compares
// its own key length of them.
//
//   key          index                 bytes
//   LlaveClPv    0 CLIE, 1 PROV        5   the text, blank-padded ("%-5.5s")
//   LlaveVend    8 VEND                5   the same
//   LlaveInve    5 INVE                16  the product ("%-16.16s")
//   LlaveMovin   6 MINV                25  product (16), warehouse byte, the
//                                          number as "%07ld", movement kind
//   LlaveMult    9 MULT                17  product (16), warehouse byte
//   llave_fact   2 FACT                8   tip_doc, cve_doc (7) of a sales header
//   llave_comp   7 COMP                8   the same of a purchase header
//   llave_16     5 INVE                16  the first 16 bytes of a movement
//   llave_minv   6 MINV                25  a movement's product, warehouse
//                                          byte, "%07ld" of a number cut to
//                                          7 characters, movement kind
//   LlavePartida 2 FACT, 7 COMP        8   tip_doc, cve_doc (7) of a line: the
//                                          key of the document it belongs to
//   LlaveDocClpv 16 FCLI, 17 CPRO      13  a header's customer or supplier
//                                          (5), tip_doc, cve_doc (7)
//   LlaveDocFecha 20 FACF, 21 CMPF     11  a header's tip_doc, the year, month
//                                          and day bytes of fecha_doc, cve_doc
//   LlaveMascara 14 CLIM, 15 PROM,     11  a phonetic code (4) of the record's
//                19 INVM                   name or description and the
//                                          record number as "%07u"
// A text source ends at its NUL or its length, whichever comes first. The
// buffers hold the bytes and the NUL (kLon... + 1).
//
// The movement keys know the index kind: for an engine index (motor) the
// number is the record number as 4 bytes, most significant first, and the
// movement kind follows it at byte 21 (22 bytes: the key of the engine's
// index over Clv_art+Almacen+num_reg+Tipo_mov); the bytes after it are zero.
#pragma once

inline constexpr int kLonLlaveClPv = 5;
inline constexpr int kLonLlaveInve = 16;
inline constexpr int kLonLlaveMovin = 25;
inline constexpr int kLonLlaveMult = 17;
inline constexpr int kLonLlaveDoc = 8;
inline constexpr int kLonLlaveDocClpv = 13;
inline constexpr int kLonLlaveDocFecha = 11;
inline constexpr int kLonLlaveMascara = 11;

void LlaveClPv(char* out, const char* clave);
// LlaveClPv of the 5 characters at clave (a record's code) after g_justifica:
// a code of digits alone is searched right-aligned ("12   " -> "   12").
void LlaveClPvJustificada(char* out, const char* clave);
void LlaveVend(char* out, const char* clave);
void LlaveInve(char* out, const char* producto);
void LlaveMovin(char* out, const char* producto, unsigned char almacen, long numero, char tipoMov,
                bool motor = false);
void LlaveMult(char* out, const char* producto, unsigned char almacen);
void llave_fact(char* out, const char* registro);
void llave_comp(char* out, const char* registro);
void llave_16(char* out, const char* movimiento);
void llave_minv(char* out, const char* movimiento, long numero, bool motor = false);
void LlavePartida(char* out, const char* linea);
// compras: the header is a purchase (COMP), else a sale (FACT).
void LlaveDocClpv(char* out, const char* cabecera, bool compras);
void LlaveDocFecha(char* out, const char* cabecera, bool compras);
// codigo: kLonCodigo characters (company/fonetico.h).
void LlaveMascara(char* out, const char* codigo, unsigned registro);
