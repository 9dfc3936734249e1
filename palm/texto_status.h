// The document status text of sales and purchase documents: what a status
// column (tipoDato 34) of a sales or purchase query shows on the handheld.
//
// Where the items lie in the document header records (FACT and COMP):
//   ITEM                        FACT (file 24)       COMP (file 29)
//                               OFFSET  SIZE         OFFSET  SIZE
//   tip_doc  type letter        1       1            1       1
//   status   status letter      15      1            22      1
//   bloq     fulfilment byte    127     1 (signed)   123     1 (signed)
//   DocAntSig conversion field  168     9            134     9
// The conversion field names the document this one was turned into; its
// first character is that document's type letter.
//
// The letter that decides the text is the status letter, except when the
// status is not "C", the conversion field is not blank and the type is not
// the returnable one (F or D for sales, C or d for purchases): then the first
// character of the conversion field (for purchases a "C" taken from there
// reads as "R"). A returnable document (F for sales, C for purchases) whose
// status is not "C" and whose fulfilment byte is 0 or more shows its return:
//   LETTER        SALES                    PURCHASES
//   (return)      dev.Parc. / Devuelta     dev.Parc. / Devuelta
//   A, E, C       "Original ", Emitida, Cancelada (both)
//   R             rem.Parc. / Remitida     rec.Parc. / Recibida
//   P             ped.Parc. / Pedida       -
//   F             fac.Parc. / Facturada    -
//   O             -                        ord.Parc. / nOrdenada
//   any other     nine blanks              nine blanks
// The ".Parc." text is chosen when the fulfilment byte is 0. A sales order
// (type P) whose letter is not A and whose fulfilment byte is 1 ends its text
// in "o" (Facturada becomes Facturado). The text is blank-padded to 9.
#pragma once
#include <cstddef>

#include "company/registros_gex.h"

// Bytes of a status text and its NUL.
constexpr std::size_t kLonTextoStatus = 10;

// Where the status items lie in a document header record.
struct PosStatus {
  int tipo;
  int status;
  int bloq;
  int conversion;
};
constexpr int kLonConversion = 9;
constexpr PosStatus kPosStatusFact{reg::kFactTipDoc, reg::kFactStatus, reg::kFactBloq, 168};
constexpr PosStatus kPosStatusComp{reg::kCompTipDoc, reg::kCompStatus, reg::kCompBloq, 134};

// The status text of the document header record registro (at least 177
// bytes) into texto (kLonTextoStatus bytes); compras: a COMP record, else a
// FACT record. Answers texto.
char* TextoStatus(const char* registro, bool compras, char* texto);

// Whether the header record of a sales or purchase document is cancelled
// (status letter "C").
bool DocumentoCancelado(const char* registro, bool compras);
