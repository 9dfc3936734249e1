// The sample company while it is being written: its files, its random
// numbers and what one table needs to know of another (the keys of the
// customers, suppliers, salesmen and products already written).
//
// Sizes grow with the scale: at scale 1 the company is a small fixture, at
// scale 1000 it holds about a million customers and three million inventory
// movements.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/fech.h"
#include "company/numeros_gex.h"
#include "tools/gexgen/company_files.h"
#include "tools/gexgen/random.h"

namespace gexgen {

// Dictionary numbers of the files written here.
namespace arch = gex::arch;
namespace ind = gex::ind;

// The field description of data file n, from its dictionary entry.
std::uint16_t DescripcionDe(short n);

// Rows per unit of scale.
inline constexpr long kVendedoresPorEscala = 10;
inline constexpr long kClientesPorEscala = 1000;
inline constexpr long kProveedoresPorEscala = 100;
inline constexpr long kProductosPorEscala = 500;
inline constexpr long kMovimientosPorEscala = 3000;
inline constexpr long kVentasPorEscala = 400;
inline constexpr long kComprasPorEscala = 150;
// The mask indexes write a record number in 7 digits, so no table with a
// mask index may pass 9999999 records; customers, the largest of them, grow
// by kClientesPorEscala per unit of scale.
inline constexpr long kMaxEscala = 9999;
static_assert(kMaxEscala * kClientesPorEscala <= 9999999);
// Warehouses 1 ... kAlmacenes (a warehouse number is one byte in keys).
inline constexpr int kAlmacenes = 3;

// The first date of the company's history and its length in days: documents
// and movements fall between 1 January 2024 and the end of 2026.
inline constexpr fech kPrimeraFecha = {1, 1, 124};
inline constexpr int kDiasHistoria = 1095;

// Kinds of product (INVE Tipo_ele).
inline constexpr char kProductoInventario = 'I';
inline constexpr char kProductoKit = 'K';
inline constexpr char kProductoServicio = 'S';

struct Producto {
  char clave[17];        // 16 characters, blank-padded
  char tipo;             // kProducto...
  char linea[6];         // product line key
  std::uint8_t almacenes;  // bit w - 1 set when warehouse w holds it
  double precio;
  double costo;
  char unidad[3];
};

// The totals of one month of documents, as an accumulation record keeps
// them: the amount and discount of the sales (purchases, with their indirect
// costs) and of their returns; cancelled documents are left out.
struct MesAcumulado {
  double monto = 0;
  double descuento = 0;
  double indirectos = 0;
  double devMonto = 0;
  double devDescuento = 0;
};
// Months of the company's history (kDiasHistoria from kPrimeraFecha).
inline constexpr int kMesesHistoria = 36;

struct Company {
  Company(long escala, std::uint64_t semilla) : escala(escala), az(semilla) {}

  long escala;
  Azar az;
  CompanyFiles files;
  std::vector<std::string> vendedores;   // 5-character keys
  std::vector<std::string> clientes;
  std::vector<std::string> proveedores;
  std::vector<Producto> productos;
  std::vector<std::size_t> inventariables;  // indexes of the products of kind I
  std::vector<MesAcumulado> acumVentas = std::vector<MesAcumulado>(kMesesHistoria);
  std::vector<MesAcumulado> acumCompras = std::vector<MesAcumulado>(kMesesHistoria);
};

// A key of 5 characters for the number n (from 1): the number right-justified
// while it fits, beyond 99999 a letter and four base-36 digits.
std::string Clave5(long n);
// The date d days after kPrimeraFecha.
fech FechaDia(long d);
// A random day of the history.
fech FechaAzar(Azar& az);

// The tables, in the order they must be written (each may use the keys of
// the ones before it).
void GeneraCatalogos(Company& c);    // VEND, CLIN, CONM, CLIE, PROV, INVE, MULT and remarks
void GeneraMovimientos(Company& c);  // MINV
void GeneraVentas(Company& c);       // FACT with its lines
void GeneraCompras(Company& c);      // COMP with its lines
// The accumulation files of sales (41) and purchases (42): one record per
// month of the history, from the documents' monthly totals.
void GeneraAcumulados(Company& c);
// All of the above in their order, then the files not written yet created
// empty and every file closed.
void GeneraCompania(Company& c);

// Writes the remark text into remark file n and answers its record number.
unsigned AltaObservacion(Company& c, short n, const std::string& texto);

}  // namespace gexgen
