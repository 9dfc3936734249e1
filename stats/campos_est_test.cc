// The field offsets of the statistics filter against the table descriptions
// the program carries.
#include "stats/campos_est.h"

#include <gtest/gtest.h>

#include <string_view>

#include "base/table_description.h"
#include "platform/resources.h"
#include "resources/program_resources.h"

namespace {

// The offset and length of a field in its description; -1 when absent.
int Offset(std::uint16_t id, std::string_view field, int& length) {
  gexres::InstallProgramResources();
  const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
  DescTabla t;
  if (r == nullptr || !LeeDescTabla(r->data, t)) return -1;
  int offset = 0;
  // The sum is compared before the field's own length is added, so it is the offset where the
  // field starts. Comi at 36 with 4 bytes puts the next stored field, Clasific, at 40.
  for (const DescCampo& c : t.campos) {
    if (c.nombre == field) {
      length = c.longitud;
      return offset;
    }
    // A field that is not stored takes no room in the record, so counting it would push all later
    // offsets too far.
    if (c.Almacenado()) offset += c.longitud;
  }
  return -1;
}

TEST(CamposEst, EveryOffsetIsWhereTheDescriptionPutsTheField) {
  struct Case {
    std::uint16_t id;
    std::string_view field;
    int offset;
    int length;
  };
  // Customers and suppliers share kClPvVtas, so both descriptions are checked: the constant holds
  // only while they agree.
  const Case cases[] = {
      {21200, "Vtas", reg::kClPvVtas, 8},         {21201, "Vtas", reg::kClPvVtas, 8},
      {21210, "Clv_Vend", reg::kVendClave, 5},    {21210, "Comi", reg::kVendComi, 4},
      {21210, "Clasific", reg::kVendZona, 5},     {21203, "can_tot", reg::kFactCanTot, 8},
      {21203, "imp_tot1", reg::kFactImpTot1, 8},  {21203, "imp_tot2", reg::kFactImpTot2, 8},
      {21203, "des_tot", reg::kFactDesTot, 8},    {21203, "des_fin", reg::kFactDesFin, 8},
      {21203, "num_alma", reg::kFactNumAlma, 1},  {21207, "can_tot", reg::kCompCanTot, 8},
      {21207, "imp_tot1", reg::kCompImpTot1, 8},  {21207, "des_tot", reg::kCompDesTot, 8},
      {21207, "des_fin", reg::kCompDesFin, 8},    {21207, "tot_ind", reg::kCompTotInd, 8},
      {21207, "num_alma", reg::kCompNumAlma, 1},  {21204, "tipo_prod", reg::kParfTipoProd, 1},
      {21208, "cant", reg::kParcCant, 8},         {21208, "cost", reg::kParcCost, 8},
      {21208, "FactConv", reg::kParcFactConv, 8}, {21209, "Proveedor2", reg::kInvProveedor2, 5},
      {21205, "Vend", reg::kMinvVend, 5},
  };
  for (const Case& c : cases) {
    // Offset leaves length alone when the table or field is not found, so starting at -1 makes
    // both checks fail instead of repeating the previous case's length.
    int length = -1;
    EXPECT_EQ(Offset(c.id, c.field, length), c.offset) << c.id << " " << c.field;
    EXPECT_EQ(length, c.length) << c.id << " " << c.field;
  }
}

}  // namespace
