// The registered file-list builder (see lst_arch.h).
#include "query/lst_arch.h"

#include "base/base_lib.h"
#include "base/vel_lst_vel_fil.h"

namespace {

FnCreaLstArch g_creaLstArch = nullptr;

}  // namespace

void SetCreaLstArch(FnCreaLstArch fn) { g_creaLstArch = fn; }

FnCreaLstArch GetCreaLstArch() { return g_creaLstArch; }

void BorraLstArch(VelLstVelFil*& lst) {
  if (lst == nullptr) return;
  lst->CierraTodo(BaseLib::GexArch);
  delete lst;
  // lst is a reference to the caller's pointer, so a second call with the same variable stops at
  // the null test.
  lst = nullptr;
}
