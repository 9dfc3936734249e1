// Typed values: a value stored somewhere in memory, with its size, kind,
// default and limits, converted from and to text.
//
// The type word holds the size in bytes in its low 11 bits and the kind in its
// high bits (kTipo*). A sized class is bound to storage of its own type; the
// "B" forms of the operations work on storage given as argument instead.
//
//   class     type word  LimInf                  LimSup                 text form
//   VelChar   n + 0x1000 -                       -                      raw bytes
//   VelNum    as given   0                       0                      raw bytes
//   VelInt1   0x4001     -128                    127                    decimal
//   VelInt2   0x4002     -32768                  32767                  decimal
//   VelInt4   0x4004     -2147483647             2147483647             decimal
//   VelUns1   0x2001     0                       255                    decimal
//   VelUns2   0x2002     0                       65535                  decimal
//   VelUns4   0x2004     0                       4294967295             decimal
//   VelDbl4   0x8004     -1.7976931348623157e308 1.7976931348623157e308 5 decimals
//   VelDbl8   0x8008     -1.7976931348623157e308 1.7976931348623157e308 5 decimals
//
// VelInt4 stops at -2147483647 and VelDbl4 (a 4-byte float) has the limits of
// an 8-byte double: both are part of the values' contract.
#pragma once
#include <cstdint>

#include "base/vel_obj.h"

class VelFtoNum;

constexpr uint16_t kTipoTamano = 0x07FF;  // size in bytes
constexpr uint16_t kTipoTexto = 0x1000;
constexpr uint16_t kTipoSinSigno = 0x2000;
constexpr uint16_t kTipoEntero = 0x4000;
constexpr uint16_t kTipoReal = 0x8000;

// Room a caller gives GetValue of a numeric value: the longest text is a sign,
// 15 integer digits, the point, 5 decimals and the NUL.
constexpr int kVelNumTexto = 24;

class VelFld : public VelObj {
 public:
  // Default given by pointer (default kind 0): the pointed value must outlive
  // the object.
  VelFld(void* valor, uint16_t tipo, const void* dflt);
  // Default held inline: the first size bytes of dflt (at most 8).
  VelFld(void* valor, uint16_t tipo, const void* dflt, int tamano_dflt);

  // Virtual operations after those of VelObj, in slot order.
  // Copies size bytes of text into the storage, stopping at the text's NUL;
  // the rest of the storage (all of it for a null text) is zero-filled.
  // Answers 1.
  virtual short SetValue(const char* text);
  virtual short SetValueB(const char* text, void* valor);
  // Copies size bytes of the storage into out (no terminator is added).
  virtual char* GetValue(char* out);
  virtual char* GetValueB(char* out, void* valor);

  // The default: the pointed value, or the address of the inline copy.
  const void* RetDflt() const;
  uint16_t GetTipo() const { return static_cast<uint16_t>(tipo_); }
  int GetTamano() const { return GetTipo() & kTipoTamano; }
  void* GetValor() const { return valor_; }

 protected:
  void* valor_;
  int16_t tipo_;
  int16_t tipoDflt_;  // 0: by pointer; otherwise inline
  union {
    const void* ptr;
    unsigned char bytes[8];
  } dflt_;
};

// Text value of n bytes.
class VelChar : public VelFld {
 public:
  VelChar(char* valor, int tamano, const char* dflt);
};

// A numeric value. The attached format (may be null) narrows the limits to
// what its mask can show.
class VelNum : public VelFld {
 public:
  VelNum(void* valor, uint16_t tipo, const void* dflt, VelFtoNum* fto = nullptr);
  VelNum(void* valor, uint16_t tipo, const void* dflt, int tamano_dflt, VelFtoNum* fto);

  // "*" stores the largest allowed value; any other text is read as a
  // number. A text with "-" whose number is zero sets the sign flag. The
  // number is stored (answer 1) only when RetMin <= number <= RetMax;
  // otherwise nothing is stored and the answer is 0.
  short SetValue(const char* text) override;
  short SetValueB(const char* text, void* valor) override;

  // Virtual operations of the numeric values, in slot order.
  // The larger of LimInf and the format's smallest value.
  virtual long double RetMin();
  // The smaller of LimSup and the format's largest value.
  virtual long double RetMax();
  // Stores the value in the storage type of the class (clamped to its
  // limits); the base clears the storage.
  virtual void AssignValue(long double v, void* valor);
  virtual long double LimInf();
  virtual long double LimSup();
  // The stored value.
  virtual long double CopyValue();
  virtual long double CopyValueB(void* valor);

  void SetFto(VelFtoNum* fto) { fto_ = fto; }
  VelFtoNum* GetFto() const { return fto_; }
  bool GetSigno() const { return signo_ != 0; }

 protected:
  VelFtoNum* fto_;
  int16_t signo_ = 0;  // the last text was a negative zero
};

// Integers: the decimal text of the value.
class VelInt : public VelNum {
 public:
  using VelNum::VelNum;
  char* GetValue(char* out) override;
  char* GetValueB(char* out, void* valor) override;
  void AssignValue(long double v, void* valor) override;
  long double CopyValueB(void* valor) override;
};

class VelUns : public VelNum {
 public:
  using VelNum::VelNum;
  char* GetValue(char* out) override;
  char* GetValueB(char* out, void* valor) override;
  void AssignValue(long double v, void* valor) override;
  long double CopyValueB(void* valor) override;
};

// Floating point: fixed point with 5 decimals, a minus sign for negative
// values and for a zero that carries the sign flag. Values of more than 15
// integer digits are shown in exponent form with 5 decimals ("1.23457e+20"),
// which SetValue reads back.
class VelDbl : public VelNum {
 public:
  using VelNum::VelNum;
  char* GetValue(char* out) override;
  char* GetValueB(char* out, void* valor) override;
  void AssignValue(long double v, void* valor) override;
  long double CopyValueB(void* valor) override;
  long double LimInf() override;
  long double LimSup() override;
};

class VelInt1 : public VelInt {
 public:
  VelInt1(int8_t* valor, const int8_t* dflt);
  VelInt1(int8_t* valor, int8_t dflt);
  long double LimInf() override { return -128; }
  long double LimSup() override { return 127; }
};

class VelInt2 : public VelInt {
 public:
  VelInt2(int16_t* valor, const int16_t* dflt);
  VelInt2(int16_t* valor, int16_t dflt);
  long double LimInf() override { return -32768; }
  long double LimSup() override { return 32767; }
};

class VelInt4 : public VelInt {
 public:
  VelInt4(int32_t* valor, const int32_t* dflt);
  VelInt4(int32_t* valor, int32_t dflt);
  long double LimInf() override { return -2147483647; }
  long double LimSup() override { return 2147483647; }
};

class VelUns1 : public VelUns {
 public:
  VelUns1(uint8_t* valor, const uint8_t* dflt);
  VelUns1(uint8_t* valor, uint8_t dflt);
  long double LimInf() override { return 0; }
  long double LimSup() override { return 255; }
};

class VelUns2 : public VelUns {
 public:
  VelUns2(uint16_t* valor, const uint16_t* dflt);
  VelUns2(uint16_t* valor, uint16_t dflt);
  long double LimInf() override { return 0; }
  long double LimSup() override { return 65535; }
};

class VelUns4 : public VelUns {
 public:
  VelUns4(uint32_t* valor, const uint32_t* dflt);
  VelUns4(uint32_t* valor, uint32_t dflt);
  long double LimInf() override { return 0; }
  long double LimSup() override { return 4294967295.0L; }
};

class VelDbl4 : public VelDbl {
 public:
  VelDbl4(float* valor, const float* dflt);
  VelDbl4(float* valor, float dflt);
};

class VelDbl8 : public VelDbl {
 public:
  VelDbl8(double* valor, const double* dflt);
  VelDbl8(double* valor, double dflt);
  // A stored negative zero is first turned into zero.
  long double CopyValueB(void* valor) override;
};
