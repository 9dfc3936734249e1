// The section "Filtro" of a query definition file: which keys are read for
// which table, and how much of each value is kept. The values go into a
// MyVarEstad as they stand (cut, first letters decided, dates and numbers
// read); MyVarEstad::InitVars then normalises them.
//
//   table                 key            field               kept
//   21200, 21201          Vend_d         vendD (21200 only)  5 characters
//                         Clav_d Clav_h  clavD clavH         5
//                         Clasifi        clasif              5
//                         Nombre         nombreFil           60
//                         Status         status              A/a "A", S/s "S", else none
//   21203, 21207          Cliente        clavD               5
//                         Documento_d/_h docD docH           7
//                         Fech_elab_ini/_fin  fechaD fechaH  date ddmmyy
//                         Fech_venc_ini/_fin  fecha2D fecha2H
//                         Original Emitida Cancelada Devuelta DevParc SinMov
//                                        the state fields    decimal 16-bit
//                         Tipo           tipo                first character;
//                                                            missing: F (21203), C (21207)
//   21205                 Clav_d         clavD and clavH     5 (the customer)
//                         Clav_h         clavProvD, clavProvH 5 (the supplier)
//                         Fech_d Fech_h  fechaD fechaH       date, default "000000"
//                         Prod_d Prod_h  prodD prodH         16, blank-padded
//                         Linea          linea               5
//                         Docu_d         docuD               9
//                         Almacen        almacen             up to 3 digits
//                         Conceptos      conceptos           199
//   21209                 Descripcion    nombreFil           40
//                         Prod_d Prod_h  prodD prodH         16, blank-padded
//                         Linea          linea               5
//                         Existencias    existencias         N/n "N", S/s "S", else "T" (default)
//                         Fech_ucd Fech_uch   fechaD fechaH  dates, default "000000"
//                         Fech_uvd Fech_uvh   fecha2D fecha2H
//                         Nums_Serie     numsSerie           S/s "S", else "N" (default "N")
//                         Pro_Inven Servicios Kits           N/n "N", else "S" (default "S")
//   21215                 Prod_d Prod_h Linea Almacen        as for 21205
//                         Existencias    existencias         N/n "N", else "S"; missing: none
// A key present with an empty value acts as a missing key, except Nums_Serie,
// Pro_Inven, Servicios and Kits: their field then stays unset (0), and an
// unset proInven, servicios or kits lets no product of its kind pass.
// Invalid dates are ignored. Other tables read no key.
#pragma once

class MyVarEstad;

// Fills v (first cleared for tabla with InitVars(nullptr, tabla)) from the
// section "Filtro" of the definition file archivo.
void LeeSeccionFiltro(MyVarEstad& v, const char* archivo, short tabla);
