/*
 * Builds export rows from the nodes of a result object, and looks up descriptions in the company's
 * files. The framework calls Ejecuta with a position, which passes the node set by PonNodo to the
 * longer Ejecuta; that one makes the node current and writes the columns side by side, each closed
 * by a separator byte. Description columns go through InfDescrip, which turns the node's key into
 * a table key, searches an index and reads the record into a buffer shared by every lookup. Each
 * lookup overwrites that buffer, so the text is copied to the row at once.
 */
#include "stats/obten_reg_est.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/fech.h"
#include "base/vel_fil.h"
#include "company/numeros_gex.h"
#include "stats/gex_lib.h"
#include "stats/inf_gener_est.h"
#include "company/llaves.h"
#include "company/lst_vel_fil.h"
#include "stats/tablas_fuente.h"

namespace {

// Indexes of the description tables in the company's file list.
constexpr unsigned short kIdxClie = 0;
constexpr unsigned short kIdxProv = 1;
constexpr unsigned short kIdxInve = 5;
constexpr unsigned short kIdxVend = 8;
constexpr std::int16_t kIdMinv = gex::tabla::kMinv;
// Counted from 0, so this is the byte right after a five-letter code such as the counter
// customer's.
constexpr int kPosTipoClpv = 5;         // the kind byte of a movement's customer/supplier key
constexpr char kMostrador[] = "MOSTR";  // the counter customer
constexpr int kLonFech = sizeof(fech);

// Copied bytewise because slots are not aligned: after a 3-byte key and its separator, a number
// starts at offset 4.
void PonDouble(char* slot, double v) { std::memcpy(slot, &v, sizeof v); }

// n bytes of texto into a slot of lon bytes, cut or zero-padded.
void Copia(char* slot, int lon, const char* texto, int n) {
  // A negative n counts as 0 and leaves a slot of zeros. With n = 5 and lon = 3 three bytes are
  // copied and no closing zero is added. lon must not be negative.
  const int k = std::clamp(n, 0, lon);
  if (texto != nullptr && k > 0) std::memcpy(slot, texto, static_cast<std::size_t>(k));
  if (k < lon) std::memset(slot + k, 0, static_cast<std::size_t>(lon - k));
}

// "No registrado" into lon bytes (cut, the rest zeros); `hueco` keeps the
// last byte zero.
void NoRegistrado(char* slot, int lon, bool hueco) {
  std::memset(slot, 0, static_cast<std::size_t>(lon));
  // The text has 13 characters. In a slot of 10, hueco gives 9 of them and a zero, and without it
  // all 10 bytes are text; in a slot of 20 both give the same result.
  const int n = std::min<int>(static_cast<int>(std::strlen(ObtenRegEst::kNoRegistrado)), hueco ? lon - 1 : lon);
  if (n > 0) std::memcpy(slot, ObtenRegEst::kNoRegistrado, static_cast<std::size_t>(n));
}

}  // namespace

ObtenRegEst::ObtenRegEst(const InfGener_Est* inf, std::uint32_t pri, std::uint32_t ult, std::uint32_t fin,
                         LstVelFil* lst, VarCns* cns, VarEstad* vars, std::uint8_t compila)
    : ObtenReg(cns, pri, ult, fin, lst, vars, compila), inf_(inf), lst_(lst) {
  // An index of 255 is not taken over, so idxClpv_ stays 0 and InfDescrip then chooses between
  // customers and suppliers by the column's table alone.
  if (cns != nullptr && inf != nullptr && (inf->IdTabla == kIdMinv || inf->numTabla == kTablaMinv) &&
      cns->indice != 255)
    idxClpv_ = cns->indice;
  // Allocated without exceptions so that a failure shows in sucess_, like a missing query. Both
  // are checked before the loop below reads the columns.
  registro_.reset(new (std::nothrow) char[kLonRegistroDescrip]());
  if (cns_ == nullptr || !registro_) {
    sucess_ = 0;
    return;
  }
  // The class of every column is that of its type (the formatter's).
  for (int i = 0; i < cns_->numCols; ++i) tipos_[i] = QueTipo(cns_->columnas[i].tipoDato);
  if (sucess_ != 0 && compila == 0 && cns_->numCols >= 1) sucess_ = 1;
}

ObtenRegEst::~ObtenRegEst() = default;

short ObtenRegEst::Ejecuta(char* renglon, unsigned& pos) {
  // Without a node the answer is 0 and status_ keeps its earlier value.
  if (nodo_ == nullptr) return 0;
  const bool bien = Ejecuta(renglon, pos, nodo_, nullptr);
  status_ = bien ? 1 : 0;
  return bien ? 1 : 0;
}

short ObtenRegEst::CamposInter(char*, unsigned&, ObtenNodoFormat*) { return 1; }

bool ObtenRegEst::Ejecuta(char* renglon, unsigned& n, ObtenNodoFormat* nodo, char* columnas) {
  // A refused position returns before anything is written, so the caller's row stays as it was.
  // The level is read only after this step.
  if (nodo == nullptr || renglon == nullptr || cns_ == nullptr || !nodo->SacaInfo(n)) return false;
  const std::uint8_t nivel = nodo->NivelAct();
  const int lonClave = nodo->LonClave(nivel);
  int off = 0;
  int numCol = 0;
  const int cols = std::min<int>(cns_->numCols, cns_->numColsAlloc);
  for (int i = 0; i < cols; ++i) {
    ColCns& c = cns_->columnas[i];
    // Every slot is the column's lonCampo (numbers 8), the length the
    // formatter and the totals walk the row with; a key is cut or zero-padded
    // to it. A slot that would not fit the row ends it.
    const bool numero = c.tipoDato == 9 || c.tipoDato == 32 || c.tipoDato == 10 || c.tipoDato == 12;
    const int lon = numero ? static_cast<int>(sizeof(double)) : std::max<int>(c.lonCampo, 0);
    // The extra byte is the separator's. A column that does not fit ends the row there, and the
    // answer is still true with the columns written so far.
    if (off + lon + 1 > kLonRenglon) break;
    char* slot = renglon + off;
    switch (c.tipoDato) {
      case 1:
      case 2:
      case 23:
        Copia(slot, lon, nodo->ClaveDisplay(), nodo->LonClaveAct());
        break;
      case 3: {
        Copia(slot, lon, nodo->ClaveRuta(nivel), lonClave);
        // Only the row's first column becomes the start of the period. For a monthly level the key
        // 28/02/23 is written as 01/02/23, while a later date column keeps the key itself.
        if (off == 0 && lon >= kLonFech && lonClave >= kLonFech && nodo->Periodos() != nullptr) {
          fech primero{};
          fech ultimo{};
          std::memcpy(&ultimo, slot, sizeof ultimo);
          primero = ultimo;
          // The level's period kind: its dimension's in the statistic.
          const NodoDimension* d = inf_ != nullptr ? inf_->Dimension(nivel - 1) : nullptr;
          // The answer is not needed: when the date has no period, primero comes back equal to the
          // key. An extensible range may be widened by this call.
          nodo->Periodos()->Asg_Cvefec(&primero, &ultimo, d != nullptr ? d->tipoPeriodo : nodo->TipoPeriodo(nivel));
          std::memcpy(slot, &primero, sizeof primero);
        }
        break;
      }
      case 9:
      case 32:
        PonDouble(slot, nodo->Valor(c.posIdx));
        if (columnas != nullptr) columnas[numCol++] = static_cast<char>(i);
        break;
      case 10: {
        const double total = nodo->TotalPadre(c.posIdx);
        // A node with 30 under a parent total of 35 gives 85.71; a parent total of 0 gives 0
        // instead of a division by zero.
        PonDouble(slot, total != 0 ? nodo->Valor(c.posIdx) * 100.0 / total : 0.0);
        break;
      }
      case 12: {
        // off is no offset here but two one-digit accumulator indexes: 12 means accumulator 2
        // divided by accumulator 1.
        const double a = nodo->Valor(c.off / 10);
        PonDouble(slot, a != 0 ? nodo->Valor(c.off % 10) / a : 0.0);
        break;
      }
      case 24:
        InfDescrip(static_cast<short>(i), static_cast<short>(off), renglon, nodo);
        break;
      default:
        // A key of a numeric type (a warehouse) is its bytes, as the tree
        // holds them; any other column zeros.
        if (c.posIdx < 0)
          Copia(slot, lon, nodo->ClaveRuta(nivel), lonClave);
        else
          std::memset(slot, 0, static_cast<std::size_t>(lon));
        break;
    }
    off += lon;
    // The next slot starts after the separator: a 3-byte key fills 0 to 2, its separator is 3, and
    // a number then fills 4 to 11.
    renglon[off++] = static_cast<char>(kFinCampo);
  }
  if (columnas != nullptr) columnas[numCol] = '\0';
  return true;
}

short ObtenRegEst::InfDescrip(short col, short off, char* renglon, ObtenNodoFormat* nodo) {
  if (cns_ == nullptr || col < 0 || col >= cns_->numCols || renglon == nullptr || nodo == nullptr) return 0;
  ColCns& c = cns_->columnas[col];
  // The limit leaves room for the separator. Called from Ejecuta it changes nothing, since the fit
  // was checked there, so both agree on the slot's length.
  const int lon = std::clamp<int>(c.lonCampo, 0, kLonRenglon - 1 - off);
  char* slot = renglon + off;
  const char* clave = nodo->ClaveDisplay();
  char llave[kLonLlave] = {};
  unsigned short dat = 0;
  unsigned short idx = 0;
  bool mostrador = false;
  switch (c.posDat) {
    case kTablaClie:
    case kTablaProv: {
      LlaveClPv(llave, clave);
      // A movement's key carries its own kind, so one column can show customers in some rows and
      // suppliers in others. A key too short to hold that byte counts as a supplier.
      const bool clientes = idxClpv_ != 0 ? nodo->LonClaveAct() > kPosTipoClpv && clave[kPosTipoClpv] == 'C'
                                          : c.posDat == kTablaClie;
      dat = static_cast<unsigned short>(clientes ? kTablaClie : kTablaProv);
      idx = clientes ? kIdxClie : kIdxProv;
      mostrador = std::strncmp(clave, kMostrador, sizeof kMostrador - 1) == 0;
      break;
    }
    case kTablaInve:
      LlaveInve(llave, clave);
      dat = kTablaInve;
      idx = kIdxInve;
      break;
    case kTablaVend:
      LlaveVend(llave, clave);
      dat = kTablaVend;
      idx = kIdxVend;
      break;
    default:
      break;
  }
  // This changes the query's column itself, so later rows treat it as a description too.
  c.tipoDato = 24;
  // The record file is asked for by table number and the index by its place in the list. A column
  // of another table leaves dat at 0, so both stay null and the text is "No registrado".
  VelFil* datos = dat != 0 && lst_ != nullptr ? lst_->SacaLst(dat) : nullptr;
  VelFil* indice = dat != 0 && lst_ != nullptr ? lst_->SacaLst(idx) : nullptr;
  const bool permitido = GexLib::TotNodosWeb == 0 || GexLib::TotNodos < GexLib::TotNodosWeb;
  unsigned reg = 0;
  // The order matters: pointers are tested before use, and the record length against the buffer
  // before reading into it. Busca must find a record number other than 0, and Lee answers 0 on
  // success. The last test keeps the field inside the record: offset 1000 with 20 bytes needs 1020
  // and is refused for a record of 1016.
  const bool hallado = datos != nullptr && indice != nullptr && permitido &&
                       datos->LongReg() > 0 && datos->LongReg() <= kLonRegistroDescrip &&
                       indice->Busca(llave, reg) != 0 && reg != 0 && datos->Lee(reg, registro_.get()) == 0 &&
                       c.off >= 0 && c.off + lon <= datos->LongReg();
  if (!hallado) {
    NoRegistrado(slot, lon, true);
  } else if (mostrador) {
    NoRegistrado(slot, lon, false);
  } else {
    std::memcpy(slot, registro_.get() + c.off, static_cast<std::size_t>(lon));
  }
  return static_cast<short>(lon);
}
