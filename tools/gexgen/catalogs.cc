// The catalogues: salesmen, product lines, movement concepts, customers,
// suppliers, products with their stock per warehouse, and their remarks.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "tools/gexgen/company.h"
#include "company/fonetico.h"
#include "company/llaves.h"
#include "tools/gexgen/record_layout.h"
#include "tools/gexgen/sample_text.h"

namespace gexgen {
namespace {

// The movement concepts. A concept's record number is its number, so the
// records between the entries (1 ...) and the exits (51 ...) are blank.
// cpn: C a customer's movement, P a supplier's, blank an internal one.
struct Concepto {
  // Also the record number, so the table must stay in ascending order: GeneraConceptos walks it
  // once and takes the last entry as the highest number.
  int numero;
  const char* descr;
  char cpn;
  const char* cuenta;
};
constexpr Concepto kConceptos[] = {
    {1, "Compras", 'P', "1150-001"},
    {2, "Devol. de venta", 'C', "4100-002"},
    {3, "Entrada traspaso", ' ', "1150-003"},
    {4, "Ajuste positivo", ' ', "5100-004"},
    {5, "Inventario inicial", ' ', "1150-005"},
    {6, "Entrada producci\xF3n", ' ', "1150-006"},
    {51, "Ventas", 'C', "5000-051"},
    {52, "Devol. de compra", 'P', "1150-052"},
    {53, "Salida traspaso", ' ', "1150-053"},
    {54, "Ajuste negativo", ' ', "5100-054"},
    {55, "Consumo interno", ' ', "5200-055"},
    {56, "Merma", ' ', "5200-056"},
};

constexpr const char* kClasificaciones[] = {"A1", "A2", "AB", "B1", "B2", "MAY", "MEN", "GOB", "EXP"};
constexpr const char* kZonas[] = {"NORTE", "SUR", "CENTR", "BAJIO", "COSTA"};

// Rows for the current scale: at scale 3, 10 per unit gives 30.
long Escalado(const Company& c, long porEscala) { return c.escala * porEscala; }

// A zeroed buffer as long as the dictionary says a record of file n is. The generators call
// DescripcionDe for the same file first, which fails on a missing entry.
std::vector<char> Registro(short n) { return std::vector<char>(static_cast<std::size_t>(BaseLib::Entrada(n)->longitud)); }

// Adds the mask index keys of a record: each distinct phonetic code of text,
// followed by the record number in 7 digits.
void AltaMascaras(Company& c, short ind, std::string_view texto, unsigned reg) {
  char codigos[kMaxCodigos][kLonCodigo + 1];
  const int n = CodigosTexto(texto, codigos);
  for (int k = 0; k < n; ++k) {
    bool repetido = false;
    // Compares with the earlier codes only, so the first occurrence writes the key: of codes X, Y,
    // X the third is skipped.
    for (int j = 0; j < k && !repetido; ++j) repetido = std::memcmp(codigos[j], codigos[k], kLonCodigo) == 0;
    if (repetido) continue;
    char clave[kLonLlaveMascara + 1];
    // The record number inside the key keeps apart records that share a code.
    LlaveMascara(clave, codigos[k], reg);
    c.files.AltaClave(ind, clave, reg);
  }
}

// Keys are Clave5(1) up to the row count, and each is kept in c.vendedores for the customers to
// refer to. All random values come from the one generator c.az, so adding, removing or moving a
// draw shifts what is generated after it for the same seed.
void GeneraVendedores(Company& c) {
  const RecordLayout l(DescripcionDe(arch::kVend));
  const Campo clave = l.Buscar("Clv_Vend"), status = l.Buscar("Status"), nombre = l.Buscar("Nombre"),
              comi = l.Buscar("Comi"), zona = l.Buscar("Clasific");
  std::vector<char> rec = Registro(arch::kVend);
  for (long i = 1, n = Escalado(c, kVendedoresPorEscala); i <= n; ++i) {
    // The buffer is reused for each row, so it is reset before the fields are put; otherwise a
    // field not set would keep the previous row's value.
    l.Limpia(rec.data(), static_cast<int>(rec.size()));
    const std::string k = Clave5(i);
    PutTexto(rec.data(), clave, k);
    PutCar(rec.data(), status, c.az.Pct(90) ? 'A' : 'S');
    PutTexto(rec.data(), nombre, NombrePersona(c.az));
    // Half-point steps from 0 to 4: a draw of 5 gives 2.5.
    PutReal(rec.data(), comi, static_cast<double>(c.az.Entre(0, 8)) / 2.0);
    PutTexto(rec.data(), zona, kZonas[c.az.Hasta(std::size(kZonas))]);
    // The index key is the same string that was put in the key field, so the index and the record
    // agree.
    c.files.Alta(arch::kVend, rec.data(), ind::kVend, k.c_str());
    c.vendedores.push_back(k);
  }
}

void GeneraLineas(Company& c) {
  const RecordLayout l(DescripcionDe(arch::kClin));
  const Campo clave = l.Buscar("Clv_Lin"), descr = l.Buscar("Desc_Lin"), cuenta = l.Buscar("Cuenta_Kav");
  std::vector<char> rec = Registro(arch::kClin);
  for (int i = 0; i < kNumLineas; ++i) {
    l.Limpia(rec.data(), static_cast<int>(rec.size()));
    PutTexto(rec.data(), clave, kLineas[i].clave);
    PutTexto(rec.data(), descr, kLineas[i].descripcion);
    char cta[24];
    // Accounts count from 1 while the table counts from 0: entry 0 gets 1150-001.
    std::snprintf(cta, sizeof cta, "1150-%03d", i + 1);
    PutTexto(rec.data(), cuenta, cta);
    // -1 and a null key: this record is added without an index key.
    c.files.Alta(arch::kClin, rec.data(), -1, nullptr);
  }
}

// Writes one record for each number from 1 to the last concept, with k pointing at the next
// concept not yet written. Number 6 matches entry 5, numbers 7 to 50 match nothing and go out
// blank, and 51 matches entry 6.
void GeneraConceptos(Company& c) {
  const RecordLayout l(DescripcionDe(arch::kConm));
  const Campo num = l.Buscar("Num_Cpto"), descr = l.Buscar("Descr"), cpn = l.Buscar("cpn"),
              cuenta = l.Buscar("Cuen_Cont");
  std::vector<char> rec = Registro(arch::kConm);
  const int ultimo = kConceptos[std::size(kConceptos) - 1].numero;
  std::size_t k = 0;
  for (int n = 1; n <= ultimo; ++n) {
    // A gap is a record made wholly of spaces; a real concept replaces this with the layout's own
    // clean state before its fields are put.
    std::memset(rec.data(), ' ', rec.size());
    if (k < std::size(kConceptos) && kConceptos[k].numero == n) {
      l.Limpia(rec.data(), static_cast<int>(rec.size()));
      PutEntero(rec.data(), num, n);
      PutTexto(rec.data(), descr, kConceptos[k].descr);
      PutCar(rec.data(), cpn, kConceptos[k].cpn);
      PutTexto(rec.data(), cuenta, kConceptos[k].cuenta);
      ++k;
    }
    // Other code finds a concept by record number, so the number Alta answers must equal n; a file
    // that already held records would break this and stops the run.
    if (c.files.Alta(arch::kConm, rec.data(), -1, nullptr) != static_cast<unsigned>(n))
      Falla("gexgen: el concepto %d no qued\xF3 en su registro", n);
  }
}

// Customers (22) and suppliers (23) share one layout.
void GeneraClientesProveedores(Company& c, bool clientes) {
  const short n = clientes ? arch::kClie : arch::kProv;
  const RecordLayout l(DescripcionDe(n));
  const Campo clave = l.Buscar(clientes ? "CClie" : "CProv"), status = l.Buscar("Status"),
              nombre = l.Buscar("Nombre"), rfc = l.Buscar("RFC"), dir = l.Buscar("Dir"),
              pob = l.Buscar("Pob"), codigo = l.Buscar("Codigo"), tel = l.Buscar("Telefono"),
              aten = l.Buscar("Atencion"), atenCob = l.Buscar("Aten_cob"), revPag = l.Buscar("Rev_pag"),
              clasif = l.Buscar("Clasific"), dias = l.Buscar("Dias_cre"), ultCom = l.Buscar("Fch_ultcom"),
              vend = l.Buscar("Vend"), desc = l.Buscar("Descuento"), lim = l.Buscar("Lim_cred"),
              saldo = l.Buscar("Saldo"), vtas = l.Buscar("Vtas"), obser = l.Buscar("Obser"),
              colonia = l.Buscar("Colonia"), fax = l.Buscar("Fax");
  std::vector<char> rec = Registro(n);
  // The keys go to the list of the kind being written; products later draw their suppliers from
  // c.proveedores.
  std::vector<std::string>& claves = clientes ? c.clientes : c.proveedores;
  const long total = Escalado(c, clientes ? kClientesPorEscala : kProveedoresPorEscala);
  static constexpr const char* kRevision[] = {"LUN", "MAR", "MIE", "JUE", "VIE", "QUIN", "MES"};
  static constexpr int kDias[] = {0, 8, 15, 30, 45, 60};
  for (long i = 1; i <= total; ++i) {
    l.Limpia(rec.data(), static_cast<int>(rec.size()));
    const std::string k = Clave5(i);
    // One draw decides both the kind of name and the form of the RFC, so the two stay consistent
    // within a record.
    const bool moral = c.az.Pct(clientes ? 55 : 85);
    const std::string nom = moral ? NombreEmpresa(c.az) : NombrePersona(c.az);
    PutTexto(rec.data(), clave, k);
    PutCar(rec.data(), status, c.az.Pct(88) ? 'A' : 'S');
    PutTexto(rec.data(), nombre, nom);
    PutTexto(rec.data(), rfc, Rfc(c.az, moral));
    PutTexto(rec.data(), dir, Calle(c.az));
    PutTexto(rec.data(), pob, Poblacion(c.az));
    char cp[24];
    // Values under 10000 get a leading zero: 1000 is written as 01000.
    std::snprintf(cp, sizeof cp, "%05ld", c.az.Entre(1000, 99999));
    PutTexto(rec.data(), codigo, cp);
    PutTexto(rec.data(), tel, Telefono(c.az));
    PutTexto(rec.data(), aten, NombrePersona(c.az));
    PutTexto(rec.data(), atenCob, c.az.Pct(60) ? NombrePersona(c.az) : std::string());
    PutTexto(rec.data(), revPag, kRevision[c.az.Hasta(std::size(kRevision))]);
    PutTexto(rec.data(), clasif, c.az.Pct(90) ? kClasificaciones[c.az.Hasta(std::size(kClasificaciones))] : "");
    PutEntero(rec.data(), dias, kDias[c.az.Hasta(std::size(kDias))]);
    // In the other cases the date stays as Limpia left it.
    if (c.az.Pct(80)) PutFecha(rec.data(), ultCom, FechaAzar(c.az));
    // Some customers name no salesman, and a few one that does not exist.
    if (!c.vendedores.empty() && c.az.Pct(85)) {
      // Salesman keys run from 1 to the size of the list, so size + 1 belongs to nobody: with 10
      // salesmen it is Clave5(11). The emptiness test above keeps a draw from an empty list from
      // happening.
      PutTexto(rec.data(), vend, c.az.Pct(97) ? c.vendedores[c.az.Hasta(static_cast<long>(c.vendedores.size()))]
                                              : Clave5(static_cast<long>(c.vendedores.size()) + 1));
    }
    PutReal(rec.data(), desc, c.az.Pct(70) ? 0.0 : static_cast<double>(c.az.Entre(1, 20)));
    // Credit limits are multiples of 10000, from 0 to 500000.
    PutReal(rec.data(), lim, static_cast<double>(c.az.Entre(0, 50)) * 10000.0);
    // Balances: mostly owed, some zero, some in the customer's favour.
    const int caso = static_cast<int>(c.az.Hasta(10));
    // Of the ten cases, 0 and 1 give zero, 2 a negative balance and 3 to 9 a positive one: about
    // 20, 10 and 70 percent.
    PutReal(rec.data(), saldo, caso < 2 ? 0.0 : caso < 3 ? -c.az.Importe(1, 20000) : c.az.Importe(1, 250000));
    PutReal(rec.data(), vtas, c.az.Pct(10) ? 0.0 : c.az.Importe(100, 2500000));
    // The remark is written first because this record stores the record number that
    // AltaObservacion answers.
    if (c.az.Pct(30)) PutEntero(rec.data(), obser, AltaObservacion(c, clientes ? arch::kOcli : arch::kOprv, Observacion(c.az)));
    PutTexto(rec.data(), colonia, Colonia(c.az));
    PutTexto(rec.data(), fax, c.az.Pct(40) ? Telefono(c.az) : std::string());
    const unsigned reg = c.files.Alta(n, rec.data(), clientes ? ind::kClie : ind::kProv, k.c_str());
    // The name is read back from the record, so the codes come from what the field holds and not
    // from nom. The keys need reg, hence their place after Alta.
    AltaMascaras(c, clientes ? ind::kClim : ind::kProm, GetTexto(rec.data(), nombre), reg);
    claves.push_back(k);
  }
}

// Products and their stock: a product of kind I is kept in one to three
// warehouses, and its stock in INVE is the sum of its MULT records.
void GeneraProductos(Company& c) {
  const RecordLayout l(DescripcionDe(arch::kInve));
  const Campo clave = l.Buscar("Clv_art"), status = l.Buscar("Status"), descr = l.Buscar("Descr"),
              serie = l.Buscar("Num_serie"), uniMed = l.Buscar("Uni_med"), uniEmp = l.Buscar("Uni_emp"),
              linProd = l.Buscar("Lin_prod"), ctrlAlm = l.Buscar("Ctrl_alm"), imp1 = l.Buscar("Impuesto1"),
              imp2 = l.Buscar("Impuesto2"), prov1 = l.Buscar("Proveedor1"), prov2 = l.Buscar("Proveedor2"),
              surt = l.Buscar("Tiem_surt"), stMin = l.Buscar("Stock_min"), stMax = l.Buscar("Stock_max"),
              costeo = l.Buscar("Tip_costeo"), divisa = l.Buscar("Tipo_camb"), p1 = l.Buscar("precio1"),
              p2 = l.Buscar("precio2"), p3 = l.Buscar("precio3"), p4 = l.Buscar("precio4"),
              p5 = l.Buscar("precio5"), ultCom = l.Buscar("Fch_ultcom"), cxr = l.Buscar("Comp_x_rec"),
              ultVta = l.Buscar("Fch_ultvta"), pend = l.Buscar("Pend_surt"), exist = l.Buscar("Exist"),
              costoProm = l.Buscar("Costo_prom"), ultCosto = l.Buscar("Ult_costo"),
              vtasC = l.Buscar("Vtas_anl_c"), vtasM = l.Buscar("Vtas_anl_m"), obs = l.Buscar("Obs_inv"),
              tipoEle = l.Buscar("Tipo_ele"), uniAlt = l.Buscar("Uni_alt"), facConv = l.Buscar("Fac_conv"),
              apart = l.Buscar("Apart"), numMon = l.Buscar("Num_mon"), invFis = l.Buscar("Db8InvFis");
  const RecordLayout m(DescripcionDe(arch::kMult));
  const Campo mClave = m.Buscar("Clv_art"), mStatus = m.Buscar("Status"), mAlm = m.Buscar("Almacen"),
              mCtrl = m.Buscar("Ctrl_alm"), mExist = m.Buscar("Exist"), mMin = m.Buscar("stock_min"),
              mMax = m.Buscar("stock_max"), mCxr = m.Buscar("comp_x_rec"), mReal = m.Buscar("ExistReal"),
              mFis = m.Buscar("db8InvFis");
  // The key copies below take mClave.lon bytes from p.clave, so both files' key fields must be
  // exactly the 16 characters that Producto holds before its terminator.
  if (clave.lon + 1u != sizeof(Producto{}.clave) || mClave.lon != clave.lon)
    Falla("gexgen: claves de producto de %u bytes", clave.lon);
  std::vector<char> rec = Registro(arch::kInve);
  std::vector<char> mrec = Registro(arch::kMult);
  const long total = Escalado(c, kProductosPorEscala);
  c.productos.reserve(static_cast<std::size_t>(total));
  for (long i = 1; i <= total; ++i) {
    Producto p{};
    const int tipo = static_cast<int>(c.az.Hasta(100));
    // Draws 0 to 79 give I, 80 to 89 S, 90 to 97 K, and 98 and 99 the kind X, which gets no
    // warehouse records.
    p.tipo = tipo < 80 ? kProductoInventario : tipo < 90 ? kProductoServicio : tipo < 98 ? kProductoKit : 'X';
    // Services take line entry 8 and kits entry 9; the rest draw from entries 0 to 7. Reordering
    // kLineas changes which line each kind falls in.
    const Linea& lin = p.tipo == kProductoServicio ? kLineas[8]
                       : p.tipo == kProductoKit    ? kLineas[9]
                                                   : kLineas[c.az.Hasta(8)];
    char art[32];
    std::snprintf(art, sizeof art, "%-3s-%06ld", lin.clave, i);
    // Pads or cuts to exactly 16 characters: line ABC and number 42 give ABC-000042 followed by
    // six blanks. Stock keys copy these blanks too, so the padding is part of the key.
    std::snprintf(p.clave, sizeof p.clave, "%-16.16s", art);
    std::snprintf(p.linea, sizeof p.linea, "%s", lin.clave);
    // Services keep this unit, since Servicio is not handed the string; the other two branches
    // pass it to DescripcionProducto to be set. It must therefore be read only after des is built.
    std::string unidad = "SV";
    const std::string des = p.tipo == kProductoServicio ? Servicio(c.az)
                            : p.tipo == kProductoKit    ? "Paquete " + DescripcionProducto(c.az, &unidad)
                                                        : DescripcionProducto(c.az, &unidad);
    // The field has room for two characters and the terminator; a longer unit is cut.
    std::snprintf(p.unidad, sizeof p.unidad, "%s", unidad.c_str());
    p.costo = c.az.Importe(0.5, 4000);
    // About 3 percent have no price; the others sell at 1.15 to 1.74 times cost. A cost of 100
    // with a draw of 25 gives 140.
    p.precio = c.az.Pct(3) ? 0.0 : p.costo * (1.15 + static_cast<double>(c.az.Hasta(60)) / 100.0);

    double existencia = 0;
    if (p.tipo == kProductoInventario) {
      for (int w = 1; w <= kAlmacenes; ++w) {
        // Warehouse 1 holds every product of kind I, and each further one about 40 percent of
        // them. The short circuit makes no draw for warehouse 1.
        if (!(w == 1 || c.az.Pct(40))) continue;
        // Warehouses 1 and 3 give 1 + 4 = 5. The mask is one byte, so it has room for eight
        // warehouses.
        p.almacenes = static_cast<std::uint8_t>(p.almacenes | (1 << (w - 1)));
        // Of twenty cases, three give zero stock, two a negative one and fifteen a positive one.
        const int caso = static_cast<int>(c.az.Hasta(20));
        const double e = caso < 3 ? 0.0 : caso < 5 ? -static_cast<double>(c.az.Entre(1, 40))
                                                   : static_cast<double>(c.az.Entre(1, 900));
        // Negative stock counts as well: 120 in one warehouse and -5 in another leave 115 in INVE.
        existencia += e;
        m.Limpia(mrec.data(), static_cast<int>(mrec.size()));
        PutTexto(mrec.data(), mClave, p.clave);
        PutCar(mrec.data(), mStatus, 'A');
        PutEntero(mrec.data(), mAlm, w);
        PutTexto(mrec.data(), mCtrl, "ANAQUEL " + std::to_string(c.az.Entre(1, 40)));
        PutReal(mrec.data(), mExist, e);
        PutReal(mrec.data(), mMin, static_cast<double>(c.az.Entre(0, 20)));
        PutReal(mrec.data(), mMax, static_cast<double>(c.az.Entre(50, 1000)));
        PutReal(mrec.data(), mCxr, c.az.Pct(20) ? static_cast<double>(c.az.Entre(1, 100)) : 0.0);
        // The real and physical counts start equal to the stock, as they do in INVE with the
        // total.
        PutReal(mrec.data(), mReal, e);
        PutReal(mrec.data(), mFis, e);
        // MULT: product and warehouse byte; MULI: warehouse byte and product.
        char k[VelFil::kMaxCve];
        std::memcpy(k, p.clave, mClave.lon);
        // The warehouse goes in as a raw byte right after the 16 characters, at offset 16. No
        // terminator follows, so the key is not a C string.
        k[mClave.lon] = static_cast<char>(w);
        const unsigned reg = c.files.Alta(arch::kMult, mrec.data(), ind::kMult, k);
        char k2[VelFil::kMaxCve];
        k2[0] = static_cast<char>(w);
        std::memcpy(k2 + 1, p.clave, mClave.lon);
        // A second key for the record just added, not a second record; with the warehouse byte
        // first, the keys of one warehouse lie together.
        c.files.AltaClave(ind::kMuli, k2, reg);
      }
    }

    l.Limpia(rec.data(), static_cast<int>(rec.size()));
    PutTexto(rec.data(), clave, p.clave);
    PutCar(rec.data(), status, c.az.Pct(95) ? 'A' : 'B');
    PutTexto(rec.data(), descr, des);
    PutCar(rec.data(), serie, p.tipo == kProductoInventario && c.az.Pct(10) ? 'S' : 'N');
    PutTexto(rec.data(), uniMed, p.unidad);
    PutReal(rec.data(), uniEmp, static_cast<double>(c.az.Entre(1, 24)));
    PutTexto(rec.data(), linProd, p.linea);
    PutTexto(rec.data(), ctrlAlm, "PASILLO " + std::to_string(c.az.Entre(1, 12)));
    PutReal(rec.data(), imp1, c.az.Pct(85) ? 16.0 : 0.0);
    PutReal(rec.data(), imp2, 0.0);
    if (!c.proveedores.empty()) {
      PutTexto(rec.data(), prov1, c.proveedores[c.az.Hasta(static_cast<long>(c.proveedores.size()))]);
      // Drawn independently of the first supplier, so both may be the same.
      if (c.az.Pct(30)) PutTexto(rec.data(), prov2, c.proveedores[c.az.Hasta(static_cast<long>(c.proveedores.size()))]);
    }
    PutEntero(rec.data(), surt, c.az.Entre(1, 30));
    PutReal(rec.data(), stMin, static_cast<double>(c.az.Entre(0, 20)));
    PutReal(rec.data(), stMax, static_cast<double>(c.az.Entre(50, 2000)));
    PutCar(rec.data(), costeo, c.az.Pct(80) ? 'P' : 'U');
    PutCar(rec.data(), divisa, 'N');
    // Prices 2 to 4 are 95, 90 and 85 percent of the first, while price 5 derives from cost. Cost
    // 100 and price 140 give 133, 126, 119 and 105; with no price the first four are zero and the
    // fifth is not.
    PutReal(rec.data(), p1, p.precio);
    PutReal(rec.data(), p2, p.precio * 0.95);
    PutReal(rec.data(), p3, p.precio * 0.90);
    PutReal(rec.data(), p4, p.precio * 0.85);
    PutReal(rec.data(), p5, p.costo * 1.05);
    if (c.az.Pct(75)) PutFecha(rec.data(), ultCom, FechaAzar(c.az));
    PutReal(rec.data(), cxr, 0.0);
    if (c.az.Pct(75)) PutFecha(rec.data(), ultVta, FechaAzar(c.az));
    PutReal(rec.data(), pend, c.az.Pct(10) ? static_cast<double>(c.az.Entre(1, 50)) : 0.0);
    PutReal(rec.data(), exist, existencia);
    PutReal(rec.data(), costoProm, p.costo);
    // The last cost lies between 0.95 and 1.04 times the average cost.
    PutReal(rec.data(), ultCosto, p.costo * (0.95 + static_cast<double>(c.az.Hasta(10)) / 100.0));
    PutReal(rec.data(), vtasC, static_cast<double>(c.az.Entre(0, 5000)));
    PutReal(rec.data(), vtasM, c.az.Importe(0, 900000));
    if (c.az.Pct(15)) PutEntero(rec.data(), obs, AltaObservacion(c, arch::kOinv, Observacion(c.az)));
    PutCar(rec.data(), tipoEle, p.tipo);
    PutTexto(rec.data(), uniAlt, p.unidad);
    // The alternate unit is the same as the main one, so the conversion factor must be 1.
    PutReal(rec.data(), facConv, 1.0);
    PutReal(rec.data(), apart, 0.0);
    PutTexto(rec.data(), numMon, "1");
    PutReal(rec.data(), invFis, existencia);
    const unsigned reg = c.files.Alta(arch::kInve, rec.data(), ind::kInve, p.clave);
    AltaMascaras(c, ind::kInvm, GetTexto(rec.data(), descr), reg);
    // The current size is the index this product is about to get, so this must come before the
    // push_back below.
    if (p.tipo == kProductoInventario) c.inventariables.push_back(c.productos.size());
    c.productos.push_back(p);
  }
}

}  // namespace

// Salesmen must exist before the customers and suppliers that name them, and suppliers before
// products; both steps test for an empty list, so a wrong order would silently leave those fields
// unset.
void GeneraCatalogos(Company& c) {
  GeneraVendedores(c);
  GeneraLineas(c);
  GeneraConceptos(c);
  GeneraClientesProveedores(c, true);
  GeneraClientesProveedores(c, false);
  GeneraProductos(c);
}

}  // namespace gexgen
