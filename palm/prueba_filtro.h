// The record test of a gexpalm query: whether one record of the walk passes
// the query's filter (MyVarEstad, palm/my_var_estad.h). A criterion whose
// filter field is empty or blank (a mask "?????", a date all zero) is not
// applied; the record passes when every applied criterion holds. Key
// comparisons are byte comparisons over the stated length; key bounds are
// compared as the walk range uses them (CotaRango, palm/rango_recorrido.h), so
// the records a walk for A* .. B* reaches are not refused again.
//
// By the data file of the query:
//   22 customers, 23 suppliers  clavD <= key <= clavH (5); customers: the
//       salesman equals vendD; clasif matches the classification; when the
//       record's last sale / purchase date is set, it lies in fechaD..fechaH;
//       status equals the record's status.
//   24 sales, 29 purchases  tip_doc equals tipo (always); docD <= cve_doc <=
//       docH (7); fecha_doc in fechaD..fechaH and the second date (fecha_ven,
//       fecha_rec) in fecha2D..fecha2H (a filter date counts when day, month
//       and year are all set); cve_clpv equals clavD; with a clasif mask the
//       customer (index 0, file 22) or supplier (index 1, file 23) must exist
//       and match; with prodD, prodH or a linea mask at least one line of the
//       document (the num_part records after its header, read until the
//       count, a failed read or the end of the file) must have its product in
//       prodD..prodH and, with linea, a product in the inventory (index 5,
//       file 27) whose line matches; the document index is positioned on the
//       document again afterwards. Last, the states: a selected return state
//       must match bloq (1 with devuelta bit 8, 0 with devParc bit 16, -1
//       with sinMov bit 32) and a selected status the letter (A with original
//       bit 1, E with emitida bit 2, C with cancelada bit 4); a query that
//       selects no return state or no status passes no document.
//   27 inventory  status "A" (always); prodD <= product <= prodH; linea
//       matches Lin_prod; existencias N: stock 0, S: stock above 0; numsSerie
//       S: only serial-numbered products; kind I needs proInven S, K kits S,
//       S servicios S, any other kind fails; last purchase in fechaD..fechaH
//       and last sale in fecha2D..fecha2H (a set filter date fails a product
//       whose date is not set).
//   28 movements  prodD <= product <= prodH; with linea, a product found in
//       the inventory must match (one not found passes); docuD equals Refer;
//       the date in fechaD..fechaH when both are set; almacen 0 or equal; the
//       concept passes EnConceptos when Conceptos is not empty (an empty
//       one, or no Filtro section, lets every concept pass); a concept of 128
//       or more makes no further test; the concept record (file 36, record = concept) says C (customer)
//       or P (supplier): a customer movement fails when a supplier key is
//       given without a customer key, must equal clavD when it is given, and
//       with a clasif mask its customer must exist and match; a supplier
//       movement likewise with clavProvD and clasifProv; any other concept
//       makes no further test.
//   31 multi-warehouse  prodD <= product <= prodH; linea as for movements;
//       almacen 0 or equal; existencias N: stock not negative, S: above 0.
//   any other file: every record passes.
#pragma once
#include <cstdint>

class MyVarEstad;
class VelFil;
class VelLstVelFil;

// The data file of a query type (21200 -> 22, ...); any other number is
// taken as a data file number.
short ArchivoDeConsulta(short tabla);

// The test for one data file, with the filter and the files given
// explicitly; the exporter's filter object (MyFiltros) runs it on the record
// of its FiltroParam.
class PruebaFiltro {
 public:
  static constexpr int kLonRegistro = 1016;

  // archivo: the data file of the query (or its query type).
  explicit PruebaFiltro(short archivo);

  // The filter and the company's open files of the query (both borrowed).
  // The filter is taken as it is now and stays unchanged during the walk;
  // giving the same two again (as the exporter does for every record) costs
  // nothing.
  // Files a criterion needs but the list lacks make that criterion fail
  // (linked records) or pass (the concept of a movement).
  void PonContexto(const MyVarEstad* vars, VelLstVelFil* archivos);

  // Tests the record (a record of the query's data file). Without a filter
  // every record passes.
  bool Ejecuta(const char* registro);

  short Archivo() const { return archivo_; }

 private:
  bool ClientesProveedores(const char* r);
  bool Documentos(const char* r);
  bool Inventario(const char* r);
  bool Movimientos(const char* r);
  bool Multialmacen(const char* r);
  bool PartidasPasan(const char* r, bool compras);
  // Whether the product (16 bytes) lies in the filter's product range.
  bool ProductoEnRango(const char* producto) const;
  // Reads the record of key in index idx of data file dat into buf; false
  // when a file is missing or the key is not found or cannot be read.
  bool LeeLigado(short idx, short dat, const char* key, char* buf);
  // Whether the product (16 bytes) is in the inventory with a line that
  // matches linea; a product not found gives faltantePasa.
  bool LineaDelProducto(const char* producto, bool faltantePasa);
  // Whether the customer (clientes) or supplier of the 5-byte key exists and
  // its classification matches masc.
  bool ClasificacionPasa(bool clientes, const char* clave, const char* masc);

  // Which criteria of the filter are applied: decided once in PonContexto,
  // as they depend on the filter alone.
  struct Aplica {
    bool clavD = false, clavH = false, prodD = false, prodH = false;  // range bounds
    bool vendD = false, clave = false, claveProv = false;             // keys to equal
    bool docD = false, docH = false, docuD = false;
    bool clasif = false, clasifProv = false, linea = false;  // masks
    bool fechaD = false, fechaH = false, fecha2D = false, fecha2H = false;  // dates set
    // Documents: dates with day, month and year all set.
    bool completaD = false, completaH = false, completa2D = false, completa2H = false;
  };

  short archivo_;
  const MyVarEstad* vars_ = nullptr;
  VelLstVelFil* archivos_ = nullptr;
  Aplica aplica_;
  // The bounds of the key ranges, as CotaRango gives them.
  char clavD_[6] = {};
  char clavH_[6] = {};
  char prodD_[17] = {};
  char prodH_[17] = {};
  int lonClavD_ = 0, lonClavH_ = 0, lonProdD_ = 0, lonProdH_ = 0;
  uint32_t ultimoDoc_ = 0;  // last record of the document file, 0 until read
  char ligado_[kLonRegistro] = {};
  char partida_[kLonRegistro] = {};
};
