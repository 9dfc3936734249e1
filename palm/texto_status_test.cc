/*
 * Builds blank document header records in memory, sets only the items that decide the status text,
 * and compares what TextoStatus writes with literal texts. Texto turns each table row into such a
 * record, for sales or purchases by its compras flag, so the two case tables need no data files.
 * The cancelled check is tried directly on a record that gets its two status letters one after the
 * other. The last test ties the position constants used here to the table descriptions in the
 * program resources, because a wrong constant would shift the writing and the reading of a record
 * alike and leave the other tests passing.
 */
#include "palm/texto_status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "base/table_description.h"
#include "platform/resources.h"
#include "resources/program_resources.h"

namespace {

struct Documento {
  bool compras;
  char tipo;
  char status;
  const char* conversion;  // up to 9 characters
  signed char bloq;
};

// The buffer is blank-filled first, so an item that a case leaves out reads as blank rather than
// as stray stack bytes. The returned string is built from the local buffer before that buffer goes
// away.
std::string Texto(const Documento& d) {
  char reg[1016];
  std::memset(reg, ' ', sizeof reg);
  const PosStatus& p = d.compras ? kPosStatusComp : kPosStatusFact;
  reg[p.tipo] = d.tipo;
  reg[p.status] = d.status;
  // A bloq of -1 is stored as the byte 0xFF, which must be read back as signed to stay below 0.
  reg[p.bloq] = static_cast<char>(d.bloq);
  // The terminating NUL is not copied, so "" leaves all nine conversion bytes blank and "F0000007"
  // leaves the ninth blank.
  std::memcpy(reg + p.conversion, d.conversion, std::strlen(d.conversion));
  char out[kLonTextoStatus];
  return TextoStatus(reg, d.compras, out);
}

struct Caso {
  Documento doc;
  const char* texto;
};

TEST(TextoStatus, SalesDocumentsByLetterAndFulfilment) {
  // Expected texts are nine characters with their padding. In the row D, E, "F0000007", 1 the type
  // keeps the conversion field from being used, so the letter stays E; the same row with type R
  // would read F.
  const Caso casos[] = {
      // An invoice shows its return unless it is cancelled.
      {{false, 'F', 'E', "", -1}, "Emitida  "},
      {{false, 'F', 'E', "", 0}, "dev.Parc."},
      {{false, 'F', 'A', "", 1}, "Devuelta "},
      {{false, 'F', 'C', "", 1}, "Cancelada"},
      // Other documents: their own letter, or the type they were turned into.
      {{false, 'C', 'A', "", -1}, "Original "},
      {{false, 'C', 'E', "R0000012", 0}, "rem.Parc."},
      {{false, 'C', 'E', "R0000012", 1}, "Remitida "},
      {{false, 'R', 'E', "F0000007", -1}, "Facturada"},
      {{false, 'C', 'E', "P0000003", 0}, "ped.Parc."},
      {{false, 'C', 'C', "F0000007", 1}, "Cancelada"},
      {{false, 'R', 'E', "X0000001", 1}, "         "},
      {{false, 'D', 'E', "F0000007", 1}, "Emitida  "},
      // A sales order fully turned into another document ends in "o".
      {{false, 'P', 'E', "F0000007", 1}, "Facturado"},
      {{false, 'P', 'E', "R0000002", 1}, "Remitido "},
      {{false, 'P', 'E', "F0000007", 0}, "fac.Parc."},
      {{false, 'P', 'A', "", 1}, "Original "},
  };
  // The fulfilment byte is cast to int for the failure message, since a signed char would print as
  // a character.
  for (const Caso& c : casos)
    EXPECT_EQ(Texto(c.doc), c.texto) << c.doc.tipo << c.doc.status << c.doc.conversion << int(c.doc.bloq);
}

TEST(TextoStatus, PurchaseDocumentsByLetterAndFulfilment) {
  const Caso casos[] = {
      {{true, 'C', 'E', "", 0}, "dev.Parc."},
      {{true, 'C', 'E', "", 1}, "Devuelta "},
      {{true, 'C', 'E', "", -1}, "Emitida  "},
      {{true, 'C', 'C', "", 0}, "Cancelada"},
      // A purchase order turned into a purchase: received.
      {{true, 'O', 'E', "C0000004", 0}, "rec.Parc."},
      {{true, 'O', 'E', "C0000004", 1}, "Recibida "},
      {{true, 'R', 'E', "O0000009", 1}, "nOrdenada"},
      {{true, 'R', 'E', "O0000009", 0}, "ord.Parc."},
      {{true, 'O', 'A', "", -1}, "Original "},
      {{true, 'd', 'E', "C0000004", 1}, "Emitida  "},
      // Purchase orders never take the "o" of sales orders.
      {{true, 'P', 'E', "R0000001", 1}, "Recibida "},
      {{true, 'O', 'E', "F0000001", 1}, "         "},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Texto(c.doc), c.texto) << c.doc.tipo << c.doc.status << c.doc.conversion << int(c.doc.bloq);
}

TEST(TextoStatus, CancelledDocumentsAreThoseWithStatusC) {
  char reg[1016];
  std::memset(reg, ' ', sizeof reg);
  reg[kPosStatusFact.status] = 'C';
  EXPECT_TRUE(DocumentoCancelado(reg, false));
  // The sales status lies at 15 and the purchase status at 22, so the same record is still not
  // cancelled when read as a purchase.
  EXPECT_FALSE(DocumentoCancelado(reg, true));
  reg[kPosStatusComp.status] = 'C';
  EXPECT_TRUE(DocumentoCancelado(reg, true));
}

// The positions of the status items are those of the table descriptions.
TEST(TextoStatus, PositionsFollowTheTableDescriptions) {
  gexres::InstallProgramResources();
  struct Tabla {
    std::uint16_t id;
    PosStatus pos;
  };
  for (const Tabla& t : {Tabla{21203, kPosStatusFact}, Tabla{21207, kPosStatusComp}}) {
    const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, t.id);
    ASSERT_NE(r, nullptr);
    DescTabla d;
    ASSERT_TRUE(LeeDescTabla(r->data, d));
    // The offset of a field is the sum of the lengths of the stored fields before it; fields that
    // are not stored take no room. An unknown name gives -1, which matches no position.
    auto donde = [&](std::string_view nombre) {
      int o = 0;
      for (const DescCampo& c : d.campos) {
        if (c.nombre == nombre) return o;
        if (c.Almacenado()) o += c.longitud;
      }
      return -1;
    };
    EXPECT_EQ(donde("tip_doc"), t.pos.tipo) << t.id;
    EXPECT_EQ(donde("status"), t.pos.status) << t.id;
    EXPECT_EQ(donde("bloq"), t.pos.bloq) << t.id;
    EXPECT_EQ(donde("DocAntSig"), t.pos.conversion) << t.id;
  }
}

}  // namespace
