// Formulas over the fields of the GEX tables as the program describes them:
// every offered field of every table a query can walk, written into a record
// at its place, reads back through a formula as the value written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/fech.h"
#include "base/table_description.h"
#include "platform/resources.h"
#include "query/evalua.h"
#include "query/interprete.h"
#include "query/lee_campo.h"
#include "query/posicion.h"
#include "query/vel_tok.h"
#include "resources/program_resources.h"

namespace {

std::span<const std::uint8_t> Rc(std::uint16_t id) {
  gexres::InstallProgramResources();
  const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
  return r ? r->data : std::span<const std::uint8_t>{};
}

// The fields of a description as formulas see them: the offered ones, each at
// the sum of the lengths of all fields before it.
struct TablaGex {
  std::vector<CampoDesc> campos;
  tabla t{};

  explicit TablaGex(std::uint16_t id) {
    DescTabla d;
    EXPECT_TRUE(LeeDescTabla(Rc(id), d)) << id;
    int off = 0;
    for (const DescCampo& c : d.campos) {
      if (c.Ofrecido()) {
        CampoDesc cd{};
        std::memcpy(cd.nombre, c.etiqueta.data(), std::min<std::size_t>(c.etiqueta.size(), 29));
        cd.lon = static_cast<std::int16_t>(c.longitud);
        cd.tipo = static_cast<std::int16_t>(c.tipo);
        cd.tipo2 = static_cast<std::int16_t>(c.tipo2);
        cd.off = static_cast<std::int16_t>(off);
        cd.liga = static_cast<std::int16_t>(c.refiere);
        campos.push_back(cd);
      }
      off += c.longitud;
    }
    t.campos = campos.data();
    t.archivo = static_cast<std::int16_t>(d.archivo);
    t.indice = d.indice;
    t.num_campos = static_cast<std::int16_t>(campos.size());
    t.recurso = static_cast<std::int16_t>(d.id);
  }
};

template <typename T>
void Pon(char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// What a field i of the record holds: its text or its number.
struct Esperado {
  bool texto;
  std::string bytes;
  double numero;
};

// Writes a value of the field's storage into the record and answers it.
Esperado Escribe(const CampoDesc& c, int i, char* registro) {
  char* p = registro + c.off;
  switch (c.tipo) {
    case 3: {
      const fech f{static_cast<std::int8_t>(1 + i % 28), static_cast<std::int8_t>(1 + i % 12),
                   static_cast<std::uint8_t>(90 + i)};
      std::memcpy(p, &f, 3);
      return {false, "", static_cast<double>(u_fecha_dia(f))};
    }
    case 4: Pon<std::uint8_t>(p, static_cast<std::uint8_t>(130 + i)); return {false, "", 130.0 + i};
    case 6: Pon<std::int8_t>(p, static_cast<std::int8_t>(-1 - i)); return {false, "", -1.0 - i};
    case 5: Pon<std::uint16_t>(p, static_cast<std::uint16_t>(40000 + i)); return {false, "", 40000.0 + i};
    case 7: Pon<std::int16_t>(p, static_cast<std::int16_t>(-300 - i)); return {false, "", -300.0 - i};
    case 35: Pon<std::uint32_t>(p, 3000000000u + i); return {false, "", 3000000000.0 + i};
    case 36: Pon<std::int32_t>(p, -100000 - i); return {false, "", -100000.0 - i};
    case 8: Pon<float>(p, 0.5f + i); return {false, "", 0.5 + i};
    case 9: case 10: case 11: case 12: case 13: case 14: case 22: case 30: case 32:
      Pon<double>(p, 1000.25 + i); return {false, "", 1000.25 + i};
    default: {
      std::string s;
      for (int k = 0; k < c.lon; ++k) s += static_cast<char>('A' + (i + k) % 26);
      std::memcpy(p, s.data(), s.size());
      return {true, s.substr(0, 99), 0};
    }
  }
}

class TablasGex : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(TablasGex, EveryOfferedFieldReadsBackThroughAFormula) {
  const std::span<const std::uint8_t> mapa = Rc(32234);
  ASSERT_TRUE(BaseLib::CargaPosiciones(mapa));
  TablaGex tg(GetParam());
  const std::int16_t slot = Posicion(tg.t.archivo);
  ASSERT_GE(slot, 0);
  ASSERT_LT(slot, kNumRegistros);
  static char buffers[kNumRegistros][kLonRegistro];
  std::memset(buffers, 0, sizeof buffers);
  char* records[kNumRegistros];
  for (int i = 0; i < kNumRegistros; ++i) records[i] = buffers[i];

  std::vector<Esperado> esperados;
  for (int i = 0; i < tg.t.num_campos; ++i) esperados.push_back(Escribe(tg.campos[i], i, buffers[slot]));

  InfTablaVars inf{6, {0, 1, 2, 3, 4, 5}};
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&inf));
  std::vector<std::string> textos;
  for (int i = 0; i < tg.t.num_campos; ++i) {
    const std::string campo = tg.campos[i].nombre;
    textos.push_back("eva " + campo);
    textos.push_back("eva " + campo + (esperados[i].texto ? "+\"\"" : "*1"));
  }
  std::vector<LineaCns> lineas(textos.size());
  for (std::size_t k = 0; k < textos.size(); ++k) {
    lineas[k] = {textos[k].c_str(), k + 1 < textos.size() ? &lineas[k + 1] : nullptr};
  }
  std::int16_t errores = 0;
  ASSERT_TRUE(interp.carga_mem(lineas.data(), 1, &tg.t, errores, nullptr)) << interp.da_error(0);

  char texto[kLonResultado];
  Resultado res{texto, 0, 0};
  for (int i = 0; i < tg.t.num_campos; ++i) {
    const CampoDesc& c = tg.campos[i];
    const Esperado& e = esperados[i];
    // A few descriptions give two fields one label (INVE's Proveedor2 is
    // "<Inv-Impuesto_2>", FACT's tip_sig "<FacPar-Tip_ant>"): the label names
    // the first of them.
    std::int16_t t = -1;
    std::int16_t primero = -1;
    ASSERT_TRUE(EsCampo(c.nombre, 1, &tg.t, t, primero));
    if (primero != i) continue;
    ASSERT_EQ(ejecuta(res, interp.DaPrograma(static_cast<std::int16_t>(2 * i)), &tg.t, records, 1), 0);
    EXPECT_EQ(res.tipo, c.tipo) << c.nombre;
    if (e.texto) {
      EXPECT_EQ(std::string(res.texto), std::string(e.bytes, 0, kLonResultado - 1)) << c.nombre;
    } else {
      EXPECT_DOUBLE_EQ(res.numero, e.numero) << c.nombre;
    }
    ASSERT_EQ(ejecuta(res, interp.DaPrograma(static_cast<std::int16_t>(2 * i + 1)), &tg.t, records, 1), 0);
    if (e.texto) {
      EXPECT_EQ(res.tipo, 1) << c.nombre;
      EXPECT_EQ(res.numero, static_cast<double>(e.bytes.size())) << c.nombre;
    } else {
      EXPECT_EQ(res.tipo, 0) << c.nombre;
      EXPECT_DOUBLE_EQ(res.numero, e.numero) << c.nombre;
    }
  }
}

// The tables a query can walk whose data file has a record buffer: customers,
// suppliers, inventory, inventory movements, salesmen, invoices and their
// lines, purchases and their lines, multi-warehouse stock.
INSTANTIATE_TEST_SUITE_P(Consultas, TablasGex,
                         ::testing::Values(21200, 21201, 21209, 21205, 21210, 21203, 21204, 21207,
                                           21208, 21215));

}  // namespace
