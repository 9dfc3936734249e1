// The movement concepts loaded from a company's concept file.
#include "stats/concepto_e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/compania_prueba.h"

namespace {

class Conceptos : public CompaniaPrueba {
 protected:
  // Builds one record at the offsets the loader reads: number at 0, name from 1, kind at 19. The
  // account is left as Registro makes it.
  static std::string Concepto(int numero, const char* nombre, char cpn) {
    std::string r = Registro(ConceptE::kLonRegistro);
    PonByte(r, 0, numero);
    Pon(r, 1, nombre);
    PonByte(r, 19, cpn);
    return r;
  }
  // Every name and number SigCpto gives, in order.
  static std::vector<std::pair<std::string, int>> Todos(ConceptE& c) {
    // The limit of 300 ends the loop should SigCpto never answer false.
    std::vector<std::pair<std::string, int>> l;
    char nombre[ConceptE::kLonNombre + 1];
    std::uint8_t numero = 0;
    while (c.SigCpto(nombre, &numero) && l.size() < 300) l.emplace_back(nombre, numero);
    return l;
  }
};

TEST_F(Conceptos, LoadsTheConceptsOfTheCompanyFile) {
  // The second record has number 0 and must be skipped, which leaves the entries 1, 51 and 7 at
  // positions 0, 1 and 2.
  Escribe(36, {Concepto(1, "Compra", 'P'), Concepto(0, "vacio", 'C'), Concepto(51, "Venta", 'C'),
               Concepto(7, "Ajuste", ' ')},
          {});
  ConceptE c(nullptr);
  ASSERT_EQ(c.Cuenta(), 3);
  const auto todos = Todos(c);
  ASSERT_EQ(todos.size(), 3u);
  // The name comes back with its padding: six letters and twelve blanks make the 18 characters of
  // the field.
  EXPECT_EQ(todos[0].first, "Compra            ");
  EXPECT_EQ(todos[0].second, 1);
  EXPECT_EQ(todos[1].second, 51);
  EXPECT_EQ(todos[2].second, 7);
  // at the end the cursor is back on the first entry
  EXPECT_EQ(Todos(c).size(), 3u);

  EXPECT_TRUE(c.Scan(51));
  EXPECT_EQ(c.Actual()->tipo, 'C');
  EXPECT_TRUE(c.Scan(1));
  EXPECT_EQ(c.Actual()->tipo, 'P');
  EXPECT_FALSE(c.Scan(0));
  // The failed search for 0 has moved the cursor from its place back to the first entry, concept
  // 1.
  EXPECT_EQ(c.Actual()->numero, 1);
  EXPECT_FALSE(c.Scan(99));
  // 300 lies outside the 256 places of the index and must be refused before the index is read.
  EXPECT_FALSE(c.Scan(300));

  // Concept 7 is the third entry, so it becomes 2; 99 is absent and becomes the entry count, 3.
  short numeros[] = {7, 1, 99, 51};
  c.NumsToIndexes(numeros, 4);
  EXPECT_EQ(numeros[0], 2);
  EXPECT_EQ(numeros[1], 0);
  EXPECT_EQ(numeros[2], 3);
  EXPECT_EQ(numeros[3], 1);
}

TEST_F(Conceptos, ControlRecordPastTheEndLoadsNothing) {
  // The count is given as 2 with a single record written. The read of record 2 fails, and the
  // concept already read from record 1 must be dropped too.
  Escribe(36, {Concepto(1, "Compra", 'P')}, {}, 2);
  ConceptE c(nullptr);
  EXPECT_EQ(c.Cuenta(), 0);
  EXPECT_FALSE(c.Scan(1));
  EXPECT_EQ(c.Actual(), nullptr);
  char nombre[ConceptE::kLonNombre + 1];
  std::uint8_t n = 0;
  EXPECT_FALSE(c.SigCpto(nombre, &n));
}

TEST_F(Conceptos, MissingFileIsAnEmptyCatalogue) {
  ConceptE c(nullptr);
  EXPECT_EQ(c.Cuenta(), 0);
  EXPECT_FALSE(c.Load());
}

TEST_F(Conceptos, GivenFileLoadsAndReloads) {
  Escribe(36, {Concepto(3, "Uno", 'C'), Concepto(4, "Dos", 'P')}, {});
  // The test owns d and closes it itself. ConceptE keeps the pointer it was given, so d must stay
  // open until the second Load is done.
  VelDat d(Ruta(36).c_str(), BaseLib::Entrada(36)->longitud);
  ASSERT_EQ(d.Abre(), 0);
  ConceptE c(&d);
  EXPECT_EQ(c.Cuenta(), 2);
  char nombre[ConceptE::kLonNombre + 1];
  std::uint8_t n = 0;
  ASSERT_TRUE(c.SigCpto(nombre, &n));
  EXPECT_EQ(n, 3);
  // a new load starts the names from the first entry again
  EXPECT_TRUE(c.Load());
  ASSERT_TRUE(c.SigCpto(nombre, &n));
  EXPECT_EQ(n, 3);
  c.FreeMem();
  EXPECT_EQ(c.Cuenta(), 0);
  d.Cierra(0);
}

}  // namespace
