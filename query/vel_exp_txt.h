// VelExpTxt: the export as delimited text lines on standard output (one line
// per Salida, each followed by a line feed). It also creates a text file of
// the output name for the export (CreaArchivo); the lines go to standard
// output only.
//
// Column widths (AnchoColumna) and the shaping of a value (FormaValor), by
// tipoDato; the value is what Formato::Ejecuta took from the row (with the
// apply flag 1 for tipoDato 34, so its code byte is used):
//   tipoDato                       SHAPING                             QUOTED
//   1                              padded or cut to 1 character        yes
//   2, 23, 24                      padded or cut to N, the number at   yes
//                                  the start of the mask (at most 299)
//   3                              padded or cut to the mask length    yes
//   4                              the byte (unsigned) with "%3d"      no
//   6                              the byte (signed) laid into "###"   no
//   7                              the int16 laid into "####"          no
//   8                              the float laid into the column's    no
//                                  mask without its commas, padded to
//                                  that mask's length
//   9, 10, 12, 13, 14, 22, 30, 32  the double, likewise                no
//   any other                      padded or cut to lonCampo           yes
// A quoted value is written between two quote characters, with every quote
// character inside it doubled; texts end at their first zero byte. Columns
// are joined by the field separator.
//
// Header line (Inicia, with headers on): each title printed with
// " %-w.ws", w the number at the start of the mask or, when that is 0, the
// mask length + 2 (lonCampo + 2 when the mask does not start with "#"), at
// most 299. Totals line (PostExportacion, with totals on): the columns
// separated by blanks, each its width of blanks, except the totalled numeric
// columns (Totales::Totalizable), which show their running total laid into
// their mask without commas; written only when some column has a total.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>

#include "query/formato.h"
#include "query/vel_exp.h"

class VelDatTxt;
struct ColCns;

class VelExpTxt : public VelExp {
 public:
  static constexpr int kLonTrabajo = 600;
  static constexpr int kLongMascCol = 250;  // a column's mask (ColCns::masc)

  // nombre: the output file name (copied; null: none).
  VelExpTxt(VelApp* app, VarCns* cns, VarEstad* vars, const char* nombre, DatosExpor* datos);
  ~VelExpTxt() override;

  // 0: the header line (with headers on); 1 without headers.
  short Inicia() override;
  // 2: AsignaMem, then the text file of the output name created with record
  // length 50 x the line length (at most 32767) in VelFil::ModoCompartido;
  // 1 when both succeed. A name holding "*" or "?" (a pattern, such as the
  // default of DatosExpor) is not created: 0.
  short CreaArchivo() override;
  // 7: asks the ObtenReg for the row of the record (Ejecuta with buf and
  // pos; 0 ends the line) and builds the delimited line (see above). The row
  // is built in buf, where Acumula finds it. Answers 1.
  short ExpFormatea(void* buf, unsigned pos) override;
  // 8: writes the line and a line feed to the output; 1, or 0 when the
  // write fails.
  short Salida(void* linea, unsigned n) override;
  // 10: the totals line (see above); 1, or 0 when its write fails.
  short PostExportacion(char** msg) override;
  // 15: the line length (3 per column + the data width + 1; with headers at
  // least the header's length) and the line buffer (line length + 100 per
  // column, and room for every value shaped, quoted and escaped); 0 when
  // memory runs out.
  virtual short AsignaMem();

  // Where the lines go (standard output by default; the caller keeps the
  // stream open for the exporter's life).
  void PonSalida(std::FILE* f) { out_ = f; }
  std::int16_t GetLonLinea() const { return lonLinea_; }
  const char* GetNombreSalida() const { return nombre_.get(); }

 protected:
  // Width of a column's shaped value (table above).
  static int AnchoColumna(const ColCns& c);
  // Number at the start of the mask of tipoDato 2, 23, 24 (0-299).
  static int AnchoMascara(const ColCns& c);
  // Header width w of a column (see above).
  static int AnchoTitulo(const ColCns& c);
  // Shapes the value of column i held in columna_ into trabajo_ (NUL-
  // terminated); answers whether it is quoted.
  bool FormaValor(int i);
  // The running total of totalled numeric column i laid into its mask
  // without commas and padded, into trabajo_.
  void FormaTotal(int i, double total);

  // A column's mask without its commas (the masks of the numbers).
  struct MascSinComas {
    char t[kLongMascCol + 1] = {};
    int lon = 0;
    MascSinComas() = default;
    explicit MascSinComas(const ColCns& c);
  };
  // Column i's mask without commas: made once by AsignaMem, else into local.
  const MascSinComas& SinComas(int i, MascSinComas& local) const;

  // A bounded writer into the line buffer: never writes past its capacity.
  struct Linea {
    char* p;
    int cap;
    int n = 0;
    void Pon(const char* s, int len);
    void Pon(const char* s);
    void Pon(char c) { Pon(&c, 1); }
    void Blancos(int k);
    void Fin() {
      if (p != nullptr && cap > 0) p[n < cap ? n : cap - 1] = '\0';
    }
  };
  // The line buffer (nothing is written before AsignaMem made it).
  Linea NuevaLinea() const { return Linea{linea_.get(), linea_ != nullptr ? capLinea_ : 0}; }

  std::unique_ptr<char[]> nombre_;
  char comilla_ = '"';
  char separador_ = ',';
  char columna_[kLonValor] = {};
  char trabajo_[kLonTrabajo] = {};
  std::int16_t lonLinea_ = 0;
  int capLinea_ = 0;  // bytes of linea_
  std::unique_ptr<MascSinComas[]> sinComas_;  // one per column (AsignaMem)
  std::unique_ptr<VelDatTxt> arch_;
  std::FILE* out_ = stdout;
};
