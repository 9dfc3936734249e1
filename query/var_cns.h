// The in-memory definition of a query (VarCns) and of one of its columns
// (ColCns), as a definition file holds them.
//
// A VarCns owns its column array. The formula texts inside it belong to
// whoever filled them: the ArchConfigCns that loaded a definition frees them
// (LiberaFormulas) before it destroys the VarCns.
#pragma once
#include <cstdint>

// Largest formula of a column, and the size of its memory form buffer.
constexpr int kMaxFormula = 350;
constexpr int kLongFormula = kMaxFormula + 1;

constexpr int kLongTituloCol = 30;  // 29 characters and the NUL
constexpr int kLongMasc = 250;      // a mask of 250 characters has no NUL

struct ColCns {
  uint8_t totDin;                // the column is totalled
  char titulo[kLongTituloCol];
  char masc[kLongMasc];          // read at most kLongMasc characters of it
  char* formula;                 // memory form, in a buffer of kLongFormula bytes
  int16_t ancho;
  int16_t tipoDato;              // 1-34
  int16_t off;
  int16_t lonCampo;
  int16_t posDat;
  int16_t posIdx;
  int16_t just;                  // 0 left, 1 centre, 2 right
};

constexpr int kLongNombreCns = 14;  // 13 characters and the NUL
constexpr int kLongTituloCns = 80;

class VarCns {
 public:
  // n column slots, zero-filled, like every field from tieneFiltro on.
  explicit VarCns(int16_t n);
  ~VarCns();
  VarCns(const VarCns&) = delete;
  VarCns& operator=(const VarCns&) = delete;

  // Frees every column's formula text.
  void LiberaFormulas();

  char nombre[kLongNombreCns] = {};  // definition file name, without folder
  const int16_t numColsAlloc;
  ColCns* const columnas;
  uint8_t tieneFiltro = 0;
  uint8_t ejecutaDlgFil = 0;
  char titulo[kLongTituloCns] = {};
  char observa[kLongTituloCns] = {};
  int16_t numCols = 0;
  int16_t archivo = 0;
  int16_t indice = 0;
  int16_t id = 0;  // query type
};
