// ConceptE: the catalogue of inventory-movement concepts (file 36 of the
// company's files), loaded once and kept in memory; the concept file is not
// kept open.
//
// The concept file: record 0 holds the record count in its first 4 bytes
// (little-endian); records 1 ... count one concept each:
//   OFFSET SIZE MEANING
//   0      1    Num_Cpto  concept number (0: an empty record)
//   1      18   Descr     name
//   19     1    cpn       kind: C customer movement, P supplier movement, other
//   20     28   Cuen_Cont accounting account
#pragma once
#include <cstdint>
#include <vector>

class VelFil;

class ConceptE {
 public:
  static constexpr int kLonRegistro = 48;
  static constexpr int kLonNombre = 18;

  struct Entrada {
    std::uint8_t numero;
    char nombre[kLonNombre];
    char tipo;
    char cuenta[28];
  };

  // With a file: loads it (Load). Without one: opens the company's file 36
  // through a list of its own (CreaLstArch), loads it and closes and
  // destroys the list again.
  explicit ConceptE(VelFil* archivo);
  ConceptE(const ConceptE&) = delete;
  ConceptE& operator=(const ConceptE&) = delete;

  // Clears the list, then reads record 0 for the count and records 1 ...
  // count; each record whose concept number is not 0 is appended. A failed
  // read (or a record longer than kLonRegistro, or no file) ends the load
  // with an empty list and false. The next SigCpto starts from the first
  // entry.
  bool Load();
  // Makes the first entry of concept numero the cursor; false (cursor on the
  // first entry) when there is none.
  bool Scan(int numero);
  // The cursor's name (kLonNombre characters and a NUL into nombre) and
  // number, then steps on; false at the end, and the cursor returns to the
  // first entry.
  bool SigCpto(char* nombre, std::uint8_t* numero);
  // Replaces each of the n concept numbers by the position of its first
  // entry in the list (the entry count when absent).
  void NumsToIndexes(short* numeros, int n);
  void FreeMem();

  // The cursor's entry, or null when the list is empty.
  const Entrada* Actual() const;
  int Cuenta() const { return static_cast<int>(lista_.size()); }

 private:
  static constexpr std::int16_t kNinguna = -1;

  void Indexa();

  std::vector<Entrada> lista_;
  std::size_t cursor_ = 0;
  VelFil* archivo_;
  char registro_[kLonRegistro] = {};
  std::uint8_t reinicia_ = 0;
  std::int16_t primera_[256];  // the position of each number's first entry
};
