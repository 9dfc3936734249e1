// The owning object list.
#include "base/vel_stk.h"

#include <new>

VelStk::~VelStk() {
  while (count_ > 0) {
    VelObj* last = items_[count_ - 1];
    short before = count_;
    delete last;
    // An item that did not take itself off the list is taken off here.
    if (count_ == before && items_[count_ - 1] == last) Del(last);
  }
  delete[] items_;
}

short VelStk::Find(short id) {
  for (short i = 0; i < count_; ++i)
    if (items_[i]->GetID() == id) return i;
  return -1;
}

short VelStk::FindByName(const char*) { return -1; }

void VelStk::Add(VelObj* obj) {
  auto** grown = new (std::nothrow) VelObj*[static_cast<unsigned>(count_) + 1];
  if (!grown) return;
  for (short i = 0; i < count_; ++i) grown[i] = items_[i];
  delete[] items_;
  grown[count_] = obj;
  items_ = grown;
  ++count_;
}

void VelStk::Del(VelObj* obj) {
  short at = -1;
  for (short i = 0; i < count_ && at < 0; ++i)
    if (items_[i] == obj) at = i;
  if (at < 0) return;
  VelObj** shrunk = nullptr;
  if (count_ > 1) {
    shrunk = new (std::nothrow) VelObj*[static_cast<unsigned>(count_) - 1];
    if (!shrunk) {
      // Keep the old array, closed up: it is one entry too long, which does no harm.
      for (short i = at; i + 1 < count_; ++i) items_[i] = items_[i + 1];
      --count_;
      return;
    }
    short j = 0;
    for (short i = 0; i < count_; ++i)
      if (i != at) shrunk[j++] = items_[i];
  }
  delete[] items_;
  items_ = shrunk;
  --count_;
}
