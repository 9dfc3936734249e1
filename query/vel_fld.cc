// Typed values (see vel_fld.h).
#include "query/vel_fld.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "query/vel_fto.h"

namespace {

// The value clamped to [lo, hi]; NaN becomes 0.
long double Clamp(long double v, long double lo, long double hi) {
  // NaN fails both comparisons below and would reach the integer casts of StoreInt, where
  // converting it is undefined.
  if (std::isnan(v)) return 0;
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

template <typename T>
void Store(void* valor, T v) {
  // Copying bytes puts no alignment demand on valor, which writing through a T pointer would.
  std::memcpy(valor, &v, sizeof v);
}

template <typename T>
T Load(void* valor) {
  T v;
  std::memcpy(&v, valor, sizeof v);
  return v;
}

// An integer of 1, 2 or 4 bytes in the storage types T1, T2 and T4; false
// for any other size.
template <typename T1, typename T2, typename T4>
bool StoreInt(int size, void* valor, long double c) {
  // The cast drops the fraction (12.9 gives 12, -12.9 gives -12) and is defined only when the
  // result fits, so callers clamp first. Another size leaves valor untouched, and the callers then
  // zero it through VelNum::AssignValue.
  switch (size) {
    case 1: Store(valor, static_cast<T1>(c)); return true;
    case 2: Store(valor, static_cast<T2>(c)); return true;
    case 4: Store(valor, static_cast<T4>(c)); return true;
    default: return false;
  }
}

// The integer of 1, 2 or 4 bytes stored as T1, T2 or T4; 0 for any other size.
template <typename T1, typename T2, typename T4>
long double LoadInt(int size, void* valor) {
  // The storage type decides the sign: a byte 0xFF is -1 as int8_t and 255 as uint8_t.
  switch (size) {
    case 1: return Load<T1>(valor);
    case 2: return Load<T2>(valor);
    case 4: return Load<T4>(valor);
    default: return 0;
  }
}

}  // namespace

// ---- VelFld ----

VelFld::VelFld(void* valor, uint16_t tipo, const void* dflt)
    : valor_(valor), tipo_(static_cast<int16_t>(tipo)), tipoDflt_(0) {
  // Only the address is kept, so the caller's default has to outlive this object.
  dflt_.ptr = dflt;
}

VelFld::VelFld(void* valor, uint16_t tipo, const void* dflt, int tamano_dflt)
    : valor_(valor), tipo_(static_cast<int16_t>(tipo)), tipoDflt_(1) {
  // Zeroed first, so a default shorter than 8 bytes is followed by zeros and a null one reads as
  // zero.
  std::memset(dflt_.bytes, 0, sizeof dflt_.bytes);
  if (dflt != nullptr && tamano_dflt > 0) {
    std::memcpy(dflt_.bytes, dflt,
                static_cast<size_t>(tamano_dflt < 8 ? tamano_dflt : 8));
  }
}

// For a copied default the pointer leads into this object and is good only while it lives;
// otherwise it is the caller's own address, null included.
const void* VelFld::RetDflt() const {
  return tipoDflt_ == 0 ? dflt_.ptr : static_cast<const void*>(dflt_.bytes);
}

short VelFld::SetValue(const char* text) { return SetValueB(text, valor_); }

// Fits the text to the field: with a size of 5, HOLA is followed by one zero byte, while SALUDO is
// cut to SALUD with no terminator. A null text clears the field.
short VelFld::SetValueB(const char* text, void* valor) {
  if (valor == nullptr) return 0;
  const size_t n = static_cast<size_t>(GetTamano());
  const size_t len = text != nullptr ? strnlen(text, n) : 0;
  if (len > 0) std::memcpy(valor, text, len);
  std::memset(static_cast<char*>(valor) + len, 0, n - len);
  return 1;
}

char* VelFld::GetValue(char* out) { return GetValueB(out, valor_); }

// Copies the raw field and adds no terminator, so out needs GetTamano bytes and a text that fills
// the field comes back unterminated.
char* VelFld::GetValueB(char* out, void* valor) {
  if (out != nullptr && valor != nullptr) {
    std::memcpy(out, valor, static_cast<size_t>(GetTamano()));
  }
  return out;
}

// ---- VelChar ----

VelChar::VelChar(char* valor, int tamano, const char* dflt)
    : VelFld(valor, static_cast<uint16_t>((tamano & kTipoTamano) | kTipoTexto), dflt) {}

// ---- VelNum ----

VelNum::VelNum(void* valor, uint16_t tipo, const void* dflt, VelFtoNum* fto)
    : VelFld(valor, tipo, dflt), fto_(fto) {}

VelNum::VelNum(void* valor, uint16_t tipo, const void* dflt, int tamano_dflt, VelFtoNum* fto)
    : VelFld(valor, tipo, dflt, tamano_dflt), fto_(fto) {}

short VelNum::SetValue(const char* text) { return SetValueB(text, valor_); }

short VelNum::SetValueB(const char* text, void* valor) {
  if (text == nullptr || valor == nullptr) return 0;
  // strtold reads the leading number and gives 0 when there is none; a * anywhere in the text asks
  // for the largest permitted value instead.
  const long double n =
      std::strchr(text, '*') != nullptr ? RetMax() : std::strtold(text, nullptr);
  // Remembers the minus of a text such as -0.00, which VelDbl::GetValueB puts back in front of a
  // zero.
  signo_ = std::strchr(text, '-') != nullptr && n == 0 ? 1 : 0;
  // Written as a negated test so that NaN is refused too. On refusal valor keeps its old content.
  if (!(RetMin() <= n && n <= RetMax())) return 0;
  AssignValue(n, valor);
  return 1;
}

long double VelNum::RetMin() {
  const long double lim = LimInf();
  if (fto_ == nullptr) return lim;
  // The tighter limit wins: a format minimum of -10 over a type minimum of 0 gives 0. RetMax does
  // the same from above.
  return fto_->GetMin() > lim ? fto_->GetMin() : lim;
}

long double VelNum::RetMax() {
  const long double lim = LimSup();
  if (fto_ == nullptr) return lim;
  return fto_->GetMax() < lim ? fto_->GetMax() : lim;
}

void VelNum::AssignValue(long double, void* valor) {
  if (valor != nullptr) std::memset(valor, 0, static_cast<size_t>(GetTamano()));
}

// With both limits at 0 no number but 0 lies in the range, whatever the format says.
long double VelNum::LimInf() { return 0; }
long double VelNum::LimSup() { return 0; }
long double VelNum::CopyValue() { return CopyValueB(valor_); }
long double VelNum::CopyValueB(void*) { return 0; }

// ---- VelInt ----

void VelInt::AssignValue(long double v, void* valor) {
  if (valor == nullptr) return;
  // A value out of range is clamped here, whereas SetValueB refuses it before it gets this far.
  if (!StoreInt<int8_t, int16_t, int32_t>(GetTamano(), valor, Clamp(v, LimInf(), LimSup())))
    VelNum::AssignValue(v, valor);
}

long double VelInt::CopyValueB(void* valor) {
  return valor != nullptr ? LoadInt<int8_t, int16_t, int32_t>(GetTamano(), valor) : 0;
}

char* VelInt::GetValue(char* out) { return GetValueB(out, valor_); }

char* VelInt::GetValueB(char* out, void* valor) {
  if (out == nullptr) return out;
  // Integers of up to 4 bytes fit in int64_t exactly, and a null valor prints 0. out must have
  // room for kVelNumTexto bytes.
  std::snprintf(out, kVelNumTexto, "%" PRId64, static_cast<int64_t>(CopyValueB(valor)));
  return out;
}

// ---- VelUns ----

void VelUns::AssignValue(long double v, void* valor) {
  if (valor == nullptr) return;
  if (!StoreInt<uint8_t, uint16_t, uint32_t>(GetTamano(), valor, Clamp(v, LimInf(), LimSup())))
    VelNum::AssignValue(v, valor);
}

long double VelUns::CopyValueB(void* valor) {
  return valor != nullptr ? LoadInt<uint8_t, uint16_t, uint32_t>(GetTamano(), valor) : 0;
}

char* VelUns::GetValue(char* out) { return GetValueB(out, valor_); }

char* VelUns::GetValueB(char* out, void* valor) {
  if (out == nullptr) return out;
  std::snprintf(out, kVelNumTexto, "%" PRIu64, static_cast<uint64_t>(CopyValueB(valor)));
  return out;
}

// ---- VelDbl ----

long double VelDbl::LimInf() { return -DBL_MAX; }
long double VelDbl::LimSup() { return DBL_MAX; }

void VelDbl::AssignValue(long double v, void* valor) {
  if (valor == nullptr) return;
  if (GetTamano() == 4) {
    // A double beyond the range of a float is stored as an infinity.
    const long double c = Clamp(v, LimInf(), LimSup());
    float f;
    // Converting a value beyond the float range is undefined, so the infinity is chosen by hand:
    // 1e300 becomes +infinity.
    if (c > FLT_MAX) f = std::numeric_limits<float>::infinity();
    else if (c < -FLT_MAX) f = -std::numeric_limits<float>::infinity();
    else f = static_cast<float>(c);
    Store(valor, f);
  } else if (GetTamano() == 8) {
    Store(valor, static_cast<double>(Clamp(v, LimInf(), LimSup())));
  } else {
    VelNum::AssignValue(v, valor);
  }
}

long double VelDbl::CopyValueB(void* valor) {
  if (valor == nullptr) return 0;
  switch (GetTamano()) {
    case 4: return Load<float>(valor);
    case 8: return Load<double>(valor);
    default: return 0;
  }
}

char* VelDbl::GetValue(char* out) { return GetValueB(out, valor_); }

char* VelDbl::GetValueB(char* out, void* valor) {
  if (out == nullptr) return out;
  const long double v = CopyValueB(valor);
  const bool neg = v < 0 || (v == 0 && signo_ != 0);
  const long double a = std::fabs(v);
  const char* sign = neg ? "-" : "";
  // Fixed point while the integer part has at most 15 digits.
  const int len = std::snprintf(out, kVelNumTexto, "%s%.5Lf", sign, a);
  // Takes off the sign, the point and the five decimals: -123.45000 has 10 characters, so 10 - 1 -
  // 6 = 3. Counting the printed text includes a digit gained by rounding. 1e15 has 16 digits and
  // is printed as 1.00000e+15.
  const int integer_digits = len - (neg ? 1 : 0) - 6;
  if (len < 0 || len >= kVelNumTexto || integer_digits > 15) {
    std::snprintf(out, kVelNumTexto, "%s%.5Le", sign, a);
  }
  return out;
}

// ---- sized classes ----

VelInt1::VelInt1(int8_t* valor, const int8_t* dflt) : VelInt(valor, 0x4001, dflt) {}
// &dflt points at the parameter, which is gone after the constructor; that works because this
// VelFld constructor copies the bytes instead of keeping the address.
VelInt1::VelInt1(int8_t* valor, int8_t dflt) : VelInt(valor, 0x4001, &dflt, 1, nullptr) {}
VelInt2::VelInt2(int16_t* valor, const int16_t* dflt) : VelInt(valor, 0x4002, dflt) {}
VelInt2::VelInt2(int16_t* valor, int16_t dflt) : VelInt(valor, 0x4002, &dflt, 2, nullptr) {}
VelInt4::VelInt4(int32_t* valor, const int32_t* dflt) : VelInt(valor, 0x4004, dflt) {}
VelInt4::VelInt4(int32_t* valor, int32_t dflt) : VelInt(valor, 0x4004, &dflt, 4, nullptr) {}
VelUns1::VelUns1(uint8_t* valor, const uint8_t* dflt) : VelUns(valor, 0x2001, dflt) {}
VelUns1::VelUns1(uint8_t* valor, uint8_t dflt) : VelUns(valor, 0x2001, &dflt, 1, nullptr) {}
VelUns2::VelUns2(uint16_t* valor, const uint16_t* dflt) : VelUns(valor, 0x2002, dflt) {}
VelUns2::VelUns2(uint16_t* valor, uint16_t dflt) : VelUns(valor, 0x2002, &dflt, 2, nullptr) {}
VelUns4::VelUns4(uint32_t* valor, const uint32_t* dflt) : VelUns(valor, 0x2004, dflt) {}
VelUns4::VelUns4(uint32_t* valor, uint32_t dflt) : VelUns(valor, 0x2004, &dflt, 4, nullptr) {}
VelDbl4::VelDbl4(float* valor, const float* dflt) : VelDbl(valor, 0x8004, dflt) {}
VelDbl4::VelDbl4(float* valor, float dflt) : VelDbl(valor, 0x8004, &dflt, 4, nullptr) {}
VelDbl8::VelDbl8(double* valor, const double* dflt) : VelDbl(valor, 0x8008, dflt) {}
VelDbl8::VelDbl8(double* valor, double dflt) : VelDbl(valor, 0x8008, &dflt, 8, nullptr) {}

long double VelDbl8::CopyValueB(void* valor) {
  if (valor == nullptr) return 0;
  const double d = Load<double>(valor);
  // Reading has a side effect: -0.0 is overwritten in valor with +0.0, so valor must be writable.
  // Both tests are needed, as signbit is also set for -5.
  if (d == 0 && std::signbit(d)) {
    Store(valor, 0.0);
    return 0;
  }
  return d;
}
