// Analysing one argument into tokens and the postfix conversion (see vel_tok.h).
#include "query/vel_tok.h"

#include <array>
#include <cstring>

#include "platform/path.h"

namespace {

// Token lengths are not stored, so posfija finds the end of a text by searching for this byte from
// its start.
constexpr char kSeparador = '\xFF';

// Character classes of the expression state machine, on the upper-cased
// character. kA is a letter or a blank (and F when a letter follows); kF is F
// not followed by a letter; kD a digit and every character not named here.
enum ClaseExpr : std::uint8_t {
  // The order is that of the columns of kExpr, so a class added or moved here needs the same
  // change in each row. kE is the end of the text, read by the machine like one more character.
  kD, kPunto, kA, kMas, kMenos, kMenor, kMayor, kIgual, kPotencia, kY, kO, kNo,
  kQ, kBarra, kDiv, kPor, kAbre, kCierra, kComa, kCorchete, kSub, kE, kF,
  kNumClasesExpr
};

constexpr std::int8_t X = -1;  // lexical error

// Expression state machine: next state by state and class; X is an error.
// Operand positions are the states 0, 9, 11-14, 16, 19 and 22; operator
// positions 4, 15, 17 and 23.
//                                 d  .   a   +   -   <   >   =   ^   &   |   !   q   \   /   *   (   )   ,   ]   _   E   F
constexpr std::array<std::array<std::int8_t, kNumClasesExpr>, 27> kExpr = {{
    /*  0 */ {{ 1,  2, 24, 14, 14,  5,  X,  X,  X,  X,  X, 18,  6,  X,  X,  X, 22,  X,  X,  X, 24,  4, 25}},
    /*  1 */ {{ 1,  2,  X, 15, 15, 15, 15, 15, 15, 15, 15,  X,  X,  X, 15, 15,  X, 15, 15,  X,  X, 15,  X}},
    /*  2 */ {{ 3,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X}},
    /*  3 */ {{ 3,  X,  X, 15, 15, 15, 15, 15, 15,  X,  X,  X,  X,  X, 15, 15,  X, 15, 15,  X,  X, 15,  X}},
    /*  4 */ {{ X,  X,  X, 13, 16,  9, 12, 19, 16, 16, 16,  X,  X,  X, 16, 16,  X, 23, 16,  X,  X,  4,  X}},
    /*  5 */ {{10,  X, 10,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X}},
    /*  6 */ {{ 6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6, 17,  7,  6,  6,  6,  6,  6,  6,  6,  X,  6}},
    /*  7 */ {{ 6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  8,  7,  6,  6,  6,  6,  6,  6,  6,  X,  6}},
    /*  8 */ {{ 6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6, 17,  7,  6,  6,  6,  6,  6,  6,  6,  X,  6}},
    /*  9 */ {{ 1,  2,  X, 14, 14,  5, 11, 11,  X,  X,  X, 18,  6,  X,  X,  X, 22,  X,  X,  X,  X,  X, 25}},
    /* 10 */ {{10,  X, 10,  X, 10,  X,  4,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X, 10,  X,  X}},
    /* 11 */ {{ 1,  2,  X, 14, 14,  5,  X,  X,  X,  X,  X, 18,  6,  X,  X,  X, 22,  X,  X,  X,  X,  X,  X}},
    /* 12 */ {{ 1,  2,  X, 14, 14,  5,  X, 11,  X,  X,  X, 18,  6,  X,  X,  X, 22,  X,  X,  X,  X,  X, 25}},
    /* 13 */ {{ 1,  2,  X, 14, 14,  5,  X,  X,  X,  X,  X, 18,  6,  X,  X,  X, 22,  X,  X,  X,  X,  X, 25}},
    /* 14 */ {{ 1,  2,  X,  X,  X,  5,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X, 25}},
    /* 15 */ {{ X,  X,  X, 13, 16,  9, 12, 19, 16, 12, 12,  X,  X,  X, 16, 16,  X, 23, 16,  X,  X, 15,  X}},
    /* 16 */ {{ 1,  2,  X, 14, 14,  5,  X,  X,  X,  X,  X, 18,  X,  X,  X,  X, 22,  X,  X,  X,  X,  X, 25}},
    /* 17 */ {{ X,  X,  X, 13,  X, 20, 21, 13,  X,  X,  X,  X,  X,  X,  X,  X,  X, 23,  X,  X,  X, 17,  X}},
    /* 18 */ {{ X,  X,  X,  X,  X,  5,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X}},
    /* 19 */ {{ 1,  2,  X, 14, 14,  5,  X,  X,  X,  X,  X, 18,  X,  X,  X,  X, 22,  X,  X,  X,  X,  X, 25}},
    /* 20 */ {{ X,  X,  X,  X,  X,  5, 11, 11,  X,  X,  X,  X,  6,  X,  X,  X, 22,  X,  X,  X,  X,  X,  X}},
    /* 21 */ {{ X,  X,  X,  X,  X,  5,  X, 11,  X,  X,  X,  X,  6,  X,  X,  X, 22,  X,  X,  X,  X,  X,  X}},
    /* 22 */ {{ 1,  2,  X, 14, 14,  5,  X,  X,  X,  X,  X, 18,  6,  X,  X,  X, 22,  X,  X,  X,  X,  X, 25}},
    /* 23 */ {{ X,  X,  X, 13, 16,  9, 12, 19, 16, 16, 16,  X,  X,  X, 16, 16,  X, 23, 16,  X,  X, 23,  X}},
    /* 24 */ {{24,  X, 24,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X,  X, 24, 26,  X}},
    /* 25 */ {{25,  X,  X, 15, 15, 15, 15, 15, 15,  X,  X,  X,  X,  X, 15, 15,  X, 15, 15,  X,  X, 15,  X}},
    /* 26 */ {{25,  X,  X, 15, 15, 15, 15, 15, 15,  X,  X,  X,  X,  X, 15, 15,  X, 15, 15,  X,  X, 15,  X}},
}};

// States in which a token is complete. 15 and 26 are reached on the character after a number or an
// identifier. The others are reached on the token's own last character: the ">" of a reference
// (4), the second character of a relational operator (11), the closing quote (17) and ")" (23).
// tomos depends on this difference.
constexpr bool Acepta(int estado) {
  return estado == 4 || estado == 11 || estado == 15 || estado == 17 || estado == 23 ||
         estado == 26;
}

// Operator states: the token they accumulated is emitted when they are left
// for a state that does not accept, with this type code (0 = not an operator
// state; 22 is the opening parenthesis).
constexpr std::array<std::uint8_t, 27> kTipoOperadorDeEstado = [] {
  std::array<std::uint8_t, 27> t{};
  // A comparison gets its code from what stood before it: after a number "<" leads from state 15
  // to 9 and gets 27, after a closing quote from 17 to 20 and gets 33.
  t[9] = kTipoMenorNum;
  t[12] = kTipoMayorNum;
  t[13] = kTipoMas;
  t[16] = kTipoOperador;
  t[18] = kTipoNo;
  t[19] = kTipoIgual;
  t[20] = kTipoMenorCad;
  t[21] = kTipoMayorCad;
  t[22] = kTipoParentesis;
  return t;
}();

constexpr char Mayus(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool EsLetra(char c) { return Mayus(c) >= 'A' && Mayus(c) <= 'Z'; }

ClaseExpr ClaseDe(std::string_view texto, std::size_t i) {
  if (i >= texto.size()) return kE;
  const char c = Mayus(texto[i]);
  switch (c) {
    case '.': return kPunto;
    case '+': return kMas;
    case '-': return kMenos;
    case '<': return kMenor;
    case '>': return kMayor;
    case '=': return kIgual;
    case '^': return kPotencia;
    case '&': return kY;
    case '|': return kO;
    case '!': return kNo;
    case '"': return kQ;
    case '\\': return kBarra;
    case '/': return kDiv;
    case '*': return kPor;
    case '(': return kAbre;
    case ')': return kCierra;
    case ',': return kComa;
    case ']': return kCorchete;
    case '_': return kSub;
    case ' ': return kA;
    // One character of lookahead decides: F1 goes through state 25 as a date variable, while the F
    // of FAB is an ordinary letter of an identifier.
    case 'F': return i + 1 < texto.size() && EsLetra(texto[i + 1]) ? kA : kF;
    default: break;
  }
  return EsLetra(c) ? kA : kD;
}

constexpr bool EsOperando(std::uint8_t clase) {
  return clase == 1 || clase == 2 || clase == 3 || clase == 4 || clase == 10 || clase == 11;
}

std::string_view Recorta(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool EsCampo(std::string_view nombre, std::int16_t num_tablas, const tabla* tablas,
             std::int16_t& num_tabla, std::int16_t& num_campo) {
  num_tabla = -1;
  num_campo = -1;
  nombre = Recorta(nombre);
  if (nombre.empty() || nombre.front() != '<' || tablas == nullptr) return false;
  for (std::int16_t t = 0; t < num_tablas; ++t) {
    const tabla& tab = tablas[t];
    if (tab.campos == nullptr) continue;
    for (std::int16_t c = 0; c < tab.num_campos; ++c) {
      const char* ref = tab.campos[c].nombre;
      // The stored name is compared with its angle brackets on. strnlen bounds the read for a name
      // that fills its array without a NUL.
      if (plat::EqualNoCase(nombre, std::string_view(ref, strnlen(ref, sizeof tab.campos[c].nombre)))) {
        num_tabla = t;
        num_campo = c;
        return true;
      }
    }
  }
  return false;
}

// agrega asks for the priority of operands too, so a string constant starting with "(" gets 8.
// That has no effect, as posfija reads the priorities of operators and opening parentheses only.
std::int16_t VelTok::Prioridad(char c, char sig) {
  switch (c) {
    case '(':
    case ')': return 8;
    case '@': return 7;
    case '^': return 6;
    case '*':
    case '/': return 5;
    case '+':
    case '-': return 4;
    case '<': return sig == '=' ? 3 : sig == '>' ? 2 : 1;
    case '>': return sig == '=' ? 3 : 1;
    case '=': return 2;
    default: return 1;
  }
}

// The per-token arrays are not cleared; their entries count only below num_tokens_.
void VelTok::ini() {
  std::memset(textos_, 0, sizeof textos_);
  std::memset(codigo_, 0, sizeof codigo_);
  std::memset(tipos_, 0, sizeof tipos_);
  lleno_ = 0;
  num_tokens_ = 0;
  error_ = 0;
  pos_error_ = 0;
}

// Room is checked before anything is written, so a refused token changes nothing but error_. With
// 255 bytes, 250 of them used, a text of 3 just fits: it ends at byte 252, its separator takes
// 253, and 254 is left for the final separator of the program.
bool VelTok::agrega(std::string_view texto, std::uint8_t clase, std::uint8_t tipo) {
  // The program holds every text and its separator, and one final separator.
  if (num_tokens_ >= kMaxTokens || lleno_ + static_cast<int>(texto.size()) + 2 > kLonBuffer) {
    error_ = kErrLexico;
    return false;
  }
  inicio_[num_tokens_] = static_cast<std::uint8_t>(lleno_);
  prior_[num_tokens_] = static_cast<std::uint8_t>(
      Prioridad(texto.empty() ? '\0' : texto[0], texto.size() > 1 ? texto[1] : '\0'));
  clases_[num_tokens_] = clase;
  tipos_tok_[num_tokens_] = tipo;
  ++num_tokens_;
  std::memcpy(textos_ + lleno_, texto.data(), texto.size());
  lleno_ = static_cast<std::int16_t>(lleno_ + texto.size());
  textos_[lleno_++] = kSeparador;
  return true;
}

// Shunting-yard conversion with a stack of token indexes. For 2+3*4 the numbers go straight out,
// "+" (priority 4) waits, "*" (5) is stacked above it, and the end empties the stack: 2 3 4 * +.
// Each token is stacked and copied at most once, so pila and codigo_ are large enough for a full
// record.
std::int16_t VelTok::posfija() {
  int pila[kMaxTokens];
  int alto = 0;
  int lleno = 0;
  int n = 0;
  auto sale = [&](int k) {
    const char* t = textos_ + inicio_[k];
    const char* fin = static_cast<const char*>(std::memchr(t, kSeparador, textos_ + lleno_ - t));
    const auto lon = static_cast<std::size_t>(fin - t) + 1;
    std::memcpy(codigo_ + lleno, t, lon);
    lleno += static_cast<int>(lon);
    tipos_[n++] = static_cast<char>(tipos_tok_[k]);
  };
  for (int k = 0; k < num_tokens_; ++k) {
    const std::uint8_t clase = clases_[k];
    if (EsOperando(clase)) {
      sale(k);
    } else if (clase == kClaseAbre) {
      pila[alto++] = k;
    } else if (clase == kClaseCierra) {
      while (alto > 0 && prior_[pila[alto - 1]] != 8) sale(pila[--alto]);
      if (alto == 0) return error_ = kErrClasifica;
      // The "(" is dropped without being copied, so the program holds no parentheses; the token
      // order alone carries the grouping.
      --alto;
    } else {
      // Equal priority also leaves the stack, which groups from the left: 8-3-2 becomes 8 3 - 2 -,
      // and 2^3^2 means (2^3)^2. An open "(" has the highest priority, so it needs its own test,
      // or the next operator would take it out.
      while (alto > 0 && prior_[pila[alto - 1]] != 8 && prior_[pila[alto - 1]] >= prior_[k]) {
        sale(pila[--alto]);
      }
      pila[alto++] = k;
    }
  }
  while (alto > 0) {
    const int k = pila[--alto];
    if (prior_[k] == 8) return error_ = kErrClasifica;
    sale(k);
  }
  codigo_[lleno] = kSeparador;
  tipos_[n] = '\0';
  return 0;
}

// posfija and calcula_tipo_res work on the complete token record, so they run only after tomos has
// succeeded. Marks in usadas are set but not cleared here, and they stay when a later token fails,
// so clearing the array is up to the caller.
std::int16_t TokEval::Items(const char* texto, const InfTablaVars* inf, const TablaVars* vars,
                            std::int16_t num_tablas, const tabla* tablas, char* usadas) {
  ini();
  inf_ = inf;
  vars_ = vars;
  num_tablas_ = num_tablas;
  tablas_ = tablas;
  usadas_ = usadas;
  // Stays -1 for an empty argument, which is valid and has no tokens, and for failures other than
  // an unknown reference, which sets 0.
  tipo_ultimo_ = -1;
  tipo_res_ = kResNumero;
  if (tomos(texto != nullptr ? texto : "") != 0) return error_;
  if (num_tokens_ > 0) {
    if (posfija() != 0) return error_;
    calcula_tipo_res();
    tipo_ultimo_ = static_cast<std::uint8_t>(tipos_[std::strlen(tipos_) - 1]);
  }
  return error_;
}

// The pending characters are a window of lon characters from acumulado. For 2+3, "2" leads to
// state 1, and "+" to 15, which appends "2" and reads "+" again, now reaching 13. "3" leaves 13,
// so "+" is appended with code 29 and "3" starts a new window. The end of the text closes it
// through 15, is read once more with an empty window, and returns 0.
std::int16_t TokEval::tomos(std::string_view texto) {
  int estado = 0;
  std::size_t acumulado = 0;  // start of the characters since the last token
  std::size_t lon = 0;        // and their number
  for (std::size_t i = 0;;) {
    const ClaseExpr clase = ClaseDe(texto, i);
    const int sig = kExpr[estado][clase];
    if (sig == X) {
      // For 2+ this is 2, the length of the text, as the missing operand is noticed only at the
      // end.
      pos_error_ = static_cast<std::int16_t>(i);
      return error_ = kErrLexico;
    }
    if (!Acepta(sig)) {
      // An operator is emitted one character late: after "<" in state 9, "=" makes "<=" by way of
      // 11, while a digit shows that "<" stood alone. A sign in state 14 has code 0 and so stays
      // in front of its number or reference.
      if (lon > 0 && kTipoOperadorDeEstado[estado] != 0) {
        const std::uint8_t tipo = kTipoOperadorDeEstado[estado];
        if (!agrega(texto.substr(acumulado, lon), estado == 22 ? kClaseAbre : kClaseOperador, tipo)) {
          return error_;
        }
        lon = 0;
      }
      if (lon == 0) acumulado = i;
      ++lon;
      estado = sig;
      ++i;
      continue;
    }
    if ((sig == 15 || sig == 26) && lon > 0) {
      // A number ends before the character that showed its end; that
      // character is read again from the state reached.
      if (!analiza_item(sig, texto.substr(acumulado, lon))) return error_;
      lon = 0;
      estado = sig;
      continue;
    }
    if (clase == kE) return 0;
    if (lon == 0) acumulado = i;
    ++lon;
    // The token includes the current character, so the window grows before the call and i moves on
    // after it.
    if (!analiza_item(sig, texto.substr(acumulado, lon))) return error_;
    lon = 0;
    estado = sig;
    ++i;
  }
}

void TokEval::calcula_tipo_res() {
  tipo_res_ = kResNumero;
  for (int k = 0; k < num_tokens_; ++k) {
    const std::uint8_t t = tipos_tok_[k];
    if (t == kTipoCadena || t == kTipoCampoCadena) {
      tipo_res_ = kResTexto;
      return;
    }
    // The loop goes on, because a text token further along still outranks the date.
    if (t == kTipoFecha) tipo_res_ = kResFecha;
  }
}

bool NewTokEval::analiza_item(int estado, std::string_view token) {
  switch (estado) {
    case 15:
      return agrega_numero(token, kTipoNumero);
    case 26:
      return agrega_numero(token, kTipoParentesis);
    case 17:
      return agrega_cadena(token);
    case 4:
      return agrega_referencia(token);
    case 11:
      return agrega(token, kClaseOperador2, kTipoRelacional);
    case 23:
      return agrega(token, kClaseCierra, kTipoParentesis);
    default:
      error_ = kErrClasifica;
      return false;
  }
}

// The "*" has priority 5, so a power binds tighter: -<a>^2 becomes -1 <a> 2 ^ *, the negative of
// the square. A plain number keeps its sign in its text, so -3^2 squares -3.
bool NewTokEval::agrega_menos_uno() {
  return agrega("-1", kClaseNumero, kTipoNumero) && agrega("*", kClaseOperador, kTipoOperador);
}

bool NewTokEval::agrega_numero(std::string_view token, std::uint8_t tipo) {
  const bool signo = token.size() > 1 && (token[0] == '+' || token[0] == '-');
  // A date variable does not keep its sign in the text: -F1 becomes -1 * F1, and +F1 just F1.
  if (signo && Mayus(token[1]) == 'F') {
    if (token[0] == '-' && !agrega_menos_uno()) return false;
    token.remove_prefix(1);
  }
  const bool fecha = tipo == kTipoParentesis
                         ? Mayus(token[0]) == 'F'
                         : Mayus(token[0]) == 'F' || (token.size() > 1 && Mayus(token[1]) == 'F');
  return agrega(token, kClaseNumero, fecha ? kTipoVarFecha : tipo);
}

bool NewTokEval::agrega_cadena(std::string_view token) {
  // The text between the quotes, each \" read as a quote.
  char texto[kLonBuffer];
  std::size_t n = 0;
  // State 17 is reached only at the closing quote, so the token has at least 2 characters; ""
  // gives an empty text that still counts as a token.
  const std::string_view dentro = token.substr(1, token.size() - 2);
  if (dentro.size() >= sizeof texto) {
    error_ = kErrLexico;
    return false;
  }
  for (std::size_t i = 0; i < dentro.size(); ++i) {
    // Only a backslash right before a quote is skipped; the one in a\b stays.
    if (dentro[i] == '\\' && i + 1 < dentro.size() && dentro[i + 1] == '"') ++i;
    texto[n++] = dentro[i];
  }
  return agrega(std::string_view(texto, n), kClaseCadena, kTipoCadena);
}

bool NewTokEval::agrega_referencia(std::string_view token) {
  const bool menos = token[0] == '-';
  if (token[0] == '-' || token[0] == '+') token.remove_prefix(1);
  if (menos && !agrega_menos_uno()) return false;

  // The name between the angle brackets names a variable (19 characters) ...
  const std::string_view nombre = token.substr(1, token.size() - 2);
  if (inf_ != nullptr && vars_ != nullptr) {
    for (std::int16_t v = 0; v < inf_->num_vars; ++v) {
      const char* var = vars_[v].nombre;
      const std::string_view nom_var(var, strnlen(var, sizeof vars_[v].nombre));
      // Variable names are stored without brackets and compared with regard to case, unlike field
      // names. The given name is first cut to the stored size, so a longer one matches by its
      // leading characters. The first match returns, so a variable hides a field of the same name.
      if (!nom_var.empty() && nombre.substr(0, sizeof vars_[v].nombre) == nom_var) {
        return agrega(token, kClaseReferencia, static_cast<std::uint8_t>(vars_[v].tipo));
      }
    }
  }
  // ... or a field of the tables.
  std::int16_t t = -1;
  std::int16_t c = -1;
  if (!EsCampo(token, num_tablas_, tablas_, t, c)) {
    tipo_ultimo_ = 0;
    error_ = kErrClasifica;
    return false;
  }
  if (usadas_ != nullptr) usadas_[t] = 1;
  // Kept when there are no variables or the index read below is out of range. Otherwise the field
  // takes the type of a variable: the one at indices[0] for the listed field types, the one at
  // indices[4] for the others.
  std::uint8_t tipo = kTipoCampoNumerico;
  if (inf_ != nullptr && vars_ != nullptr) {
    switch (tablas_[t].campos[c].tipo) {
      case 1: case 2: case 3: case 15: case 23: case 24: case 31: case 33: {
        const std::int16_t v = inf_->indices[0];
        if (v >= 0 && v < inf_->num_vars) tipo = static_cast<std::uint8_t>(vars_[v].tipo);
        break;
      }
      default: {
        const std::int16_t v = inf_->indices[4];
        if (v >= 0 && v < inf_->num_vars) tipo = static_cast<std::uint8_t>(vars_[v].tipo);
        break;
      }
    }
  }
  return agrega(token, kClaseReferencia, tipo);
}
