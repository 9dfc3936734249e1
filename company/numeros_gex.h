// The numbers that name a company's files: the place of each data file and
// index in the company file list (the entries of the data dictionary), the
// one place they are written, and the ids of the table descriptions (named in
// resources/resource_ids.h). gexpalm, the statistics engine and gexgen use
// these names.
#pragma once
#include "resources/resource_ids.h"

namespace gex {

// Data files.
namespace arch {
inline constexpr short kClie = 22;   // customers
inline constexpr short kProv = 23;   // suppliers
inline constexpr short kFact = 24;   // sales documents and their lines
inline constexpr short kCxc = 25;    // receivables
inline constexpr short kCxp = 26;    // payables
inline constexpr short kInve = 27;   // inventory
inline constexpr short kMinv = 28;   // stock movements
inline constexpr short kComp = 29;   // purchases and their lines
inline constexpr short kVend = 30;   // salesmen
inline constexpr short kMult = 31;   // stock by warehouse
inline constexpr short kConm = 36;   // movement concepts
inline constexpr short kClin = 37;   // product lines
inline constexpr short kOcli = 43;   // remarks of customers ...
inline constexpr short kOprv = 44;   // ... suppliers
inline constexpr short kOfac = 45;   // ... sales documents
inline constexpr short kOinv = 48;   // ... products
inline constexpr short kOmin = 49;   // ... movements
inline constexpr short kOcom = 51;   // ... purchases
inline constexpr short kUsuarios = 55;  // the users' profiles, in the program's folder
inline constexpr short kEmpresas = 56;  // the companies, in the program's folder
}  // namespace arch

// Indexes.
namespace ind {
inline constexpr short kClie = 0;
inline constexpr short kProv = 1;
inline constexpr short kFact = 2;
inline constexpr short kInve = 5;
inline constexpr short kMinv = 6;
inline constexpr short kComp = 7;
inline constexpr short kVend = 8;
inline constexpr short kMult = 9;
inline constexpr short kMuli = 10;
inline constexpr short kClim = 14;   // mask index of customers' names
inline constexpr short kProm = 15;   // ... of suppliers' names
inline constexpr short kFcli = 16;   // sales documents by customer
inline constexpr short kCpro = 17;   // purchases by supplier
inline constexpr short kInvm = 19;   // mask index of products' descriptions
inline constexpr short kFacf = 20;   // sales documents by date
inline constexpr short kCmpf = 21;   // purchases by date
}  // namespace ind

// Table descriptions.
namespace tabla = gexres::tabla;

}  // namespace gex
