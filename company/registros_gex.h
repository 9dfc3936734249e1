// Where the filters, walks and name search of gexpalm and of the statistics
// engine read the fields of the GEX records. Each offset is the sum of the stored field lengths before the
// field in its table description (resources/table_descriptions.cc); the test
// beside this file checks every constant against the descriptions, so the
// two cannot drift apart.
//
// Texts are blank-padded and not NUL-terminated; dates are `fech` (day,
// month, year - 1900); numbers are little-endian in their storage type.
#pragma once
#include <cstring>

#include "base/fech.h"

namespace reg {

// The date and the double stored at off of record r, and a double put there.
inline fech Fecha(const char* r, int off) {
  fech f;
  std::memcpy(&f, r + off, sizeof f);
  return f;
}
inline double Doble(const char* r, int off) {
  double d;
  std::memcpy(&d, r + off, sizeof d);
  return d;
}
inline void PonDoble(char* r, int off, double d) { std::memcpy(r + off, &d, sizeof d); }

// CLIE (21200) and PROV (21201), data files 22 and 23: one layout.
inline constexpr int kClPvClave = 0;        // CClie / CProv, 5
inline constexpr int kClPvStatus = 5;       // Status, 1
inline constexpr int kClPvNombre = 6;       // Nombre, 60 (the mask indexes' text)
inline constexpr int kClPvClasific = 225;   // Clasific, 5
inline constexpr int kClPvFchUlt = 232;     // Fch_ultcom (last sale / last purchase), fech
inline constexpr int kClieVend = 235;       // Vend (customers' salesman), 5

// FACT (21203), header records of data file 24.
inline constexpr int kFactTipDoc = 1;       // tip_doc, 1
inline constexpr int kFactCveDoc = 2;       // cve_doc, 7
inline constexpr int kFactCveClpv = 9;      // cve_clpv, 5
inline constexpr int kFactStatus = 15;      // status, 1
inline constexpr int kFactCveVend = 16;     // cve_vend (the salesman), 5
inline constexpr int kFactFechaDoc = 28;    // fecha_doc, fech
inline constexpr int kFactFechaVen = 34;    // fecha_ven, fech
inline constexpr int kFactNumPart = 122;    // num_part, unsigned 16-bit
inline constexpr int kFactBloq = 127;       // bloq, signed 8-bit

// COMP (21207), header records of data file 29.
inline constexpr int kCompTipDoc = 1;       // tip_doc, 1
inline constexpr int kCompCveDoc = 3;       // cve_doc, 7
inline constexpr int kCompCveClpv = 17;     // cve_clpv, 5
inline constexpr int kCompStatus = 22;      // status, 1
inline constexpr int kCompFechaDoc = 32;    // fecha_doc, fech
inline constexpr int kCompFechaRec = 35;    // fecha_rec, fech
inline constexpr int kCompNumPart = 118;    // num_part, unsigned 16-bit
inline constexpr int kCompBloq = 123;       // bloq, signed 8-bit

// PARF (21204) and PARC (21208), the line records of files 24 and 29.
inline constexpr int kPartTipDoc = 1;       // tip_doc, 1
inline constexpr int kPartCveDoc = 2;       // cve_doc, 7
inline constexpr int kPartCveArt = 9;       // cve_art, 16

// INVE (21209), data file 27.
inline constexpr int kInvClvArt = 0;        // Clv_art, 16
inline constexpr int kInvStatus = 16;       // Status, 1
inline constexpr int kInvDescr = 17;        // Descr, 40 (the mask index's text)
inline constexpr int kInvNumSerie = 57;     // Num_serie, 1
inline constexpr int kInvLinProd = 64;      // Lin_prod, 5
inline constexpr int kInvProveedor1 = 87;   // Proveedor1 (the supplier), 5
inline constexpr int kInvFchUltcom = 157;   // Fch_ultcom, fech
inline constexpr int kInvFchUltvta = 168;   // Fch_ultvta, fech
inline constexpr int kInvExist = 179;       // Exist, double
inline constexpr int kInvTipoEle = 223;     // Tipo_ele, 1

// MINV (21205), data file 28.
inline constexpr int kMinvClvArt = 0;       // Clv_art, 16
inline constexpr int kMinvTipoMov = 16;     // Tipo_mov, unsigned 8-bit
inline constexpr int kMinvFecha = 17;       // Fecha_docu, fech
inline constexpr int kMinvRefer = 20;       // Refer, 9
inline constexpr int kMinvClaveClpv = 29;   // Clave_clpv, 5
inline constexpr int kMinvCant = 39;        // Cant, double
inline constexpr int kMinvAlmacen = 71;     // Almacen, unsigned 8-bit

// MULT (21215), data file 31.
inline constexpr int kMultClvArt = 0;       // Clv_art, 16
inline constexpr int kMultAlmacen = 17;     // Almacen, unsigned 8-bit
inline constexpr int kMultExist = 28;       // Exist, double

// CONM (21218), data file 36 (record n is concept n).
inline constexpr int kConmCpn = 19;         // cpn: C customer, P supplier

// Lengths of the key-like texts.
inline constexpr int kLonClave = 5;         // customer, supplier, salesman, masks
inline constexpr int kLonDoc = 7;           // document number
inline constexpr int kLonProd = 16;         // product
inline constexpr int kLonRefer = 9;         // movement document
inline constexpr int kLonNombre = 60;       // customer's or supplier's name
inline constexpr int kLonDescr = 40;        // product's description

// Further fields the statistics filter reads.
inline constexpr int kClPvVtas = 260;       // CLIE, PROV Vtas (annual sales / purchases), double

// VEND (21210), data file 30.
inline constexpr int kVendClave = 0;        // Clv_Vend, 5
inline constexpr int kVendComi = 36;        // Comi, float
inline constexpr int kVendZona = 40;        // Clasific (the zone), 5

// FACT (21203).
inline constexpr int kFactCanTot = 37;      // can_tot, double
inline constexpr int kFactImpTot1 = 45;     // imp_tot1, double
inline constexpr int kFactImpTot2 = 53;     // imp_tot2, double
inline constexpr int kFactDesTot = 61;      // des_tot, double
inline constexpr int kFactDesFin = 69;      // des_fin, double
inline constexpr int kFactNumAlma = 124;    // num_alma, unsigned 8-bit

// COMP (21207).
inline constexpr int kCompCanTot = 41;      // can_tot, double
inline constexpr int kCompImpTot1 = 49;     // imp_tot1, double
inline constexpr int kCompDesTot = 65;      // des_tot, double
inline constexpr int kCompDesFin = 73;      // des_fin, double
inline constexpr int kCompTotInd = 81;      // tot_ind, double
inline constexpr int kCompNumAlma = 120;    // num_alma, unsigned 8-bit

// PARF (21204), PARC (21208).
inline constexpr int kParfTipoProd = 138;   // tipo_prod, 1
inline constexpr int kParcCant = 25;        // cant, double
inline constexpr int kParcCost = 49;        // cost, double
inline constexpr int kParcFactConv = 127;   // FactConv, double

inline constexpr int kInvProveedor2 = 92;   // INVE Proveedor2, 5
inline constexpr int kMinvVend = 34;        // MINV Vend, 5

}  // namespace reg
