// Names of the query and statistic definition files and of their catalogues.
// All of them live in the company data folder (BaseLib::subdir).
//
//   file                          pattern                    prefix GEX, user 1, company 1
//   query definition number n     "%s%2.2d%3.3d.%s%2.2d"     GEX01001.C01
//                                 PreSist, user, n, "C", company
//   statistic definition number n the same with "E"          GEX01001.E01
//   catalogue of queries          "%s%2.2d.C%2.2d"           CONSUL01.C01
//                                 "CONSUL", user, company
//   catalogue of statistics       the same with "ESTADI"     ESTADI01.C01
//
// Numbers of 1000 and more take more digits (key 1234: GEX011234.C01).
#pragma once

// Room for any of these names: a prefix of 9 characters, the numbers and the
// extension.
constexpr int kLongNombreDef = 32;

// Without template: the definition file name of key `clave` (a query when
// esConsulta is 1, else a statistic) into destino[kLongNombreDef]. With a
// template (an existing definition file name with a three-character prefix):
// characters 4-5 (from 1) of the template become the two-digit user number
// and characters 11-12 the two-digit company number, in the template itself,
// which is then copied into destino; a template shorter than 12 characters is
// left as it is. Nothing happens for a null destino.
void ArmaNombreArch(short clave, unsigned char esConsulta, char* destino, char* plantilla);

// The catalogue name ("CONSUL" for queries, else "ESTADI") into
// destino[kLongNombreDef]; nothing for a null destino.
void ArmaNomArchCfg(unsigned char esConsulta, char* destino);
