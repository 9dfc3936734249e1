// Reading the section "Filtro" of a query definition (see seccion_filtro.h).
#include "palm/seccion_filtro.h"

#include <cstring>

#include "base/numbers.h"
#include "palm/my_var_estad.h"
#include "platform/profile.h"

namespace {

constexpr char kSeccion[] = "Filtro";
constexpr int kLonValor = 1016;  // a value keeps at most 1015 characters

// Reads the keys of the section from one reading of the definition file.
class Lector {
 public:
  explicit Lector(const char* archivo) : ini_(archivo) {}

  // The value of key, or def when it is missing or empty.
  const char* Valor(const char* key, const char* def = "") {
    // The result may point into valor_, the reader's single buffer, and then holds only until the
    // next key is read. A missing key and an empty one both give length 0 here, so both take def.
    if (ini_.Get(kSeccion, key, "", valor_, kLonValor) == 0) return def;
    return valor_;
  }
  // The value of key as read: def when missing, "" when present and empty.
  const char* Crudo(const char* key, const char* def) {
    // Handing def to Get itself, instead of testing the length afterwards, is what keeps an empty
    // value apart from a missing key.
    ini_.Get(kSeccion, key, def, valor_, kLonValor);
    return valor_;
  }
  // The first n characters of key into campo (n + 1 bytes).
  void Texto(const char* key, char* campo, int n) {
    const char* v = Valor(key);
    // The count stops at n, so the terminator lands at campo[n] at the latest: 1234567 with n = 5
    // is stored as 12345. Callers must pass a field of at least n + 1 bytes.
    const std::size_t lon = strnlen(v, static_cast<std::size_t>(n));
    std::memcpy(campo, v, lon);
    campo[lon] = '\0';
  }
  // Assigns f only when EsFechaFiltro accepts the text. Otherwise the field keeps what it held,
  // which is the value InitVars gave it.
  void Fecha(const char* key, fech& f, const char* def = "") {
    fech leida;
    if (EsFechaFiltro(Valor(key, def), leida)) f = leida;
  }
  // The text is cut to maxDigitos before it is converted: 12345 with a limit of 3 is read as 123.
  // An empty value passes length 0.
  int16_t Numero(const char* key, int16_t maxDigitos = 59) {
    const char* v = Valor(key);
    int16_t n = 0;
    u_atonum(0, v, &n, static_cast<int16_t>(strnlen(v, static_cast<std::size_t>(maxDigitos))));
    return n;
  }

 private:
  const ProfileFile ini_;
  char valor_[kLonValor] = {};
};

// Changes only a to z. The zero byte of an empty value comes back as it is, so callers can pass
// the first character without testing for an empty text.
char Letra(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Pro_Inven, Servicios, Kits: "N" for N or n, "S" for anything else; unset
// when present with an empty value.
char Incluye(Lector& in, const char* key) {
  const char* v = in.Crudo(key, "S");
  if (v[0] == '\0') return 0;
  return Letra(v[0]) == 'N' ? 'N' : 'S';
}

void ClientesProveedores(Lector& in, MyVarEstad& v, short tabla) {
  if (tabla == kTablaClientes) in.Texto("Vend_d", v.vendD, 5);
  in.Texto("Clav_d", v.clavD, 5);
  in.Texto("Clav_h", v.clavH, 5);
  in.Texto("Clasifi", v.clasif, 5);
  // Texto leaves an empty string for a missing or empty key. The 6 bytes are the five marks and
  // their terminator.
  if (v.clasif[0] == '\0') std::memcpy(v.clasif, "?????", 6);
  in.Texto("Nombre", v.nombreFil, 60);
  // Only the first letter counts: suspendido gives S, while x or an empty value gives 0.
  const char s = Letra(in.Valor("Status")[0]);
  v.status = (s == 'A' || s == 'S') ? s : 0;
}

void Documentos(Lector& in, MyVarEstad& v, short tabla) {
  in.Texto("Cliente", v.clavD, 5);
  in.Texto("Documento_d", v.docD, 7);
  in.Texto("Documento_h", v.docH, 7);
  in.Fecha("Fech_elab_ini", v.fechaD);
  in.Fecha("Fech_elab_fin", v.fechaH);
  in.Fecha("Fech_venc_ini", v.fecha2D);
  in.Fecha("Fech_venc_fin", v.fecha2H);
  v.original = in.Numero("Original");
  v.emitida = in.Numero("Emitida");
  v.cancelada = in.Numero("Cancelada");
  v.devuelta = in.Numero("Devuelta");
  v.devParc = in.Numero("DevParc");
  v.sinMov = in.Numero("SinMov");
  // The letter is stored as written, not capitalised, so rem gives a small r. The default depends
  // on the table because this function serves both sales and purchase documents.
  v.tipo = in.Valor("Tipo", tabla == kTablaFacturas ? "F" : "C")[0];
}

void Productos(Lector& in, MyVarEstad& v) {
  in.Texto("Prod_d", v.prodD, 16);
  in.Texto("Prod_h", v.prodH, 16);
  in.Texto("Linea", v.linea, 5);
  if (v.linea[0] == '\0') std::memcpy(v.linea, "?????", 6);
}

void Movimientos(Lector& in, MyVarEstad& v) {
  in.Texto("Clav_d", v.clavD, 5);
  // For this table Clav_h is no upper end for clavD: the customer key fills both clavD and clavH,
  // and the next key does the same for the supplier fields. Each copy takes the whole target
  // field, so its source must be at least that large.
  std::memcpy(v.clavH, v.clavD, sizeof v.clavH);
  in.Texto("Clav_h", v.clavProvD, 5);
  std::memcpy(v.clavProvH, v.clavProvD, sizeof v.clavProvH);
  in.Fecha("Fech_d", v.fechaD, "000000");
  in.Fecha("Fech_h", v.fechaH, "000000");
  Productos(in, v);
  in.Texto("Docu_d", v.docuD, 9);
  v.almacen = static_cast<uint8_t>(in.Numero("Almacen", 3));
  in.Texto("Conceptos", v.conceptos, kLonConceptos - 1);
}

void Inventario(Lector& in, MyVarEstad& v) {
  in.Texto("Descripcion", v.nombreFil, 40);
  Productos(in, v);
  const char e = Letra(in.Valor("Existencias", "T")[0]);
  // Any other first letter falls back to T, so cero gives T just as a missing key does.
  v.existencias = (e == 'N' || e == 'S') ? e : 'T';
  in.Fecha("Fech_ucd", v.fechaD, "000000");
  in.Fecha("Fech_uch", v.fechaH, "000000");
  in.Fecha("Fech_uvd", v.fecha2D, "000000");
  in.Fecha("Fech_uvh", v.fecha2H, "000000");
  const char* serie = in.Crudo("Nums_Serie", "N");
  // Must be decided before the next read, because serie points into the buffer that Incluye
  // overwrites.
  v.numsSerie = serie[0] == '\0' ? 0 : (Letra(serie[0]) == 'S' ? 'S' : 'N');
  v.proInven = Incluye(in, "Pro_Inven");
  v.servicios = Incluye(in, "Servicios");
  v.kits = Incluye(in, "Kits");
}

void Multialmacen(Lector& in, MyVarEstad& v) {
  Productos(in, v);
  const char* e = in.Valor("Existencias");
  // Without the key the field stays as InitVars left it. Unlike in Inventario, a T counts as S
  // here.
  if (e[0] != '\0') v.existencias = Letra(e[0]) == 'N' ? 'N' : 'S';
  v.almacen = static_cast<uint8_t>(in.Numero("Almacen", 3));
}

}  // namespace

void LeeSeccionFiltro(MyVarEstad& v, const char* archivo, short tabla) {
  // Has to come before the reads: Fecha and Multialmacen leave a field untouched when its key
  // gives nothing, so a value from an earlier query would otherwise remain in v.
  v.InitVars(nullptr, tabla);
  Lector in(archivo);
  switch (tabla) {
    case kTablaClientes:
    case kTablaProveedores:
      ClientesProveedores(in, v, tabla);
      break;
    case kTablaFacturas:
    case kTablaCompras:
      Documentos(in, v, tabla);
      break;
    case kTablaMovimientos:
      Movimientos(in, v);
      break;
    case kTablaInventario:
      Inventario(in, v);
      break;
    case kTablaMultialmacen:
      Multialmacen(in, v);
      break;
    default:
      break;
  }
}
