// Sorting of the current list.
#include "base/quick_sort.h"

#include <utility>

namespace {

// The current list and its comparison (one at a time, set by SetLista).
void** g_lista = nullptr;
VelCompara g_compara = nullptr;

}  // namespace

void SetLista(void** lista, VelCompara compara) {
  g_lista = lista;
  g_compara = compara;
}

void** GetLista() { return g_lista; }

void u_quick(int16_t primero, int16_t ultimo) {
  if (!g_lista || !g_compara) return;
  void** l = g_lista;
  int lo = primero, hi = ultimo;
  // The smaller side is sorted by recursion and the larger one by the loop, so
  // the depth stays logarithmic; the sides are disjoint, so the order in which
  // they are sorted does not change the result.
  while (lo < hi) {
    void* pivote = l[(lo + hi) / 2];
    int i = lo, j = hi;
    do {
      while (i < hi && g_compara(l[i], pivote) < 0) ++i;
      while (j > lo && g_compara(pivote, l[j]) < 0) --j;
      if (i <= j) {
        std::swap(l[i], l[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    // Left to sort: lo..i - 1 and i..hi. Only a comparison that is not
    // consistent can leave the whole range on one side; stop then.
    if (i > hi) return;
    if (i - 1 - lo < hi - i) {
      if (lo < i - 1) u_quick(static_cast<int16_t>(lo), static_cast<int16_t>(i - 1));
      lo = i;
    } else {
      if (i < hi) u_quick(static_cast<int16_t>(i), static_cast<int16_t>(hi));
      hi = i - 1;
    }
  }
}
