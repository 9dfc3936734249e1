// Where the statistics filter reads the fields of the GEX records that
// stats/registros_gex.h does not hold. Each offset is the sum of the stored
// field lengths before the field in its table description; the test beside
// this file checks them against the descriptions.
#pragma once

namespace reg {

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
