// The walk of a gexpalm query, shared by the Palm exporter
// (MyVelExpHtmlW32) and the preview tool gexquery, which runs the same walk
// with the text and HTML exporters of the query engine.
//
// ExportadorGex<Base> (Base: VelExpTxt or VelExpHtml) makes gexpalm's
// companions:
//   KIND  COMPANION    MADE WITH
//   1     MyFiles      nothing
//   2     MyObtenReg   the query, first and last position, the file list,
//                      the run variables
//   5     MyFiltros    VarCns.archivo, the FiltroParam, 0
//   9     Formato      nothing
//   10    MyRecorrido  the index
// and walks either the query's index between the limits of its filter
// (kPorIndice), or, for customers, suppliers and inventory whose filter names
// a text (nombreFil), the list of records whose mask index holds every
// phonetic code of that text (kPorNombre): positions 1 ... the list's count.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "palm/vel_masc.h"

struct DatosExpor;
class MyObtenReg;
class VelApp;
class VarCns;
class VarEstad;
class VelFil;
class VelIdx;

// What the row assembly needs to know of the walk.
class CaminoGex {
 public:
  static constexpr std::int32_t kPorIndice = 1;
  static constexpr std::int32_t kPorNombre = 2;

  std::int32_t GetModoRecorrido() const { return modoRecorrido_; }
  // The name list; null before InitArchs or for the other query types.
  ClPvMasc* GetLista() const { return lista_.get(); }

  // Damage met by the walk, in words ("<path>: da\xF1ado: ..."), empty while
  // there is none: a record number past the end of the data file, or a read
  // that fails. The first is kept; the row is not exported. A caller may note
  // damage it found itself in the files before the walk (NotaDanoPrevio):
  // that is said rather than what the preparation of the walk met.
  const std::string& GetDano() const { return dano_; }
  // Notes "<the file's path>: da\xF1ado: <que>".
  void NotaDano(const char* archivo, std::string_view que);
  void NotaDanoPrevio(std::string texto) { dano_ = std::move(texto); }

 protected:
  // kPorNombre for customers, suppliers and inventory whose filter has a
  // name text; kPorIndice otherwise.
  CaminoGex(const VarCns* cns, const VarEstad* vars);

  std::unique_ptr<ClPvMasc> lista_;
  VelFil* datLista_ = nullptr;  // data file read through the list
  VelIdx* idxLista_ = nullptr;  // main index of that file
  std::int32_t modoRecorrido_ = kPorIndice;
  std::uint32_t registros_ = 0;  // records the data file holds (InitArchs); 0 unknown
  std::string dano_;
};

template <class Base>
class ExportadorGex : public Base, public CaminoGex {
 public:
  ExportadorGex(VelApp* app, VarCns* cns, VarEstad* vars, const char* nombre, DatosExpor* datos);

  // The base preparation; then the FiltroParam learns sales (0) from
  // purchases (1), the row assembly learns the walk, and the name list is
  // made for customers, suppliers and inventory (and searched when the walk
  // is by name: first 1, last the list's count).
  short InitArchs() override;
  // Why InitArchs failed, in words (Windows-1252): a file that cannot be
  // opened or is damaged (palm/revision_archivos.h), a formula that does not
  // compile ("f\xF3rmula inv\xE1lida en la columna N ("title"): <the
  // compiler's message> en <formula>"), a record longer
  // than the buffer.
  std::string CausaFallo() const;
  // The next record; in a walk by name the position of the record is the
  // list position. In a walk by index, damage is noted (GetDano): a record
  // past the end of the data file is skipped and the walk goes on; a read
  // that fails, or an index that cannot be read (the base cuts the walk,
  // VelExp::GetCorte), ends it. InitArchs notes an index that cannot be read
  // at its first or last entry.
  short SigRegistro() override;
  // Reads the record at pos (by index: that record number; by name: the
  // record of list entry pos) into the record buffer and answers the filter.
  short ExpFiltro(unsigned pos) override;
  // With the filter flag set, narrows the walk (MyRecorrido::DomRecorrido);
  // a failed file call or index search on the way is damage (GetDano).
  void ExpDomRecorrido() override;
  void InitClass(short clase) override;

 protected:
  MyObtenReg* GetMyObtenReg() const;

 private:
  void PreparaLista();
};
