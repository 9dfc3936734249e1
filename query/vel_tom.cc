// Splitting a formula line into atoms (see vel_tom.h).
#include "query/vel_tom.h"

#include <array>
#include <cstring>

#include "query/masks.h"

namespace {

constexpr unsigned char kComaEnComillas = 0xFF;
constexpr unsigned char kComaEnAnidado = 0xFE;

// Character classes of the line state machine, on the upper-cased character.
enum ClaseLinea : std::uint8_t {
  kL,      // letter other than C, O, M
  kD,      // digit
  kBarra,  // backslash
  kC, kO, kM,
  kB,      // blank and any other character
  kT,      // tab
  kQ,      // double quote
  kComa,
  kAbre,   // (
  kCierra, // )
  kSub,    // underscore
  kE,      // end of line: NUL or line feed
  kNumClasesLinea
};

constexpr std::int8_t X = -1;  // syntax error

// Line state machine: next state by state and class; X is an error.
//                                            L   D   \   C   O   M   B   T   Q   ,   (   )   _   E
constexpr std::array<std::array<std::int8_t, kNumClasesLinea>, 12> kLinea = {{
    /*  0 */ {{ 1,  X,  4,  5,  1,  1,  0,  0,  X,  X,  X,  X,  X,  4}},
    /*  1 */ {{ 1,  X,  4,  1,  1,  1,  2,  2,  X,  X,  X,  X,  1,  2}},
    /*  2 */ {{11,  3,  4,  3,  3,  3,  3,  3,  7,  X,  3,  X,  X,  4}},
    /*  3 */ {{11,  3,  4,  3,  3,  3,  3,  3,  7,  2,  3,  3,  X,  4}},
    /*  4 */ {{ X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X}},
    /*  5 */ {{ 1,  X,  X,  X,  6,  X,  X,  X,  X,  X,  X,  X,  X,  X}},
    /*  6 */ {{ 1,  X,  X,  X,  X,  4,  X,  X,  X,  X,  X,  X,  X,  X}},
    /*  7 */ {{ 7,  7,  8,  7,  7,  7,  7,  7, 10,  7,  7,  7,  7,  X}},
    /*  8 */ {{ 7,  7,  8,  7,  7,  7,  7,  7,  9,  7,  7,  7,  7,  X}},
    /*  9 */ {{ 7,  7,  8,  7,  7,  7,  7,  7, 10,  7,  7,  7,  7,  X}},
    /* 10 */ {{11, 10,  4, 10, 10, 10, 10, 10,  7,  2, 10, 10,  X,  2}},
    /* 11 */ {{11, 11,  4, 11, 11, 11, 11, 11, 11, 11, 11,  3, 11,  4}},
}};

// States that end an atom.
constexpr bool Acepta(int estado) { return estado == 2 || estado == 4; }

ClaseLinea ClaseDe(unsigned char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 'C': return kC;
    case 'O': return kO;
    case 'M': return kM;
    case '\\': return kBarra;
    case '\t': return kT;
    case '"': return kQ;
    case ',': return kComa;
    case '(': return kAbre;
    case ')': return kCierra;
    case '_': return kSub;
    case '\0':
    case '\n': return kE;
    default: break;
  }
  if (c >= 'A' && c <= 'Z') return kL;
  if (c >= '0' && c <= '9') return kD;
  return kB;
}

// A double quote not preceded by a backslash opens or closes a quoted stretch.
bool EsComilla(const char* text, int i) { return text[i] == '"' && (i == 0 || text[i - 1] != '\\'); }

}  // namespace

std::int16_t VelTom::quita_comas(char* line) {
  bool comillas = false;
  int nivel = 0;
  for (int i = 0; line[i] != '\0'; ++i) {
    char& c = line[i];
    if (EsComilla(line, i)) {
      comillas = !comillas;
    } else if (comillas) {
      if (c == ',') c = static_cast<char>(kComaEnComillas);
    } else if (c == '(' || c == '[') {
      ++nivel;
    } else if (c == ')' || c == ']') {
      if (--nivel < 0) return kErrParentesis;
    } else if (c == ',' && nivel > 0) {
      c = static_cast<char>(kComaEnAnidado);
    }
  }
  return nivel == 0 ? 0 : kErrParentesis;
}

void VelTom::quita_bcos(char* text) {
  bool comillas = false;
  int out = 0;
  for (int i = 0; text[i] != '\0'; ++i) {
    const char c = text[i];
    if (EsComilla(text, i)) comillas = !comillas;
    if (!comillas && (c == ' ' || c == '\t' || c == ',' || c == '\n')) continue;
    text[out++] = c;
  }
  text[out] = '\0';
}

void VelTom::cierra_corchete(char* text) {
  bool comillas = false;
  for (int i = 0; text[i] != '\0'; ++i) {
    if (EsComilla(text, i)) {
      comillas = !comillas;
    } else if (!comillas && text[i] == ']') {
      text[i] = ')';
      return;
    }
  }
}

void VelTom::pon_comas(char* text) {
  for (char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == kComaEnComillas || c == kComaEnAnidado) *p = ',';
  }
}

void VelTom::mayus(char* text) { u_mayus(text); }

std::int16_t TomEval::Tokens(const char* line) {
  num_atomos_ = 0;
  lleno_ = 0;
  error_ = 0;
  const std::size_t lon = std::strlen(line);
  if (lon > static_cast<std::size_t>(kLonBuffer)) return error_ = kErrExpresion;
  for (std::size_t i = 0; i < lon; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == kComaEnComillas || c == kComaEnAnidado) return error_ = kErrExpresion;
  }
  std::memcpy(work_, line, lon + 1);
  error_ = quita_comas(work_);
  if (error_ == 0) error_ = tomos();
  if (error_ != 0) num_atomos_ = 0;
  return error_;
}

const char* TomEval::Atomo(std::int16_t i) const {
  if (i < 0 || i >= num_atomos_) return "";
  return atomos_ + inicio_atomo_[i];
}

std::int16_t TomEval::tomos() {
  int estado = 0;
  int inicio = 0;  // start of the current stretch
  for (int i = 0;; ++i) {
    const auto c = static_cast<unsigned char>(work_[i]);
    const ClaseLinea clase = ClaseDe(c);
    const int sig = kLinea[estado][clase];
    if (sig == X) return estado <= 2 ? kErrComando : kErrCadena;
    if (sig == 4) {
      // "COM" (reached through the M) is a comment line; a backslash ends the
      // line and what follows it is ignored.
      const bool comentario = estado == 6 && clase == kM;
      if (!comentario && i > inicio) inserta(inicio, i);
      return 0;
    }
    if (Acepta(sig) && i > inicio) {
      inserta(inicio, i);
      inicio = i + 1;
    }
    estado = sig;
    if (clase == kE) return 0;
  }
}

void TomEval::inserta(int inicio, int fin) {
  if (num_atomos_ >= kMaxAtomos) return;
  const int lon = fin - inicio;
  if (lleno_ + lon + 1 > static_cast<int>(sizeof(atomos_))) return;
  char* atomo = atomos_ + lleno_;
  std::memcpy(atomo, work_ + inicio, static_cast<std::size_t>(lon));
  atomo[lon] = '\0';
  quita_bcos(atomo);
  cierra_corchete(atomo);
  if (atomo[0] == '\0') return;  // only blanks: no atom
  pon_comas(atomo);
  if (num_atomos_ == 0) mayus(atomo);
  inicio_atomo_[num_atomos_++] = lleno_;
  lleno_ = static_cast<std::int16_t>(lleno_ + std::strlen(atomo) + 1);
}
