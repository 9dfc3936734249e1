// The delimited text exporter (see vel_exp_txt.h).
#include "query/vel_exp_txt.h"

#include <cstring>
#include <new>

#include "base/numbers.h"
#include "base/texts.h"
#include "base/vel_dat_txt.h"
#include "base/vel_fil.h"
#include "query/datos_expor.h"
#include "query/masks.h"
#include "query/obten_reg.h"
#include "query/totales.h"
#include "query/var_cns.h"

namespace {

// Turns query rows into delimited text lines for a stream, with an optional header line and totals
// line. For each row ExpFormatea has obtenReg_ fill the caller's buffer, has formato_ take each
// column into columna_, lets FormaValor shape it into trabajo_ and appends it to linea_; writing
// the line is left to a separate call of Salida. Header, rows and totals share that one buffer, so
// a line has to be written before the next is started. AsignaMem has to run first: until then
// Linea drops its text and Salida gets a null line.
constexpr int kMaxAncho = kLonValor - 1;  // widest shaped value
constexpr int kMaxRegTxt = 32767;         // longest record of the text file

// Length of a column's mask (at most kLongMasc characters, no NUL then).
int LonMasc(const ColCns& c) { return static_cast<int>(strnlen(c.masc, kLongMasc)); }

// The number at the start of a text (digits only), at most kMaxAncho.
int NumeroInicial(const char* s, int lon) {
  int n = 0;
  for (int i = 0; i < lon && s[i] >= '0' && s[i] <= '9'; ++i) {
    n = n * 10 + (s[i] - '0');
    // Stopping here also keeps n from overflowing on a long run of digits: 1000 passes through 1,
    // 10 and 100 and then gives 299.
    if (n > kMaxAncho) return kMaxAncho;
  }
  return n;
}

// Cut or pad text (NUL-terminated, at most kMaxAncho) to n characters.
void Ajusta(char* t, int n) {
  if (n > kMaxAncho) n = kMaxAncho;
  u_blancos(t, static_cast<std::int16_t>(n));
}

}  // namespace

// MascSinComas sizes its text by kLongMascCol but reads up to kLongMasc characters, so a longer
// ColCns mask could overrun it.
static_assert(VelExpTxt::kLongMascCol == kLongMasc, "the mask of a column");

VelExpTxt::MascSinComas::MascSinComas(const ColCns& c) {
  for (int i = 0; i < kLongMasc && c.masc[i] != '\0'; ++i) {
    // The mask ##,###.## becomes #####.## with lon 8. t starts zeroed and has one spare byte, so
    // it stays terminated.
    if (c.masc[i] != ',') t[lon++] = c.masc[i];
  }
}

const VelExpTxt::MascSinComas& VelExpTxt::SinComas(int i, MascSinComas& local) const {
  // Before AsignaMem the answer refers to local, so the caller's object has to outlive its use of
  // the reference.
  if (sinComas_ != nullptr) return sinComas_[i];
  local = MascSinComas(cns_->columnas[i]);
  return local;
}

void VelExpTxt::Linea::Pon(const char* s, int len) {
  if (len <= 0 || p == nullptr) return;
  // One byte stays reserved for the zero byte of Fin. With cap 10 and n 7 there are 2 free, so a
  // text of 5 is cut to 2 without any signal.
  const int libre = cap - 1 - n;
  const int k = len < libre ? len : (libre > 0 ? libre : 0);
  std::memcpy(p + n, s, static_cast<std::size_t>(k));
  n += k;
}

void VelExpTxt::Linea::Pon(const char* s) { Pon(s, static_cast<int>(std::strlen(s))); }

void VelExpTxt::Linea::Blancos(int k) {
  for (; k > 0 && n < cap - 1; --k) p[n++] = ' ';
}

VelExpTxt::VelExpTxt(VelApp* app, VarCns* cns, VarEstad* vars, const char* nombre,
                     DatosExpor* datos)
    : VelExp(app, cns, vars, datos), nombre_(VelStrDup(nombre)) {
  if (datos != nullptr) {
    comilla_ = datos->comilla;
    separador_ = datos->separador;
  }
}

VelExpTxt::~VelExpTxt() {
  if (arch_ != nullptr) arch_->Cierra(0);
}

int VelExpTxt::AnchoMascara(const ColCns& c) { return NumeroInicial(c.masc, LonMasc(c)); }

int VelExpTxt::AnchoColumna(const ColCns& c) {
  switch (c.tipoDato) {
    case 1:
      return 1;
    case 2: case 23: case 24:
      return AnchoMascara(c);
    case 3:
      return LonMasc(c) < kMaxAncho ? LonMasc(c) : kMaxAncho;
    case 4: case 6:
      return 3;
    case 7:
      return 4;
    case 8: case 9: case 10: case 12: case 13: case 14: case 22: case 30: case 32:
      return MascSinComas(c).lon;
    default:
      return c.lonCampo < kMaxAncho ? c.lonCampo : kMaxAncho;
  }
}

int VelExpTxt::AnchoTitulo(const ColCns& c) {
  const int w = AnchoMascara(c);
  // Mask 20 gives 20; ###.## has no leading number and gives 6 + 2 = 8; an empty mask with
  // lonCampo 10 gives 12.
  if (w != 0) return w;
  const int r = c.masc[0] == '#' ? LonMasc(c) + 2 : c.lonCampo + 2;
  return r < kMaxAncho ? r : kMaxAncho;
}

short VelExpTxt::AsignaMem() {
  if (cns_ == nullptr) return 0;
  int datos = 0;
  int titulos = 0;
  int encabezado = 0;
  int peor = 64;  // page text around the values
  for (int i = 0; i < cns_->numCols; ++i) {
    const ColCns& c = cns_->columnas[i];
    switch (c.tipoDato) {
      case 3: case 8: case 9: case 10: case 12: case 13: case 14: case 22: case 30: case 32:
      case 34:
        datos += LonMasc(c);
        break;
      case 4: case 6:
        datos += 3;
        break;
      case 7:
        datos += 4;
        break;
      default:
        datos += c.lonCampo;
        break;
    }
    const int lonTitulo = static_cast<int>(strnlen(c.titulo, kLongTituloCol));
    titulos += lonTitulo;
    encabezado += 1 + AnchoTitulo(c);
    // Every value shaped, quoted with its quotes doubled or HTML-escaped,
    // with its cell tags; titles likewise.
    int ancho = AnchoColumna(c);
    if (LonMasc(c) > ancho) ancho = LonMasc(c);
    const int w = AnchoTitulo(c) > lonTitulo ? AnchoTitulo(c) : lonTitulo;
    // Six is the length of &quot;, the longest escape, and covers a doubled quote too; 32 leaves
    // room for the longest cell tags, 17 + 6 characters.
    peor += 6 * (ancho > w ? ancho : w) + 32;
  }
  const int n = cns_->numCols;
  // Two quotes and a separator per column, plus the end byte. Data widths of 10, 6, 4 and 3 give 3
  // * 4 + 23 + 1 = 36.
  int lon = 3 * n + datos + 1;
  if (encabezados_) {
    if (lon < 2 * n + titulos + 3) lon = 2 * n + titulos + 3;
    if (lon < encabezado + 1) lon = encabezado + 1;
  }
  // Only the reported length is capped; capLinea_ comes from the full lon, so a very wide query
  // keeps its whole buffer.
  lonLinea_ = static_cast<std::int16_t>(lon < INT16_MAX ? lon : INT16_MAX);
  capLinea_ = lon + 100 * n;
  if (capLinea_ < peor) capLinea_ = peor;
  linea_.reset(new (std::nothrow) char[static_cast<std::size_t>(capLinea_)]());
  sinComas_.reset(new (std::nothrow) MascSinComas[n > 0 ? n : 1]);
  if (linea_ == nullptr || sinComas_ == nullptr) return 0;
  // The masks are read once here; a mask changed later is not seen until AsignaMem runs again.
  for (int i = 0; i < n; ++i) sinComas_[i] = MascSinComas(cns_->columnas[i]);
  return 1;
}

short VelExpTxt::CreaArchivo() {
  if (AsignaMem() != 1 || nombre_ == nullptr || nombre_[0] == '\0') return 0;
  // A pattern such as the default "*.*" names no file to create.
  if (std::strpbrk(nombre_.get(), "*?") != nullptr) return 0;
  // A line length of 36 gives records of 1800; 700 would give 35000 and is held at 32767, the most
  // a 16-bit short can hold.
  const int lon = 50 * lonLinea_;
  arch_.reset(new (std::nothrow) VelDatTxt(nombre_.get(),
                                           static_cast<short>(lon < kMaxRegTxt ? lon : kMaxRegTxt)));
  return arch_ != nullptr && arch_->Crea(VelFil::ModoCompartido) == 0 ? 1 : 0;
}

short VelExpTxt::Salida(void* linea, unsigned) {
  if (linea == nullptr || out_ == nullptr) return 0;
  const char* s = static_cast<const char*>(linea);
  // The length comes from the zero byte, so Fin must have closed the line; the count parameter is
  // not used.
  const std::size_t n = std::strlen(s);
  return std::fwrite(s, 1, n, out_) == n && std::fputc('\n', out_) != EOF ? 1 : 0;
}

short VelExpTxt::Inicia() {
  if (!encabezados_) return 1;
  Linea l = NuevaLinea();
  for (int i = 0; i < cns_->numCols; ++i) {
    const ColCns& c = cns_->columnas[i];
    const int w = AnchoTitulo(c);
    const int lonTitulo = static_cast<int>(strnlen(c.titulo, kLongTituloCol));
    // " %-w.ws": a blank, the title cut to w, padded to w.
    l.Pon(' ');
    l.Pon(c.titulo, lonTitulo < w ? lonTitulo : w);
    l.Blancos(w - lonTitulo);
  }
  l.Fin();
  return Salida(linea_.get(), 0);
}

bool VelExpTxt::FormaValor(int i) {
  const ColCns& c = cns_->columnas[i];
  MascSinComas local;
  char* t = trabajo_;
  const char* v = columna_;
  switch (c.tipoDato) {
    case 4:
      // Read as unsigned, a byte of 200 prints 200 and not -56.
      std::snprintf(t, kMaxAncho + 1, "%3d", static_cast<unsigned char>(v[0]));
      return false;
    case 6: {
      char b = v[0];
      PicMasc("###", kNumI8, &b, t);
      Ajusta(t, 3);
      return false;
    }
    case 7: {
      std::int16_t s = static_cast<std::int16_t>(u_numtod(kNumI16, v));
      PicMasc("####", kNumI16, &s, t);
      Ajusta(t, 4);
      return false;
    }
    case 8: {
      // Numbers go out unquoted, so with the default separator a comma from the mask would split
      // one number into two fields.
      const MascSinComas& m = SinComas(i, local);
      float f = static_cast<float>(u_numtod(kNumFloat, v));
      PicMasc(m.t, kNumFloat, &f, t);
      Ajusta(t, m.lon);
      return false;
    }
    case 9: case 10: case 12: case 13: case 14: case 22: case 30: case 32: {
      const MascSinComas& m = SinComas(i, local);
      double d = u_numtod(kNumDouble, v);
      PicMasc(m.t, kNumDouble, &d, t);
      Ajusta(t, m.lon);
      return false;
    }
    default:
      break;
  }
  const std::size_t n = strnlen(v, kMaxAncho);
  std::memcpy(t, v, n);
  t[n] = '\0';
  Ajusta(t, AnchoColumna(c));
  return true;
}

void VelExpTxt::FormaTotal(int i, double total) {
  MascSinComas local;
  const MascSinComas& m = SinComas(i, local);
  PicMasc(m.t, kNumDouble, &total, trabajo_);
  Ajusta(trabajo_, m.lon);
}

short VelExpTxt::ExpFormatea(void* buf, unsigned pos) {
  char* renglon = static_cast<char*>(buf);
  unsigned p = pos;
  if (obtenReg_ == nullptr || formato_ == nullptr || !obtenReg_->Ejecuta(renglon, p)) return 0;
  Linea l = NuevaLinea();
  for (int i = 0; i < cns_->numCols; ++i) {
    const ColCns& c = cns_->columnas[i];
    formato_->Ejecuta(renglon, columna_, static_cast<short>(i), c.tipoDato == 34 ? 1 : 0,
                      obtenReg_->GetTipo(static_cast<short>(i)), cns_);
    if (FormaValor(i)) {
      // Each quote character inside the value is written twice.
      l.Pon(comilla_);
      const char* s = trabajo_;
      // With " as the quote, 5"x is copied as 5" plus one more quote, then x, giving "5""x". A
      // zero quote character is kept out of the loop because strchr would match the terminator and
      // s would run past the text.
      for (const char* q; comilla_ != '\0' && (q = std::strchr(s, comilla_)) != nullptr; s = q + 1) {
        l.Pon(s, static_cast<int>(q - s + 1));
        l.Pon(comilla_);
      }
      l.Pon(s);
      l.Pon(comilla_);
    } else {
      l.Pon(trabajo_);
    }
    if (i + 1 < cns_->numCols) l.Pon(separador_);
  }
  l.Fin();
  return 1;
}

short VelExpTxt::PostExportacion(char**) {
  if (!totales_ || acumulados_ == nullptr) return 1;
  Linea l = NuevaLinea();
  bool hay = false;
  int k = 0;
  for (int i = 0; i < cns_->numCols; ++i) {
    const ColCns& c = cns_->columnas[i];
    if (i > 0) l.Pon(' ');
    // Totals are matched by position: the first total goes to the first totalizable column, and so
    // on. A totalizable column beyond numTot_ is left blank.
    if (Totales::Totalizable(c) && k < numTot_) {
      FormaTotal(i, acumulados_[k++]);
      l.Pon(trabajo_);
      hay = true;
    } else {
      l.Blancos(AnchoColumna(c));
    }
  }
  l.Fin();
  return hay ? Salida(linea_.get(), 0) : 1;
}
