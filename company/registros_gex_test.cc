// The field offsets of the filters and walks against the table descriptions
// the program carries.
#include "company/registros_gex.h"

#include <gtest/gtest.h>

#include <string_view>

#include "base/table_description.h"
#include "platform/resources.h"
#include "resources/program_resources.h"

namespace {

// The offset of a field in its description, -1 when it is not there.
int Offset(std::uint16_t id, std::string_view field, int& length) {
  // The descriptions are looked up among the program's resources, so these are installed before
  // the search, again on each call.
  gexres::InstallProgramResources();
  const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
  DescTabla t;
  // A description that is absent and one that LeeDescTabla refuses give the same -1 as an unknown
  // field, and length then keeps the caller's value.
  if (r == nullptr || !LeeDescTabla(r->data, t)) return -1;
  // The offset is the sum of the lengths of the stored fields ahead of the one sought: after
  // stored fields of 1, 5 and 3 bytes the next one starts at 9.
  int offset = 0;
  for (const DescCampo& c : t.campos) {
    // Names are compared exactly, case included, which is why the table below writes "Status" for
    // 21200 but "status" for 21203. The test comes before the length is added, so the result is
    // where the field starts, not where it ends.
    if (c.nombre == field) {
      length = c.longitud;
      return offset;
    }
    // A field that is not stored takes no room in the record; adding its length would shift the
    // offset of every field after it.
    if (c.Almacenado()) offset += c.longitud;
  }
  return -1;
}

// Ties the constants of registros_gex.h to the descriptions: changing an offset or a length on one
// side only makes the case of that field fail.
TEST(RegistrosGex, EveryOffsetIsWhereTheDescriptionPutsTheField) {
  struct Case {
    std::uint16_t id;
    std::string_view field;
    int offset;
    int length;
  };
  // Some constants serve two tables and so appear under both numbers: the kClPv ones for 21200 and
  // 21201, and kPartTipDoc, kPartCveDoc and kPartCveArt for 21204 and 21208. They hold only while
  // both descriptions put the field at the same place, so a new shared constant needs a case for
  // each table.
  const Case cases[] = {
      {21200, "CClie", reg::kClPvClave, reg::kLonClave},
      {21201, "CProv", reg::kClPvClave, reg::kLonClave},
      {21200, "Status", reg::kClPvStatus, 1},
      {21200, "Nombre", reg::kClPvNombre, reg::kLonNombre},
      {21201, "Nombre", reg::kClPvNombre, reg::kLonNombre},
      {21209, "Descr", reg::kInvDescr, reg::kLonDescr},
      {21201, "Status", reg::kClPvStatus, 1},
      {21200, "Clasific", reg::kClPvClasific, reg::kLonClave},
      {21201, "Clasific", reg::kClPvClasific, reg::kLonClave},
      {21200, "Fch_ultcom", reg::kClPvFchUlt, 3},
      {21201, "Fch_ultcom", reg::kClPvFchUlt, 3},
      {21200, "Vend", reg::kClieVend, reg::kLonClave},
      {21203, "tip_doc", reg::kFactTipDoc, 1},
      {21203, "cve_doc", reg::kFactCveDoc, reg::kLonDoc},
      {21203, "cve_clpv", reg::kFactCveClpv, reg::kLonClave},
      {21203, "status", reg::kFactStatus, 1},
      {21203, "cve_vend", reg::kFactCveVend, reg::kLonClave},
      {21203, "fecha_doc", reg::kFactFechaDoc, 3},
      {21203, "fecha_ven", reg::kFactFechaVen, 3},
      {21203, "num_part", reg::kFactNumPart, 2},
      {21203, "bloq", reg::kFactBloq, 1},
      {21207, "tip_doc", reg::kCompTipDoc, 1},
      {21207, "cve_doc", reg::kCompCveDoc, reg::kLonDoc},
      {21207, "cve_clpv", reg::kCompCveClpv, reg::kLonClave},
      {21207, "status", reg::kCompStatus, 1},
      {21207, "fecha_doc", reg::kCompFechaDoc, 3},
      {21207, "fecha_rec", reg::kCompFechaRec, 3},
      {21207, "num_part", reg::kCompNumPart, 2},
      {21207, "bloq", reg::kCompBloq, 1},
      {21204, "tip_doc", reg::kPartTipDoc, 1},
      {21208, "tip_doc", reg::kPartTipDoc, 1},
      {21204, "cve_doc", reg::kPartCveDoc, reg::kLonDoc},
      {21208, "cve_doc", reg::kPartCveDoc, reg::kLonDoc},
      {21204, "cve_art", reg::kPartCveArt, reg::kLonProd},
      {21208, "cve_art", reg::kPartCveArt, reg::kLonProd},
      {21209, "Clv_art", reg::kInvClvArt, reg::kLonProd},
      {21209, "Status", reg::kInvStatus, 1},
      {21209, "Num_serie", reg::kInvNumSerie, 1},
      {21209, "Lin_prod", reg::kInvLinProd, reg::kLonClave},
      {21209, "Proveedor1", reg::kInvProveedor1, reg::kLonClave},
      {21209, "Fch_ultcom", reg::kInvFchUltcom, 3},
      {21209, "Fch_ultvta", reg::kInvFchUltvta, 3},
      {21209, "Exist", reg::kInvExist, 8},
      {21209, "Tipo_ele", reg::kInvTipoEle, 1},
      {21205, "Clv_art", reg::kMinvClvArt, reg::kLonProd},
      {21205, "Tipo_mov", reg::kMinvTipoMov, 1},
      {21205, "Fecha_docu", reg::kMinvFecha, 3},
      {21205, "Refer", reg::kMinvRefer, reg::kLonRefer},
      {21205, "Clave_clpv", reg::kMinvClaveClpv, reg::kLonClave},
      {21205, "Cant", reg::kMinvCant, 8},
      {21205, "Almacen", reg::kMinvAlmacen, 1},
      {21215, "Clv_art", reg::kMultClvArt, reg::kLonProd},
      {21215, "Almacen", reg::kMultAlmacen, 1},
      {21215, "Exist", reg::kMultExist, 8},
      {21218, "cpn", reg::kConmCpn, 1},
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
    // Set again for each case, so that a field that is not found cannot pass with the length left
    // by the case before.
    int length = -1;
    // This call also fills length, so it has to come before the check of the length. Both checks
    // let the loop go on after a failure, and one run reports each field that differs, with its
    // table number and name.
    EXPECT_EQ(Offset(c.id, c.field, length), c.offset) << c.id << " " << c.field;
    EXPECT_EQ(length, c.length) << c.id << " " << c.field;
  }
}

}  // namespace
