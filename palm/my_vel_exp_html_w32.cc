// gexpalm's exporter: the rows of a query as a Palm database.
#include "palm/my_vel_exp_html_w32.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/vel_fil.h"
#include "company/numeros_gex.h"
#include "palm/formato_palm.h"
#include "palm/informe_corrida.h"
#include "palm/my_obten_reg.h"
#include "palm/my_var_estad.h"
#include "palm/pdb_writer.h"
#include "palm/run_state.h"
#include "palm/texto_status.h"
#include "platform/path.h"
#include "platform/window.h"
#include "query/formato.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"

namespace {

constexpr short kVentas = gex::arch::kFact, kCompras = gex::arch::kComp;
// Work buffer of the control record: 600 bytes, or the record length when
// it is longer.
constexpr int kLonCabecera = 600;

// Pairs a document type letter with the end of its caption. The text also closes the B and CAPTION
// tags that Inicia opens.
struct Titulo {
  char tipo;
  const char* texto;
};

// clang-format off
constexpr Titulo kTitulosVentas[] = {
  {'C', "Cotizaciones</B></CAPTION>\n"},
  {'D', "Devoluciones de Venta</B></CAPTION>\n"},
  {'F', "Facturas    </B></CAPTION>\n"},
  {'P', "Pedidos     </B></CAPTION>\n"},
  {'R', "Remisiones  </B></CAPTION>\n"},
};
// The letters have their own meaning per table: 'C' is a quotation in sales and a receipt in
// purchases. Case counts too, as purchase returns use 'd' and sales returns 'D'.
constexpr Titulo kTitulosCompras[] = {
  {'C', "Recepciones   </B></CAPTION>\n"},
  {'O', "&Oacute;rdenes de Compra</B></CAPTION>\n"},
  {'R', "Requisiciones </B></CAPTION>\n"},
  {'d', "Devoluciones de Compra</B></CAPTION>\n"},
};
// clang-format on

template <std::size_t N>
const char* PorTipo(const Titulo (&tabla)[N], char tipo) {
  // A type that is not listed gives an empty text and not null, so callers can append the result
  // directly.
  for (const Titulo& t : tabla)
    if (t.tipo == tipo) return t.texto;
  return "";
}

// Appends text to a NUL-terminated buffer of n bytes, never past its end.
template <std::size_t N>
void Agrega(char (&buf)[N], const char* texto) {
  // The size passed is what is left after the present text, so a long text is cut and still
  // terminated: with 7 characters in a buffer of 10, two more fit.
  const std::size_t lon = std::strlen(buf);
  std::snprintf(buf + lon, N - lon, "%s", texto);
}

// The second argument of DocumentoCancelado tells purchases from sales. Records of other data
// files never count as cancelled.
bool Cancelado(const VarCns& cns, const char* registro) {
  return (cns.archivo == kVentas && DocumentoCancelado(registro, false)) ||
         (cns.archivo == kCompras && DocumentoCancelado(registro, true));
}

}  // namespace

const char* TituloConsulta(std::int16_t archivo, char tipo) {
  switch (archivo) {
    case gex::arch::kClie: return "Consulta de Clientes</B></CAPTION>\n";
    case gex::arch::kProv: return "Consulta de Proveedores</B></CAPTION>\n";
    case gex::arch::kFact: return PorTipo(kTitulosVentas, tipo);
    case gex::arch::kInve: return "Consulta de Inventarios y Servicios</B></CAPTION>\n";
    case gex::arch::kMinv: return "Consulta de Movimientos al Inventario</B></CAPTION>\n";
    case gex::arch::kComp: return PorTipo(kTitulosCompras, tipo);
    case gex::arch::kMult: return "Consulta de Multialmac&eacute;n</B></CAPTION>\n";
    default: return "Consulta de Datos</B></CAPTION>\n";
  }
}

MyVelExpHtmlW32::MyVelExpHtmlW32(VelApp* app, VarCns* cns, VarEstad* vars, const char* nombre,
                                 DatosExpor* datos)
    : ExportadorGex<VelExpHtml>(app, cns, vars, nombre, datos) {}

// ExpExportacion sets pdb_ to null after each delete, so nothing is freed twice here.
MyVelExpHtmlW32::~MyVelExpHtmlW32() { delete pdb_; }

char* MyVelExpHtmlW32::TextoStatus(const char* registro, char* texto) const {
  return ::TextoStatus(registro, cns_->archivo == kCompras, texto);
}

short MyVelExpHtmlW32::Inicia() {
  celda_[0] = '\0';
  std::snprintf(encabezado_, sizeof encabezado_, "%s",
                "<CENTER>\n<TABLE BORDER=1 CELLPADDING=5 CELLSPACING=0>\n<CAPTION><B>");
  // The type letter exists only in a MyVarEstad; with any other run variables type 0 is looked up.
  const auto* filtro = dynamic_cast<const MyVarEstad*>(vars_);
  if (cns_->archivo == kVentas || cns_->archivo == kCompras) Agrega(encabezado_, "Consulta de ");
  Agrega(encabezado_, TituloConsulta(cns_->archivo, filtro != nullptr ? filtro->tipo : 0));
  const int escrito = std::fprintf(out_, "%s", encabezado_);
  if (!encabezados_) return escrito > 0 ? 1 : 0;

  // The caption is already written, so the same buffer is started afresh for the heading row.
  std::snprintf(encabezado_, sizeof encabezado_, "%s", "<TR>");
  for (int i = 0; i < cns_->numCols; ++i) {
    std::snprintf(celda_, sizeof celda_, "<TH>%.*s</TH>", kLongTituloCol - 1, cns_->columnas[i].titulo);
    Agrega(encabezado_, celda_);
  }
  Agrega(encabezado_, "<TH>Detalles</TH></TR>\n");
  const int fila = std::fprintf(out_, "%s", encabezado_);
  // Answers 1 only when both writes produced output; ExpExportacion makes the walk only on that
  // answer.
  return escrito > 0 && fila > 0 ? 1 : 0;
}

void MyVelExpHtmlW32::DescribeCampos() {
  // The writer's label and length arrays hold kMaxFields entries, so further columns are not
  // described and fieldCount stays within that limit.
  const int n = cns_->numCols < PdbWriter::kMaxFields ? cns_->numCols : PdbWriter::kMaxFields;
  for (int i = 0; i < n; ++i) {
    const ColCns& c = cns_->columnas[i];
    std::snprintf(pdb_->labels[i], PdbWriter::kLabelSize, "%.*s", kLongTituloCol - 1, c.titulo);
    std::snprintf(pdb_->lengths[i], PdbWriter::kLengthSize, "%d", ClaseAncho(c.ancho));
  }
  std::snprintf(pdb_->name, PdbWriter::kNameSize, "%.*s", static_cast<int>(PdbWriter::kMaxName),
                cns_->titulo);
  pdb_->fieldCount = n;
}

short MyVelExpHtmlW32::ExpExporta(void* buf, unsigned pos) {
  // A rejected record returns before numLineas_ is raised, so it uses up none of the rows the walk
  // may export.
  if (tieneFiltro_ && !ExpFiltro(pos)) return 0;
  const short r = ExpFormatea(buf, pos);
  if (r == 1) {
    pdb_->AddLine(nullptr);
    ++numLineas_;
  }
  return r;
}

// Adds up where each column's slot starts in the row: a slot takes lonCampo bytes and one more, so
// lengths 10 and 8 put the first three columns at 0, 11 and 20. Needs obtenReg_, whose GetTipo
// gives the result class of each column.
void MyVelExpHtmlW32::PlaneaColumnas() {
  const bool documento = cns_->archivo == kVentas || cns_->archivo == kCompras;
  int off = 0;
  for (short i = 0; i < cns_->numCols; ++i) {
    const ColCns& c = cns_->columnas[i];
    const std::int16_t clase = obtenReg_->GetTipo(i);
    // The status text of a document row is already the text to show.
    const std::uint8_t aplica = documento && c.tipoDato == 34 && clase == 1 ? 1 : 0;
    planes_[i] = PlaneaColumna(c, clase, aplica, off);
    off += c.lonCampo + 1;
  }
}

short MyVelExpHtmlW32::ExpFormatea(void* buf, unsigned pos) {
  auto* renglon = static_cast<char*>(buf);
  // The status must be read before Ejecuta runs, because the row is built in the same buffer and
  // overwrites the record.
  const bool cuenta = !Cancelado(*cns_, renglon);
  unsigned p = pos;
  if (obtenReg_ != nullptr && obtenReg_->Ejecuta(renglon, p) != 0) {
    // The plans are made at the first row, when the numeric columns have
    // their slots of 8 bytes, and again from the first column whose result
    // class is not the planned one: a class changes the slot lengths of that
    // column only, so the columns before it keep their offsets.
    if (!planeado_) {
      PlaneaColumnas();
      planeado_ = true;
    }
    char valor[kLonValor];
    char texto[kLonTextoPalm];
    for (short i = 0; i < cns_->numCols; ++i) {
      const ColCns& c = cns_->columnas[i];
      if (obtenReg_->GetTipo(i) != planes_[i].clase) PlaneaColumnas();
      const PlanColumna& plan = planes_[i];
      double numero = 0;
      bool suma;
      std::string_view salida;
      if (plan.camino != PlanColumna::kGeneral) {
        suma = ValorPlaneado(plan, renglon, texto, &salida, &numero);
      } else {
        // Formato clears the start of valor and ends every text it writes there.
        formato_->Ejecuta(renglon, valor, i, plan.aplica, plan.clase, cns_);
        suma = FormateaValor(c, valor, texto, &numero);
        salida = texto;
      }
      // A value enters the totals when the formatting reports a number to add, the column is
      // totalled and the document is not cancelled. The row itself is exported either way.
      if (suma && c.totDin && cuenta) totales_[i] += numero;
      pdb_->AppendValue(salida);
    }
  }
  // Also reached when no row could be built: the line is ended without values and the 1 makes
  // ExpExporta count it.
  pdb_->EndLine();
  return 1;
}

// Writes the totals as one more row and gathers the separator text in the same pass, a cell and a
// "|" per column. The separator must start zeroed, as Agrega measures the text already there.
void MyVelExpHtmlW32::EscTotales() {
  if (numTot_ <= 0) return;
  char separador[PdbWriter::kLineSize] = {};
  char texto[kLonTextoPalm];
  for (int i = 0; i < cns_->numCols; ++i) {
    const ColCns& c = cns_->columnas[i];
    Agrega(separador, CeldaSeparador(c));
    Agrega(separador, "|");
    CeldaTotal(c, i, totales_[i], texto);
    pdb_->AppendValue(texto);
  }
  Agrega(separador, "\n");
  pdb_->EndLine();
  pdb_->AddLine(separador);
  pdb_->AddLine(nullptr);
}

void MyVelExpHtmlW32::Entrega() {
  const std::string archivo = pdb_->FileName();
  const bool escrita = pdb_->ok();
  if (escrita) Informe.Escrita(numLineas_);
  // A short database must not replace a good one on the handheld.
  if (!GetDano().empty()) {
    Informe.Fallo("incompleta: " + GetDano() + "; " + archivo +
                  (escrita ? " escrita con " + std::to_string(numLineas_) + " filas, no se encola"
                           : " no escrita"));
  } else if (!escrita) {
    Informe.Fallo("no se puede escribir " + archivo);
  } else if (pdb_->InstallForHotSync() == 1) {
    Informe.Encolada(Usuario, pdb_->installFolder);
  } else {
    Informe.Fallo(archivo + " no se encola: " + pdb_->notQueued);
  }
}

namespace {

// The last record number of a data file (the first 32-bit number of its
// control record), or otro when the record holds 0; 0 when it cannot be
// read.
std::uint32_t RegistrosDelArchivo(VelFil* datos, std::uint32_t otro) {
  const int lon = datos->LongReg() > kLonCabecera ? datos->LongReg() : kLonCabecera;
  std::unique_ptr<char[]> cabecera(new (std::nothrow) char[static_cast<std::size_t>(lon)]());
  if (cabecera == nullptr || datos->Lee(0, cabecera.get()) != 0) return 0;
  std::uint32_t ultimo = 0;
  std::memcpy(&ultimo, cabecera.get(), sizeof ultimo);
  return ultimo != 0 ? ultimo : otro;
}

}  // namespace

short MyVelExpHtmlW32::ExpExportacion(char**) {
  if (AsignaMem() != 1) {
    std::fprintf(out_, "Exportaci\xF3n de archivos %s ", " Error al crear el archivo destino");
    return 0;
  }
  // A count that cannot be read is no count: the walk is damaged.
  const auto sinCuenta = [this] {
    NotaDano(datos_->GetNombre(), "no se puede leer el registro de control");
  };
  std::uint32_t total = 1;
  if (datos_ != nullptr) {
    total = RegistrosDelArchivo(datos_, total);
    if (total == 0) {
      sinCuenta();
      total = 1;
    }
  } else if (lista_ != nullptr) {
    total = lista_->Cuenta();
  }
  const short memoria = AsignaMemoria();
  if (memoria != 1) return memoria;
  if (pri_ > total || (pri_ == 0 && ult_ == 0)) {
    std::fprintf(out_, "<CENTER><TABLE>\n");
    if (GetDano().empty()) Informe.Aviso("ninguna fila; no se escribe base de datos");
    else Informe.Fallo("incompleta: " + GetDano() + "; ninguna fila, no se escribe base de datos");
    return 1;
  }

  totales_.reset(new (std::nothrow) double[cns_->numCols > 0 ? cns_->numCols : 1]());
  planes_.reset(new (std::nothrow) PlanColumna[cns_->numCols > 0 ? cns_->numCols : 1]);
  planeado_ = false;
  pdb_ = new (std::nothrow) PdbWriter;
  if (totales_ == nullptr || planes_ == nullptr || pdb_ == nullptr) {
    delete pdb_;
    pdb_ = nullptr;
    return 0;
  }
  DescribeCampos();
  // Without its line file the database cannot be written: the walk is not made.
  const bool lineas = pdb_->OpenTemp();
  std::snprintf(pdb_->palmUser, PdbWriter::kUserSize, "%s", Usuario);

  numLineas_ = 0;
  if (lineas && Inicia() == 1) {
    const std::uint32_t limite = LimiteFilas();
    plat::Msg msg;
    while (numLineas_ < limite && Continua && !pdb_->RowLimitReached()) {
      // Other workstations may add records while the walk goes: rows that
      // reach the count read at the start look at the file's count again.
      if (numLineas_ >= total) {
        const std::uint32_t ahora = datos_ != nullptr ? RegistrosDelArchivo(datos_, total) : total;
        if (ahora == 0) sinCuenta();
        if (ahora <= numLineas_) break;
        total = ahora;
      }
      if (SigRegistro() != 1) break;
      ExpExporta(regBuf_.get(), act_);
      plat::PeekMessage(&msg, Bandeja, kTrayMessage, kTrayMessage, plat::PM_NOREMOVE | plat::PM_NOYIELD);
    }
    if (numLineas_ >= limite && numLineas_ < total)
      Informe.Aviso("llega al l\xEDmite de " + std::to_string(limite) + " filas");
    EscTotales();
    pdb_->CreateDatabase();
    pdb_->CopyDataRecords();
    pdb_->CloseDatabase();
    pdb_->CloseTemp();
    pdb_->RemoveTemp();
    Entrega();
  } else {
    // The database is not written: a failure of the query, never a quiet skip.
    Informe.Fallo(lineas ? "no se puede escribir el encabezado de la consulta; no se escribe " + pdb_->FileName()
                         : "no se puede crear el archivo de l\xEDneas TempC.tmp; no se escribe " + pdb_->FileName());
    pdb_->CloseTemp();
    pdb_->RemoveTemp();
  }
  delete pdb_;
  pdb_ = nullptr;
  totales_.reset();
  planes_.reset();
  return 1;
}
