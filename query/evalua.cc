// Evaluating compiled formulas (see evalua.h).
#include "query/evalua.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

#include "base/picture_mask.h"
#include "query/lee_campo.h"
#include "query/posicion.h"

namespace {

// The operator table: the first entry whose character matches and whose
// operand types are those of the two top values, in either order, applies.
constexpr std::array<OperatorEntry, 15> kOperadores = {{
    {kValNumero, kValNumero, '+', kValNumero, OperatorEntry::kAritmetica},
    {kValNumero, kValNumero, '-', kValNumero, OperatorEntry::kAritmetica},
    {kValNumero, kValNumero, '*', kValNumero, OperatorEntry::kAritmetica},
    {kValNumero, kValNumero, '/', kValNumero, OperatorEntry::kAritmetica},
    {kValNumero, kValNumero, '^', kValNumero, OperatorEntry::kAritmetica},
    {kValTexto, kValNumero, '+', kValTexto, OperatorEntry::kTextoNumero},
    {kValNumero, kValNumero, '>', kValNumero, OperatorEntry::kLogica},
    {kValNumero, kValNumero, '<', kValNumero, OperatorEntry::kLogica},
    {kValNumero, kValNumero, '=', kValNumero, OperatorEntry::kLogica},
    {kValNumero, kValNumero, '&', kValNumero, OperatorEntry::kLogica},
    {kValNumero, kValNumero, '|', kValNumero, OperatorEntry::kLogica},
    {kValTexto, kValTexto, '<', kValNumero, OperatorEntry::kComparaTexto},
    {kValTexto, kValTexto, '>', kValNumero, OperatorEntry::kComparaTexto},
    {kValTexto, kValTexto, '=', kValNumero, OperatorEntry::kComparaTexto},
    {kValTexto, kValTexto, '+', kValTexto, OperatorEntry::kConcatena},
}};

// A text field pushes at most this many bytes.
constexpr int kMaxTextoCampo = 99;

// Longest text of a number laid in kMascNumero.
constexpr int kLonNumeroTexto = sizeof kMascNumero - 1;

// Room for the texts on the stack: every value may be of the longest length.
constexpr int kLonTextos = 4 * kLonTextoEval;

// A text value is a range of EvalState::textos, given by start and length; a number uses only
// numero and owns no bytes there.
struct Valor {
  std::uint8_t tipo;  // kValNumero or kValTexto
  std::uint16_t inicio;
  std::uint16_t lon;
  double numero;
};

// Working memory shared by all evaluations through g_estado. A result may point into textos, so
// its text must be used or copied before the next evaluation writes there.
struct EvalState {
  TablaVars* vars = nullptr;
  char trabajo[kLonTrabajo];
  // The stack: its values, and their texts one after the other in stack order.
  Valor pila[Programa::kMaxPasos];
  char textos[kLonTextos];
};

// Created by IniVarsEval and deleted by LiberaEvalState. While it is null, EvaluaPrograma answers
// -48 and evalua -1.
EvalState* g_estado = nullptr;

// The number as the text of a numeric value; answers its length.
int TextoNumero(double numero, char* destino) {
  u_picmasc(kMascNumero, 3, &numero, destino);
  return static_cast<int>(std::strlen(destino));
}

// Byte-wise comparison of the first n characters, a shorter text ending in a
// zero byte as a C string does.
int Compara(std::string_view a, std::string_view b, std::size_t n) {
  const std::size_t m = std::min({a.size(), b.size(), n});
  const int r = std::memcmp(a.data(), b.data(), m);
  // A tie within m bytes is final when n was reached. "AB" and "ABC" give 0 for n = 2, but -1 for
  // n = 3, where the shorter text comes first.
  if (r != 0 || m == n || a.size() == b.size()) return r;
  return a.size() < b.size() ? -1 : 1;
}

// Division by zero gives 0 instead of an infinity. The operator table lets only + - * / ^ arrive
// here, so the default case is the power.
double Aritmetica(char op, double a, double b) {
  switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/': return b == 0 ? 0 : a / b;
    default: return std::pow(a, b);
  }
}

// op2 is the second character of a two-character comparison. True becomes 1 and false 0, so the
// result can be an operand of further arithmetic; the default case is '|'.
double Logica(char op, char op2, double a, double b) {
  switch (op) {
    case '<':
      if (op2 == '=') return a <= b;
      if (op2 == '>') return !Iguales(a, b);
      return a < b;
    case '>':
      if (op2 == '=') return a >= b;
      return a > b;
    case '=': return a == b;
    case '&': return a != 0 && b != 0;
    default: return a != 0 || b != 0;
  }
}

double ComparaTexto(char op, char op2, std::string_view a, std::string_view b) {
  const std::size_t m = std::min(a.size(), b.size());
  const std::size_t M = std::max(a.size(), b.size());
  switch (op) {
    case '<':
      if (op2 == '=') return Compara(a, b, m) <= 0;
      if (op2 == '>') return Compara(a, b, m) != 0;
      return Compara(a, b, m) < 0;
    case '>':
      if (op2 == '=') return Compara(a, b, M) >= 0;
      return Compara(a, b, m) > 0;
    default:
      // With equal lengths M is the whole length, so every byte takes part in the comparison.
      return a.size() == b.size() && Compara(a, b, M) == 0;
  }
}

// The stack machine over one decoded program.
class Maquina {
 public:
  // A machine serves one evaluation: its stack starts empty, while the buffers behind it belong to
  // the shared state.
  Maquina(EvalState& e, char** records) : e_(e), records_(records) {}

  // Operands come before their operator. The steps 2, 3, 4, *, + leave 2 3 4, then 2 12, then 14
  // on the stack.
  void Ejecuta(const Programa& prog) {
    for (int k = 0; k < prog.num_pasos; ++k) {
      const Paso& paso = prog.pasos[k];
      switch (paso.clase) {
        case Paso::kConstante:
          PushNumero(paso.numero);
          break;
        case Paso::kCadena:
          PushTexto(std::string_view(prog.codigo + paso.inicio, paso.lon));
          break;
        case Paso::kCampo: {
          // LeeCampo is handed the work buffer trabajo at each call, so a field's text is copied
          // to the stack at once, before another field is read.
          const ValorCampo v = Campo(paso);
          if (v.es_texto) {
            PushTexto(std::string_view(v.texto, std::min<int>(v.lon, kMaxTextoCampo)));
          } else {
            PushNumero(v.numero);
          }
          break;
        }
        case Paso::kNada:
          break;
        case Paso::kOperador:
          Aplica(paso.op, paso.op2);
          break;
      }
    }
  }

  // The value at the bottom of the stack (the number 0 when it is empty).
  void Fin(ResultadoEval& r) const {
    // The bottom value is taken, not the top one, so values left above it do not count. A text
    // result also carries its length as its number: "abc" gives 3.
    if (alto_ > 0 && e_.pila[0].tipo == kValTexto) {
      const Valor& v = e_.pila[0];
      r = ResultadoEval{e_.textos + v.inicio, v.lon, static_cast<double>(v.lon), 1, false};
      return;
    }
    r = ResultadoEval{"", 0, alto_ > 0 ? e_.pila[0].numero : 0, 0, true};
  }

  ValorCampo Campo(const Paso& paso) const {
    if (paso.campo == nullptr) return ValorCampo{"", 0, 0, true};
    // A position outside the record array, or a null array, hands LeeCampo a null record instead
    // of indexing out of range.
    const char* registro = paso.posicion >= 0 && paso.posicion < kNumRegistros && records_ != nullptr
                               ? records_[paso.posicion]
                               : nullptr;
    return LeeCampo(*paso.campo, registro, e_.trabajo);
  }

 private:
  void PushNumero(double numero) {
    // A value that finds the stack full is dropped without a report.
    if (alto_ >= Programa::kMaxPasos) return;
    e_.pila[alto_++] = Valor{kValNumero, 0, 0, numero};
  }

  // Pushes an empty text and answers it, to be filled with Agrega.
  Valor& PushVacio() {
    // There is no check for room here: PushTexto checks first, and the number-and-text case of
    // Aplica has just popped two values.
    Valor& v = e_.pila[alto_++];
    v = Valor{kValTexto, static_cast<std::uint16_t>(fin_), 0, 0};
    return v;
  }

  void PushTexto(std::string_view s) {
    if (alto_ >= Programa::kMaxPasos) return;
    Agrega(PushVacio(), s);
  }

  // Appends s to the top text v, cut to kMaxTexto and to the room left.
  void Agrega(Valor& v, std::string_view s) {
    // v must be the last text on the stack, because the bytes go to fin_, which has to be the end
    // of v. What exceeds either limit is dropped.
    const std::size_t cabe = std::min<std::size_t>(kMaxTexto - v.lon, kLonTextos - fin_);
    const std::size_t n = std::min(s.size(), cabe);
    std::memmove(e_.textos + fin_, s.data(), n);
    v.lon = static_cast<std::uint16_t>(v.lon + n);
    fin_ += static_cast<int>(n);
  }

  void Pop() {
    const Valor& v = e_.pila[--alto_];
    // The top text is also the last one in textos, so going back to its start releases exactly its
    // bytes.
    if (v.tipo == kValTexto) fin_ = v.inicio;
  }

  std::string_view Texto(const Valor& v) const { return {e_.textos + v.inicio, v.lon}; }

  void Aplica(char op, char op2) {
    // An operator without two operands is ignored and the stack stays as it is.
    if (alto_ < 2) return;
    Valor& a = e_.pila[alto_ - 2];
    Valor& b = e_.pila[alto_ - 1];
    const OperatorEntry* entrada = nullptr;
    for (const OperatorEntry& o : kOperadores) {
      // Accepting both orders lets the single text-and-number entry for '+' serve number + text as
      // well.
      if (o.op == op && ((o.izq == a.tipo && o.der == b.tipo) || (o.izq == b.tipo && o.der == a.tipo))) {
        entrada = &o;
        break;
      }
    }
    // Without an entry both operands stay. For a text "A" and a number 2 with '*', the stack keeps
    // both, and Fin answers "A" if nothing else follows.
    if (entrada == nullptr) return;
    switch (entrada->operacion) {
      case OperatorEntry::kAritmetica: {
        const double r = Aritmetica(op, a.numero, b.numero);
        // Numbers own no text, so lowering alto_ is enough and fin_ stays. The result overwrites a
        // in place.
        --alto_;
        a.numero = r;
        break;
      }
      case OperatorEntry::kLogica: {
        const double r = Logica(op, op2, a.numero, b.numero);
        --alto_;
        a.numero = r;
        break;
      }
      case OperatorEntry::kComparaTexto: {
        // Compared before the pops, as the views point into the stack's texts. Popping b and then
        // a brings fin_ back to the start of a.
        const double r = ComparaTexto(op, op2, Texto(a), Texto(b));
        Pop();
        Pop();
        PushNumero(r);
        break;
      }
      case OperatorEntry::kConcatena:
        // b's text follows a's: the two become one.
        a.lon = static_cast<std::uint16_t>(std::min<int>(a.lon + b.lon, kMaxTexto));
        // No bytes are copied: "AB" at 0 and "CD" at 2 already read "ABCD", so length and end
        // become 4. Setting fin_ from a also gives back the bytes cut off by kMaxTexto.
        fin_ = a.inicio + a.lon;
        --alto_;
        break;
      case OperatorEntry::kTextoNumero: {
        char numero[kLonNumeroTexto + 1];
        if (a.tipo == kValTexto) {
          const int lon = TextoNumero(b.numero, numero);
          // b is a number without bytes, so fin_ is still the end of a and the digits can be
          // appended directly.
          --alto_;
          Agrega(a, std::string_view(numero, static_cast<std::size_t>(lon)));
        } else {
          // The number comes first: its text goes where b's text starts, and
          // b's text moves after it.
          const int lon = TextoNumero(a.numero, numero);
          const std::string_view texto_b = Texto(b);
          char copia[kLonTextoEval];
          // The copy is needed because the new text starts where b's text lies; writing the number
          // there would overwrite it. Order is kept: number first, then text.
          std::memcpy(copia, texto_b.data(), texto_b.size());
          const std::size_t lon_b = texto_b.size();
          Pop();
          Pop();
          Valor& r = PushVacio();
          Agrega(r, std::string_view(numero, static_cast<std::size_t>(lon)));
          Agrega(r, std::string_view(copia, lon_b));
        }
        break;
      }
    }
  }

  EvalState& e_;
  char** records_;
  // Number of values on the stack, which is also the index of the next free slot.
  int alto_ = 0;
  int fin_ = 0;  // end of the texts on the stack
};

// The value of a program of one token.
void UnToken(const Maquina& m, const Programa& prog, ResultadoEval& r) {
  const Paso& paso = prog.pasos[0];
  switch (paso.clase) {
    case Paso::kCadena:
      // The text points into the program's code and is not copied, so that code must outlive the
      // result.
      r = ResultadoEval{prog.codigo + paso.inicio, paso.lon, static_cast<double>(paso.lon), 1, false};
      return;
    case Paso::kCampo: {
      // A field gives its bytes as its text, whatever its type.
      const ValorCampo v = m.Campo(paso);
      const auto tipo = paso.campo != nullptr ? static_cast<std::uint8_t>(paso.campo->tipo) : 0;
      // Here tipo is the field's own type, not the 0 or 1 of the other results. The last value,
      // false, makes TextoResultado copy the bytes even of a numeric field.
      r = ResultadoEval{v.texto, v.lon, v.numero, static_cast<std::uint8_t>(tipo), false};
      return;
    }
    case Paso::kConstante:
      r = ResultadoEval{"", 0, paso.numero, 0, true};
      return;
    // A lone operator, or a step that does nothing, gives the number 0.
    default:
      r = ResultadoEval{"", 0, 0, 0, true};
      return;
  }
}

void Evalua(EvalState& e, const Programa& prog, ResultadoEval& r, char** records) {
  Maquina m(e, records);
  // A single step skips the stack, so a field on its own is not cut to kMaxTextoCampo as it would
  // be inside a longer formula. A program of no steps goes through the machine and gives 0.
  if (prog.num_pasos == 1) {
    UnToken(m, prog, r);
    return;
  }
  m.Ejecuta(prog);
  m.Fin(r);
}

// Default code and its types, given by da_cad and da_tip when the item is absent. Decodifica reads
// the two together, so they must be changed together.
constexpr char kCodigoCero[] = "0.0\xFF";
constexpr char kTiposCero[] = "\x04";

// Counts from 0: n = 1 is the second item. A negative n, or a list that ends too early, gives
// null.
const Lis_item* Enesimo(std::int16_t n, const Lis_item* item) {
  for (; item != nullptr && n > 0; --n) item = item->sig;
  return n == 0 ? item : nullptr;
}

}  // namespace

int IniVarsEval(TablaVars* vars) {
  // Later calls keep the existing buffers and only replace the table pointer.
  if (g_estado == nullptr) {
    g_estado = new (std::nothrow) EvalState;
    if (g_estado == nullptr) return -1;
  }
  g_estado->vars = vars;
  return 1;
}

void SueltaVarsEval(const TablaVars* vars) {
  // Only the table now registered is released; a call for an older one leaves its successor in
  // place.
  if (g_estado != nullptr && g_estado->vars == vars) g_estado->vars = nullptr;
}

void LiberaEvalState() {
  delete g_estado;
  g_estado = nullptr;
}

int evalua(const char* codigo, const char* tipos, double& numero, char* texto,
           std::uint8_t& tipo, const tabla* tablas, char** records, std::int16_t num_tablas) {
  numero = 0;
  if (g_estado == nullptr) {
    texto[0] = '\0';
    tipo = 0;
    return -1;
  }
  Programa prog;
  // The code is decoded anew at every call. The program is local, but its texts lie in codigo, and
  // r is turned into text before returning.
  Decodifica(codigo, tipos, tablas, num_tablas, prog);
  ResultadoEval r;
  EvaluaPrograma(r, prog, tablas, records, num_tablas);
  // texto needs kMaxTexto + 1 bytes, for the final zero.
  TextoResultado(r, texto, kMaxTexto);
  numero = r.numero;
  tipo = r.tipo;
  return 1;
}

Programa* ProgramaDe(Codigo* codigo) {
  // The formula is the second item of the list, the one da_cad and da_tip find with n = 1. The
  // pointer returned still belongs to that item.
  const Lis_item* primero = codigo != nullptr && codigo->arbol != nullptr ? codigo->arbol->item : nullptr;
  const Lis_item* formula = primero != nullptr ? primero->sig : nullptr;
  return formula != nullptr ? formula->programa.get() : nullptr;
}

int EvaluaPrograma(ResultadoEval& res, Programa& prog, const tabla* tablas, char** records,
                   std::int16_t num_tablas) {
  if (g_estado == nullptr) {
    res = ResultadoEval{"", 0, 0, 0, false};
    return -48;
  }
  // Fields are resolved before each evaluation, against the tables of this call.
  Resuelve(prog, tablas, num_tablas);
  Evalua(*g_estado, prog, res, records);
  return 0;
}

const Paso* CampoUnico(Programa& prog, const tabla* tablas, std::int16_t num_tablas) {
  Resuelve(prog, tablas, num_tablas);
  // The step returned lies inside prog and lives only as long as it does.
  const bool campo = prog.num_pasos == 1 && prog.pasos[0].clase == Paso::kCampo && prog.pasos[0].campo != nullptr;
  return campo ? &prog.pasos[0] : nullptr;
}

bool EstadoEval() { return g_estado != nullptr; }

int EvaluaLinea(ResultadoEval& res, Codigo* codigo, const tabla* tablas, char** records,
                std::int16_t num_tablas) {
  if (Programa* prog = ProgramaDe(codigo)) return EvaluaPrograma(res, *prog, tablas, records, num_tablas);
  // A missing atom (or one without its decoded program) is decoded for this
  // evaluation from its code or the default code; the texts of its steps lie
  // in that code.
  const Lis_item* primero = codigo != nullptr && codigo->arbol != nullptr ? codigo->arbol->item : nullptr;
  std::int16_t encontrado = 0;
  Programa prog;
  // Both calls use the same index on the same list, so code and types come from one item, or both
  // are the defaults.
  Decodifica(da_cad(1, primero, encontrado), da_tip(1, primero, encontrado), tablas, num_tablas, prog);
  return EvaluaPrograma(res, prog, tablas, records, num_tablas);
}

int TextoResultado(const ResultadoEval& res, char* destino, int max) {
  if (res.texto_numero) {
    char numero[kLonNumeroTexto + 1];
    // destino must hold max + 1 bytes. With max 3 a longer text keeps its first 3 characters and
    // the answer is 3.
    const int lon = std::min(TextoNumero(res.numero, numero), max);
    std::memcpy(destino, numero, static_cast<std::size_t>(lon));
    destino[lon] = '\0';
    return lon;
  }
  const int lon = std::min(res.texto_lon, max);
  std::memcpy(destino, res.texto, static_cast<std::size_t>(lon));
  destino[lon] = '\0';
  return lon;
}

int ejecuta(Resultado& res, Codigo* codigo, const tabla* tablas, char** records,
            std::int16_t num_tablas) {
  ResultadoEval r;
  const int rc = EvaluaLinea(r, codigo, tablas, records, num_tablas);
  res.numero = r.numero;
  res.tipo = r.tipo;
  // One byte of res.texto is kept for the final zero. The text is filled in even when rc reports a
  // missing state; it is then empty.
  TextoResultado(r, res.texto, kLonResultado - 1);
  return rc;
}

// The tolerance is absolute, whatever the size of the numbers: 1 and 1.0000005 count as equal, 1
// and 1.00001 do not.
bool Iguales(double a, double b) { return std::fabs(a - b) <= 0.000001; }

const char* da_cad(std::int16_t n, const Lis_item* item, std::int16_t& encontrado) {
  const Lis_item* i = Enesimo(n, item);
  encontrado = i != nullptr;
  // The answer is the item's own code or the default one; encontrado (1 or 0) tells them apart.
  return i != nullptr ? i->codigo : kCodigoCero;
}

const char* da_tip(std::int16_t n, const Lis_item* item, std::int16_t& encontrado) {
  const Lis_item* i = Enesimo(n, item);
  encontrado = i != nullptr;
  return i != nullptr ? i->tipos : kTiposCero;
}

std::int16_t da_tip(char tipo) {
  // The cast keeps bytes above 127 from being negative where char is signed. Types 25-29 and 31-35
  // give 2; 30, between the ranges, gives 1.
  const auto t = static_cast<std::uint8_t>(tipo);
  return (t >= 25 && t <= 29) || (t >= 31 && t <= 35) ? 2 : 1;
}
