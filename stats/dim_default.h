// The predefined dimensions the host can create. Each key is a text (data
// type 2) of its field's length and offset, with period kind 0 and the width
// 8 x key length + 5; date keys ("Del") are dates of 3 bytes shown
// "dd/mm/aa" by months. A key lying in a linked table keeps the offset of the
// link in its source record. Some keys come with one description column.
//
//   CLIE/PROV  0 "Clave" (description "Nombre"), other "Clasificacion"
//   INVE       0 "Clave" (description "Descripcion"), other "Linea"
//   documents  'A' customer or supplier (with its "Nombre"), 'C' their
//              classification, 'I' product line, 'L' product (with its
//              "Descripcion"), 'M' salesman (with "Nombre"), 'N' salesman's
//              zone, other the document date
//   MINV       the same letters over the movement's fields
// Answer false when a text could not be allocated.
#pragma once

class NodoDimension;

bool DefaultClpvDimens(NodoDimension& nodo, int opcion, bool esCliente);
bool DefaultInvDimens(NodoDimension& nodo, int opcion);
bool DefaultFactDimens(NodoDimension& nodo, char opcion, bool ventas);
bool DefaultMinvDimens(NodoDimension& nodo, char opcion);
