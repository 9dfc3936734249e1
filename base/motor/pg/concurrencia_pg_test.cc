// Several processes on one server database at once: writers numbering their
// rows under the table's update lock, readers walking the table meanwhile;
// then the same with the server stopped and started in the middle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/motor/modulo_pg.h"
#include "testing/servidor_pg.h"

namespace motor {
namespace {

constexpr int kEscritores = 4;
constexpr int kLectores = 2;
constexpr int kFilasPorEscritor = 60;

DefTabla Movimientos() {
  DefTabla d;
  d.nombre = "MINV01";
  d.columnas = {{"CLAVE", TipoColumna::kTexto, 12}, {"COPIA", TipoColumna::kTexto, 12}, {"VALOR", TipoColumna::kReal, 0}};
  return d;
}

// A row is whole when its copy and value follow from its key.
Fila FilaDe(std::uint32_t n, const std::string& clave) {
  Fila f;
  f.numReg = n;
  f.valores.resize(3);
  f.valores[0].bytes = clave;
  f.valores[1].bytes = std::string(clave.rbegin(), clave.rend());
  f.valores[2].real = static_cast<double>(clave.size()) * 1.25 + clave[0];
  return f;
}
bool Entera(const Fila& f) {
  if (f.valores.size() != 3 || f.valores[0].bytes.empty()) return false;
  const Fila e = FilaDe(f.numReg, f.valores[0].bytes);
  return e.valores[1].bytes == f.valores[1].bytes && e.valores[2].real == f.valores[2].real;
}

std::shared_ptr<Base> Abre(const std::string& conexion) {
  ConexionPg datos;
  datos.conexion = conexion;
  datos.esquema = "concurrencia";
  std::shared_ptr<Base> b;
  const FnAbreBasePg abre = ModuloPg();
  if (!abre || abre(datos, b) != kOk) return nullptr;
  return b;
}

// One writer: adds its rows, each numbered after the last under the update
// lock, in one transaction; writes every number it saw committed to out,
// and answers how many operations failed. pausaUs between rows.
int Escritor(const std::string& conexion, int quien, int out, int pausaUs) {
  auto b = Abre(conexion);
  if (!b) return -1;
  std::unique_ptr<Tabla> t;
  if (b->AbreTabla("MINV01", {}, t) != kOk) return -1;
  int idx;
  if (t->UsaIndice({kParteNumReg}, idx) != kOk) return -1;
  int fallos = 0;
  // A commit that failed with the connection may have been done all the
  // same (the server ran it, its answer was lost): as any client of a
  // server, the writer looks for that row before it adds it again.
  std::uint32_t dudosa = 0;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int i = 0; i < kFilasPorEscritor && std::chrono::steady_clock::now() < limite;) {
    short r = b->Bloquea(t->Id(), 0);
    if (r == kBloqueado) {
      ::usleep(1000);
      continue;
    }
    if (r != kOk) {
      ++fallos;
      ::usleep(20000);
      continue;
    }
    const std::string clave = "E" + std::to_string(quien) + "-" + std::to_string(1000 + i);
    if (dudosa != 0) {
      Fila hecha;
      const short l = t->Lee(dudosa, hecha);
      if (l != kOk && l != kNoHay) {
        b->Libera(t->Id(), 0);
        ++fallos;
        ::usleep(20000);
        continue;
      }
      const std::uint32_t era = dudosa;
      dudosa = 0;
      if (l == kOk && !hecha.valores.empty() && hecha.valores[0].bytes == clave) {
        b->Libera(t->Id(), 0);
        if (::write(out, &era, sizeof era) != sizeof era) return -1;
        ++i;
        continue;
      }
    }
    Fila ultima;
    std::uint32_t n = 0;
    bool bien = b->Comienza() == kOk;
    if (bien) {
      r = t->Navega(idx, Paso::kUltima, nullptr, ultima, 1);
      bien = r == kOk || r == kFin || r == kInicio;  // an empty table
      n = r == kOk ? ultima.numReg + 1 : 1;
    }
    if (bien) bien = t->Inserta(FilaDe(n, clave)) == kOk;
    if (bien) {
      bien = b->Confirma() == kOk;
      if (!bien) dudosa = n;
    } else if (b->Deshace() != kOk) {
      bien = false;
    }
    b->Libera(t->Id(), 0);
    if (bien) {
      if (::write(out, &n, sizeof n) != sizeof n) return -1;
      ++i;
      if (pausaUs) ::usleep(static_cast<useconds_t>(pausaUs));
    } else {
      ++fallos;
      ::usleep(20000);
    }
  }
  return fallos;
}

// One reader: walks the table by key until told to stop; answers the rows
// that were not whole (or -1 when it could not start).
int Lector(const std::string& conexion, int alto) {
  auto b = Abre(conexion);
  if (!b) return -1;
  std::unique_ptr<Tabla> t;
  if (b->AbreTabla("MINV01", {}, t) != kOk) return -1;
  int idx;
  if (t->UsaIndice({0}, idx) != kOk) return -1;
  int rotas = 0;
  char c;
  while (::read(alto, &c, 1) != 0) {
    Fila f;
    short r = t->Navega(idx, Paso::kPrimera, nullptr, f, 25);
    while (r == kOk) {
      if (!Entera(f)) ++rotas;
      const Fila at = f;
      r = t->Navega(idx, Paso::kSiguiente, &at, f, 25);
    }
  }
  return rotas;
}

struct Corrida {
  std::vector<pid_t> escritores, lectores;
  int numeros[2];  // writers → parent: committed numbers
  int alto[2];     // parent → readers: one byte per walk wanted, closed to stop
};

void Arranca(Corrida& c, const std::string& conexion, int pausaUs) {
  // Not inherited by the server a restart starts.
  ASSERT_EQ(::pipe2(c.numeros, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(c.alto, O_CLOEXEC), 0);
  for (int i = 0; i < kEscritores; ++i) {
    const pid_t p = ::fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
      ::close(c.numeros[0]);
      ::close(c.alto[1]);
      const int f = Escritor(conexion, i, c.numeros[1], pausaUs);
      ::_exit(f < 0 ? 255 : (f > 250 ? 250 : f));
    }
    c.escritores.push_back(p);
  }
  for (int i = 0; i < kLectores; ++i) {
    const pid_t p = ::fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
      ::close(c.numeros[1]);
      ::close(c.alto[1]);
      const int r = Lector(conexion, c.alto[0]);
      ::_exit(r < 0 ? 255 : (r > 250 ? 250 : r));
    }
    c.lectores.push_back(p);
  }
  ::close(c.numeros[1]);
  ::close(c.alto[0]);
}

// Waits for everybody: the committed numbers, the writers' failures.
void Termina(Corrida& c, std::set<std::uint32_t>& confirmados, int& fallos, int& rotas) {
  fallos = rotas = 0;
  std::uint32_t n;
  while (::read(c.numeros[0], &n, sizeof n) == sizeof n) {
    EXPECT_TRUE(confirmados.insert(n).second) << "numero repetido " << n;
  }
  ::close(c.numeros[0]);
  for (pid_t p : c.escritores) {
    int st = 0;
    ::waitpid(p, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_NE(WEXITSTATUS(st), 255);
    fallos += WEXITSTATUS(st);
  }
  ::close(c.alto[1]);
  for (pid_t p : c.lectores) {
    int st = 0;
    ::waitpid(p, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_NE(WEXITSTATUS(st), 255);
    rotas += WEXITSTATUS(st);
  }
}

// Every row of the table is whole; its numbers are those confirmed (and
// perhaps some whose commit's answer was lost with the server).
void Comprueba(Base& b, const std::set<std::uint32_t>& confirmados, bool exactos) {
  std::unique_ptr<Tabla> t;
  ASSERT_EQ(b.AbreTabla("MINV01", {}, t), kOk);
  int idx;
  ASSERT_EQ(t->UsaIndice({kParteNumReg}, idx), kOk);
  std::set<std::uint32_t> hay;
  std::set<std::string> claves;
  Fila f;
  short r = t->Navega(idx, Paso::kPrimera, nullptr, f, 100);
  while (r == kOk) {
    EXPECT_TRUE(Entera(f)) << f.numReg;
    hay.insert(f.numReg);
    EXPECT_TRUE(claves.insert(f.valores[0].bytes).second) << f.valores[0].bytes;
    const Fila at = f;
    r = t->Navega(idx, Paso::kSiguiente, &at, f, 100);
  }
  ASSERT_EQ(r, kFin);
  for (std::uint32_t n : confirmados) EXPECT_TRUE(hay.count(n)) << "perdido " << n;
  if (exactos) {
    EXPECT_EQ(hay, confirmados);
  }
  // Numbered one after the other: none skipped, none twice.
  if (!hay.empty()) {
    EXPECT_EQ(*hay.begin(), 1u);
    EXPECT_EQ(*hay.rbegin(), hay.size());
  }
}

class ConcurrenciaPgTest : public testing::Test {
 protected:
  void Prepara(const std::string& conexion) {
    base_ = Abre(conexion);
    ASSERT_TRUE(base_);
    const DefIndice indices[] = {{{kParteNumReg}, true}, {{0}, false}};
    ASSERT_EQ(base_->CreaTabla(Movimientos(), indices), kOk);
  }
  std::shared_ptr<Base> base_;
};

TEST_F(ConcurrenciaPgTest, WritersAndReadersAtOnceLoseNothingAndReadWholeRows) {
  GEX_SERVIDOR_PG(srv);
  Prepara(srv.Conexion());
  Corrida c;
  Arranca(c, srv.Conexion(), 0);
  for (int i = 0; i < 40; ++i) {
    const char uno = 1;
    ASSERT_EQ(::write(c.alto[1], &uno, 1), 1);
  }
  std::set<std::uint32_t> confirmados;
  int fallos = 0, rotas = 0;
  Termina(c, confirmados, fallos, rotas);
  EXPECT_EQ(fallos, 0);
  EXPECT_EQ(rotas, 0);
  EXPECT_EQ(confirmados.size(), static_cast<std::size_t>(kEscritores * kFilasPorEscritor));
  Comprueba(*base_, confirmados, true);
}

TEST_F(ConcurrenciaPgTest, AServerRestartMidRunIsReportedAndLosesNothingCommitted) {
  GEX_SERVIDOR_PG(compartido);
  ServidorPg srv;
  ASSERT_TRUE(srv.Listo()) << srv.Motivo();
  Prepara(srv.Conexion());
  Corrida c;
  Arranca(c, srv.Conexion(), 10000);
  for (int i = 0; i < 400; ++i) {
    const char uno = 1;
    ASSERT_EQ(::write(c.alto[1], &uno, 1), 1);
  }
  // Let the run get going, then stop the server and start it again.
  std::uint32_t primero;
  ASSERT_EQ(::read(c.numeros[0], &primero, sizeof primero), static_cast<ssize_t>(sizeof primero));
  ::usleep(100000);
  ASSERT_TRUE(srv.Para());
  ::usleep(200000);
  ASSERT_TRUE(srv.Arranca());
  std::set<std::uint32_t> confirmados{primero};
  int fallos = 0, rotas = 0;
  Termina(c, confirmados, fallos, rotas);
  // The writers met the stop as failures, never as success; readers never saw a broken row.
  EXPECT_GT(fallos, 0);
  EXPECT_EQ(rotas, 0);
  std::printf("procesos %d+%d, filas confirmadas %zu, operaciones fallidas por el reinicio %d\n", kEscritores,
              kLectores, confirmados.size(), fallos);
  base_ = Abre(srv.Conexion());
  ASSERT_TRUE(base_);
  Comprueba(*base_, confirmados, false);
}

}  // namespace
}  // namespace motor
