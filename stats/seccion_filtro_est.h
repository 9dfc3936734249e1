// The section "Filtro" of a statistic definition file: how it fills an
// EstVarEstad (stats/est_var_estad.h) and how the filter is written back.
// Values go through the definition file's value buffer (1015 characters); a
// key missing from the section reads as empty.
//
//   key               read as                               written      for tables
//   Clav_d Clav_h     first 5 characters; missing clears    the field    all
//   Clasifi           first 5; missing clears               the field    all
//   Status            A/a 1, S/s 2, else 0; missing leaves  "Activos", "Suspendidos",
//                                                           "Todos"      22, 23
//   Vend_d Vend_h Zona  first 5; missing clears             the field    all
//   Cantidad Canthast number (17 characters); missing leaves "%f"        all
//   Fech_d Fech_h     date ddmmyy (u_valfe); invalid or
//                     missing leaves                        "%2.2d%2.2d%2.2d" all
//   Prod_d Prod_h     blank-padded to 16; missing clears    the field    all
//   Linea             first 5; missing "?????"              the field    all
//   Docu_d Docu_h     first 7; missing clears               the field    all
//   Existencias       S/s 1, else 0; missing leaves         "Si", "No"   27, 31
//   Almacen           number of 3 characters (read for      "%3d"        24, 28, 29, 31
//                     those tables only)
//   Tipo              24: C D P R (first letter, upper      the type's name in 10
//                     case), else F; 29: C D O, else C      characters  24, 29
//   Conceptos         the movement-type set (GetTmovBuffer) "Todos" for
//                     (read for 28 only)                    every type, else
//                                                           "%2.2d," of each
//                                                           type 1-99    28
// After reading, clavD, clavH, vendD and vendH are made exactly 5 characters
// and docuD, docuH 7 (u_blancos), and right-justified when they hold a number
// (g_justifica). A Conceptos key that is missing or empty leaves the set
// standing for every type, so that a filter without the key does not refuse
// every movement.
#pragma once

class ArchConfigIni;
class EstVarEstad;

// Mode 1 reads the section of arch into vars for a statistic of tabla; mode
// 0 writes it. In both modes tieneFiltro becomes 1 when FiltroPuesto(vars)
// (otherwise it is left as it was).
void ActFiltroEst(ArchConfigIni& arch, EstVarEstad& vars, unsigned char modo, char& tieneFiltro,
                  short tabla);

// Whether any of these is set (not zero): the first character of clavD,
// clavH, texto30, prodD, prodH, clasif, linea, docuD or docuH; any byte of
// the two dates; a tipo other than "C" and "F"; status, almacen, byteHost2 or
// existencias; an amount range other than 0 ... 999999999999; the first
// character of vendD, vendH, zona, texto14, texto3 or texto40; a set count
// other than 100.
bool FiltroPuesto(const EstVarEstad& vars);
