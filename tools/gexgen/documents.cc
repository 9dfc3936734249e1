// Sales documents (file 24: invoices F, delivery notes R, orders P, quotes C,
// returns D) and purchase documents (file 29: purchases C, orders O,
// requisitions R, returns d). A document is its header record followed
// directly by its line records in the same file; only headers have keys.
//
// Documents are written in date order. Some take over an earlier document
// (a quote becomes an order, an order or a delivery note an invoice; a
// requisition an order, an order a purchase): the new lines name the old
// ones, and the old document is changed in place (g_actualiza, change) to
// name the new one in its conversion field and to say in bloq whether it was
// taken over fully (1) or partly (0); -1 means not taken over. Returns do the
// same to the invoice or purchase they return.
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/g_actualiza.h"
#include "company/llaves.h"
#include "tools/gexgen/company.h"
#include "tools/gexgen/record_layout.h"
#include "tools/gexgen/sample_text.h"

namespace gexgen {
namespace {

// tip_reg of the two kinds of record of a document file.
inline constexpr char kRegEncabezado = 'E';
inline constexpr char kRegPartida = 'P';
// Documents waiting to be taken over, per source type (older ones are
// forgotten, which keeps memory flat at any scale).
inline constexpr std::size_t kMaxPendientes = 64;
inline constexpr int kMaxPartidas = 6;
// The customer and supplier of many documents: the 12th (key 12).
inline constexpr std::size_t kFrecuente = 11;

struct Tipo {
  char letra;
  int peso;
  char origen;     // the type it may take over (0: none)
  int pctOrigen;   // how often it does
};

// One document file: the fields common to sales and purchases, found in the
// header and the lines descriptions by their names.
struct Docs {
  bool ventas;
  short archivo, indice, porClpv, porFecha, obsArchivo;
  RecordLayout cab, par;
  Campo tipReg, tipDoc, cveDoc, clpv, status, fechaDoc, fecha2, fechaPag, canTot, imp1, imp2, desTot,
      desFin, obsCond, obs, numPart, numAlma, actCx, actKav, bloq, numMoned, tipCamb, antSig, noPagos;
  // Sales only: order taken over, salesman, counter sale, commissions;
  // purchases only: type and number taken over, supplier's reference,
  // indirect costs.
  Campo cvePedi, cveVend, mostra, comTot, tipRef, cveRef, suRefer, totInd;
  Campo pTipReg, pTipDoc, pCveDoc, pArt, pCant, pPend, pPrec, pCost, pImpu1, pParAnt, pTipAnt, pDocAnt,
      pParSig, pTipSig, pDocSig, pActInv, pNumAlm, pTipCam, pUni;
  int lonRec;

  explicit Docs(bool v)
      : ventas(v),
        archivo(v ? arch::kFact : arch::kComp),
        indice(v ? ind::kFact : ind::kComp),
        porClpv(v ? ind::kFcli : ind::kCpro),
        porFecha(v ? ind::kFacf : ind::kCmpf),
        obsArchivo(v ? arch::kOfac : arch::kOcom),
        cab(Componentes(DescripcionDe(archivo))[0]),
        par(Componentes(DescripcionDe(archivo))[1]) {
    tipReg = cab.Buscar("tip_reg");
    tipDoc = cab.Buscar("tip_doc");
    cveDoc = cab.Buscar("cve_doc");
    clpv = cab.Buscar("cve_clpv");
    status = cab.Buscar("status");
    fechaDoc = cab.Buscar("fecha_doc");
    fecha2 = cab.Buscar(v ? "fecha_ven" : "fecha_rec");
    fechaPag = cab.Buscar(v ? "fecha_ent" : "fecha_pag");
    canTot = cab.Buscar("can_tot");
    imp1 = cab.Buscar("imp_tot1");
    imp2 = cab.Buscar("imp_tot2");
    desTot = cab.Buscar("des_tot");
    desFin = cab.Buscar("des_fin");
    obsCond = cab.Buscar("obs_cond");
    obs = cab.Buscar(v ? "obs_fact" : "obs_comp");
    numPart = cab.Buscar("num_part");
    numAlma = cab.Buscar("num_alma");
    actCx = cab.Buscar(v ? "act_cxc" : "act_cxp");
    actKav = cab.Buscar("act_kav");
    bloq = cab.Buscar("bloq");
    numMoned = cab.Buscar("num_moned");
    tipCamb = cab.Buscar("TipCamb");
    antSig = cab.Buscar("DocAntSig");
    noPagos = cab.Buscar("NoPagos");
    if (v) {
      cvePedi = cab.Buscar("cve_pedi");
      cveVend = cab.Buscar("cve_vend");
      mostra = cab.Buscar("mostra");
      comTot = cab.Buscar("com_tot");
    } else {
      tipRef = cab.Buscar("tip_ref");
      cveRef = cab.Buscar("cve_ref");
      suRefer = cab.Buscar("su_refer");
      totInd = cab.Buscar("tot_ind");
    }
    pTipReg = par.Buscar("tip_reg");
    pTipDoc = par.Buscar("tip_doc");
    pCveDoc = par.Buscar("cve_doc");
    pArt = par.Buscar("cve_art");
    pCant = par.Buscar("cant");
    pPend = par.Buscar(v ? "pxs" : "pxr");
    pPrec = par.Buscar("prec");
    pCost = par.Buscar("cost");
    pImpu1 = par.Buscar("impu1");
    pParAnt = par.Buscar("par_ant");
    pTipAnt = par.Buscar("tip_ant");
    pDocAnt = par.Buscar("doc_ant");
    pParSig = par.Buscar("par_sig");
    pTipSig = par.Buscar("tip_sig");
    pDocSig = par.Buscar("doc_sig");
    pActInv = par.Buscar("act_inv");
    pNumAlm = par.Buscar("num_alm");
    pTipCam = par.Buscar("tip_cam");
    pUni = par.Buscar("uni_venta");
    lonRec = BaseLib::Entrada(archivo)->longitud;
  }
};

// A written document that may still be taken over: its records as written.
struct Pendiente {
  unsigned reg;
  std::vector<char> cab;
  std::vector<std::vector<char>> partidas;
};

struct Documento {
  std::vector<char> cab;
  std::vector<std::vector<char>> partidas;
};

void Reescribe(Company& c, const Docs& d, unsigned reg, std::vector<char>& rec) {
  if (g_actualiza(c.files.Datos(d.archivo), nullptr, reg, rec.data(), nullptr, 0, 4, 0, nullptr) == 0)
    Falla("gexgen: documento %u: %s", reg, g_mensaje);
}

// A document number, right-justified in the field's length.
std::string Numero(long n, std::size_t lon) {
  std::string s = std::to_string(n);
  if (s.size() < lon) s.insert(0, lon - s.size(), ' ');
  return s;
}

// The control record of a document file keeps, per type, the last document
// number (ULT_DOCF ...) and the date of the last document (UltFechF ...),
// where its description has the field.
void EscribeUltimos(Company& c, const Docs& d, std::span<const Tipo> tipos, const std::vector<long>& ultimos,
                    const std::vector<fech>& fechas) {
  const ControlLayout cl(static_cast<std::uint16_t>(BaseLib::Entrada(d.archivo)->idControl));
  std::vector<char> ctl(static_cast<std::size_t>(d.lonRec));
  c.files.LeeControl(d.archivo, ctl.data());
  for (const Tipo& t : tipos) {
    const char letra = static_cast<char>(t.letra >= 'a' && t.letra <= 'z' ? t.letra - 32 : t.letra);
    const std::string num = std::string("ULT_DOC") + letra;
    const std::string fecha = std::string("UltFech") + letra;
    const auto k = static_cast<unsigned char>(t.letra);
    if (cl.Hay(num)) PutEntero(ctl.data(), cl.Buscar(num), ultimos[k]);
    if (cl.Hay(fecha) && ultimos[k]) PutFecha(ctl.data(), cl.Buscar(fecha), fechas[k]);
  }
  c.files.EscribeControl(d.archivo, ctl.data());
}

void GeneraDocumentos(Company& c, bool ventas) {
  static constexpr Tipo kVentas[] = {{'C', 10, 0, 0}, {'P', 15, 'C', 40}, {'R', 15, 0, 0},
                                     {'F', 50, 'P', 35}, {'D', 10, 'F', 100}};
  static constexpr Tipo kCompras[] = {{'R', 15, 0, 0}, {'O', 25, 'R', 50}, {'C', 50, 'O', 45},
                                      {'d', 10, 'C', 100}};
  const std::span<const Tipo> tipos = ventas ? std::span<const Tipo>(kVentas) : std::span<const Tipo>(kCompras);
  const std::vector<std::string>& clpvs = ventas ? c.clientes : c.proveedores;
  if (clpvs.empty() || c.productos.empty()) return;
  const Docs d(ventas);
  const long total = c.escala * (ventas ? kVentasPorEscala : kComprasPorEscala);
  std::vector<long> ultimos(128, 0);
  std::vector<fech> ultFechas(128, fech{});
  std::vector<std::deque<Pendiente>> pendientes(128);
  int pesos = 0;
  for (const Tipo& t : tipos) pesos += t.peso;
  // A second type of sales that an invoice may take over: delivery notes.
  const char origenAlterno = ventas ? 'R' : 0;

  for (long i = 0; i < total; ++i) {
    long r = c.az.Hasta(pesos);
    const Tipo* t = &tipos[0];
    for (const Tipo& x : tipos) {
      if (r < x.peso) { t = &x; break; }
      r -= x.peso;
    }
    const char tipo = t->letra;
    const long num = ultimos[static_cast<unsigned char>(tipo)] + 1;
    const std::string cve = Numero(num, d.cveDoc.lon);
    const fech fecha = FechaDia(i * kDiasHistoria / (total + 1));

    // The document it takes over, if any.
    Pendiente origen;
    bool conOrigen = false;
    char tipoOrigen = 0;
    if (t->origen && c.az.Pct(t->pctOrigen)) {
      tipoOrigen = t->origen;
      if (origenAlterno && tipo == 'F' && c.az.Pct(40)) tipoOrigen = origenAlterno;
      auto& cola = pendientes[static_cast<unsigned char>(tipoOrigen)];
      if (!cola.empty()) {
        const std::size_t k = static_cast<std::size_t>(c.az.Hasta(static_cast<long>(cola.size())));
        origen = std::move(cola[k]);
        cola.erase(cola.begin() + static_cast<long>(k));
        conOrigen = true;
      }
    }
    const bool devolucion = tipo == 'D' || tipo == 'd';
    if (devolucion && !conOrigen) continue;  // a return always returns something

    Documento doc;
    doc.cab.resize(static_cast<std::size_t>(d.lonRec));
    char* h = doc.cab.data();
    d.cab.Limpia(h, d.lonRec);
    // One customer (and one supplier) buys (and sells) often, so that the
    // sample queries by customer have rows at every scale.
    const std::size_t quien = clpvs.size() > kFrecuente && c.az.Pct(5)
                                  ? kFrecuente
                                  : static_cast<std::size_t>(c.az.Hasta(static_cast<long>(clpvs.size())));
    const std::string clpv = conOrigen ? std::string(GetTexto(origen.cab.data(), d.clpv)) : clpvs[quien];
    const int alm = static_cast<int>(c.az.Entre(1, kAlmacenes));

    // Lines: new ones, or (some of) the lines of the document taken over.
    bool completo = true;
    double subtotal = 0, impuesto = 0;
    const int nLineas = conOrigen ? static_cast<int>(origen.partidas.size()) : static_cast<int>(c.az.Entre(1, kMaxPartidas));
    for (int j = 0; j < nLineas; ++j) {
      std::vector<char> p(static_cast<std::size_t>(d.lonRec));
      double cant, prec, costo;
      std::string art;
      std::string uni;
      if (conOrigen) {
        const char* o = origen.partidas[static_cast<std::size_t>(j)].data();
        if (j > 0 && c.az.Pct(devolucion ? 40 : 15)) { completo = false; continue; }
        art = GetTexto(o, d.pArt);
        uni = GetTexto(o, d.pUni);
        cant = GetReal(o, d.pCant);
        if (c.az.Pct(devolucion ? 50 : 15) && cant > 1) { cant = static_cast<double>(static_cast<long>(cant / 2)); completo = false; }
        prec = GetReal(o, d.pPrec);
        costo = GetReal(o, d.pCost);
      } else {
        const Producto& pr = c.productos[static_cast<std::size_t>(c.az.Hasta(static_cast<long>(c.productos.size())))];
        art = pr.clave;
        uni = pr.unidad;
        cant = static_cast<double>(c.az.Entre(1, 60));
        costo = pr.costo;
        // Prices: list price, now and then a gift line at 0 or a discount line below 0.
        const int caso = static_cast<int>(c.az.Hasta(100));
        prec = caso < 3 ? 0.0 : caso < 5 ? -c.az.Importe(1, 500) : (ventas ? pr.precio : pr.costo);
      }
      d.par.Limpia(p.data(), d.lonRec);
      const std::size_t n = doc.partidas.size();
      PutCar(p.data(), d.pTipReg, kRegPartida);
      PutCar(p.data(), d.pTipDoc, tipo);
      PutTexto(p.data(), d.pCveDoc, cve);
      PutTexto(p.data(), d.pArt, art);
      PutReal(p.data(), d.pCant, cant);
      PutReal(p.data(), d.pPend, tipo == 'P' || tipo == 'O' ? cant : 0.0);
      PutReal(p.data(), d.pPrec, prec);
      PutReal(p.data(), d.pCost, costo);
      PutReal(p.data(), d.pImpu1, 16.0);
      if (conOrigen) {
        PutEntero(p.data(), d.pParAnt, j + 1);
        PutCar(p.data(), d.pTipAnt, tipoOrigen);
        PutTexto(p.data(), d.pDocAnt, GetTexto(origen.cab.data(), d.cveDoc));
        char* o = origen.partidas[static_cast<std::size_t>(j)].data();
        PutEntero(o, d.pParSig, static_cast<long>(n + 1));
        PutCar(o, d.pTipSig, tipo);
        PutTexto(o, d.pDocSig, cve);
      }
      PutCar(p.data(), d.pActInv, tipo == 'F' || tipo == 'R' || tipo == 'D' || tipo == 'C' || tipo == 'd' ? 'S' : 'N');
      PutEntero(p.data(), d.pNumAlm, alm);
      PutReal(p.data(), d.pTipCam, 1.0);
      PutTexto(p.data(), d.pUni, uni);
      subtotal += cant * prec;
      impuesto += cant * prec * 0.16;
      doc.partidas.push_back(std::move(p));
    }
    if (doc.partidas.empty()) continue;

    PutCar(h, d.tipReg, kRegEncabezado);
    PutCar(h, d.tipDoc, tipo);
    PutTexto(h, d.cveDoc, cve);
    PutTexto(h, d.clpv, clpv);
    const int st = static_cast<int>(c.az.Hasta(100));
    PutCar(h, d.status, st < 8 ? 'C' : st < 30 ? 'E' : 'A');
    PutFecha(h, d.fechaDoc, fecha);
    fech f2 = fecha;
    u_addfe(static_cast<int32_t>(c.az.Entre(0, 60)), &f2);
    PutFecha(h, d.fecha2, f2);
    if (c.az.Pct(70)) PutFecha(h, d.fechaPag, f2);
    PutReal(h, d.canTot, subtotal);
    PutReal(h, d.imp1, impuesto);
    PutReal(h, d.imp2, 0.0);
    PutReal(h, d.desTot, c.az.Pct(20) ? subtotal * 0.05 : 0.0);
    PutReal(h, d.desFin, 0.0);
    PutTexto(h, d.obsCond, c.az.Pct(50) ? "Contado" : "Cr\xE9\x64ito 30 d\xED" "as");
    if (c.az.Pct(10)) PutEntero(h, d.obs, AltaObservacion(c, d.obsArchivo, Observacion(c.az)));
    PutEntero(h, d.numPart, static_cast<long>(doc.partidas.size()));
    PutEntero(h, d.numAlma, alm);
    PutCar(h, d.actCx, 'S');
    PutCar(h, d.actKav, 'S');
    PutEntero(h, d.bloq, -1);
    PutTexto(h, d.numMoned, "1");
    PutReal(h, d.tipCamb, 1.0);
    PutEntero(h, d.noPagos, 1);
    if (conOrigen) {
      if (ventas) {
        PutTexto(h, d.cvePedi, GetTexto(origen.cab.data(), d.cveDoc));
      } else {
        PutCar(h, d.tipRef, tipoOrigen);
        PutTexto(h, d.cveRef, GetTexto(origen.cab.data(), d.cveDoc));
      }
    }
    if (ventas) {
      PutTexto(h, d.cveVend, c.vendedores.empty() ? std::string() : c.vendedores[static_cast<std::size_t>(c.az.Hasta(static_cast<long>(c.vendedores.size())))]);
      PutCar(h, d.mostra, c.az.Pct(10) ? 'S' : 'N');
      PutReal(h, d.comTot, subtotal * 0.02);
    } else {
      char ref[24];
      std::snprintf(ref, sizeof ref, "A-%06ld", c.az.Entre(1, 999999));
      PutTexto(h, d.suRefer, ref);
      PutReal(h, d.totInd, 0.0);
    }

    ultimos[static_cast<unsigned char>(tipo)] = num;
    ultFechas[static_cast<unsigned char>(tipo)] = fecha;
    // Header with its three keys, then the lines right after it.
    char clave[VelFil::kMaxCve];
    clave[0] = tipo;
    std::memcpy(clave + 1, cve.data(), d.cveDoc.lon);
    const unsigned reg = c.files.Alta(d.archivo, h, d.indice, clave);
    char porClpv[kLonLlaveDocClpv + 1];
    LlaveDocClpv(porClpv, h, !d.ventas);
    c.files.AltaClave(d.porClpv, porClpv, reg);
    char porFecha[kLonLlaveDocFecha + 1];
    LlaveDocFecha(porFecha, h, !d.ventas);
    c.files.AltaClave(d.porFecha, porFecha, reg);
    for (auto& p : doc.partidas) c.files.Alta(d.archivo, p.data(), -1, nullptr);

    // The document taken over now names this one.
    if (conOrigen) {
      std::string sig = std::string(1, tipo) + cve;
      PutTexto(origen.cab.data(), d.antSig, sig);
      PutEntero(origen.cab.data(), d.bloq, completo && static_cast<long>(doc.partidas.size()) == static_cast<long>(origen.partidas.size()) ? 1 : 0);
      Reescribe(c, d, origen.reg, origen.cab);
      for (std::size_t j = 0; j < origen.partidas.size(); ++j) Reescribe(c, d, origen.reg + 1 + static_cast<unsigned>(j), origen.partidas[j]);
    }
    if (GetTexto(h, d.status)[0] != 'C') {
      // The month's totals of the accumulation files: invoices (purchases)
      // and their returns.
      const int mes = (fecha.anio - kPrimeraFecha.anio) * 12 + fecha.mes - 1;
      std::vector<MesAcumulado>& acum = ventas ? c.acumVentas : c.acumCompras;
      if (mes >= 0 && mes < static_cast<int>(acum.size())) {
        MesAcumulado& m = acum[static_cast<std::size_t>(mes)];
        if (tipo == (ventas ? 'F' : 'C')) {
          m.monto += GetReal(h, d.canTot);
          m.descuento += GetReal(h, d.desTot);
          if (!ventas) m.indirectos += GetReal(h, d.totInd);
        } else if (devolucion) {
          m.devMonto += GetReal(h, d.canTot);
          m.devDescuento += GetReal(h, d.desTot);
        }
      }
      auto& cola = pendientes[static_cast<unsigned char>(tipo)];
      cola.push_back(Pendiente{reg, std::move(doc.cab), std::move(doc.partidas)});
      if (cola.size() > kMaxPendientes) cola.pop_front();
    }
  }
  EscribeUltimos(c, d, tipos, ultimos, ultFechas);
}

}  // namespace

void GeneraVentas(Company& c) { GeneraDocumentos(c, true); }
void GeneraCompras(Company& c) { GeneraDocumentos(c, false); }

}  // namespace gexgen
