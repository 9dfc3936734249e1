// VelStk: a growable list of objects that owns them.
//
// The array holds exactly `count` entries: Add and Del allocate a new array
// one entry longer or shorter. The destructor destroys the last item while any
// is left; each item's destructor is expected to remove itself from the list
// (file objects do), which is what makes the count go down. An item that does
// not is taken off the list by the destructor itself, so it never loops.
#pragma once
#include "base/vel_obj.h"

class VelStk : public VelObj {
 public:
  VelStk() = default;
  ~VelStk() override;

  // Index of the first item whose GetID equals id, or -1.
  virtual short Find(short id);
  // -1 in this class.
  virtual short FindByName(const char* name);

  // Appends obj (nothing when the array cannot be allocated).
  void Add(VelObj* obj);
  // Removes obj; an object that is not in the list leaves it unchanged.
  void Del(VelObj* obj);

  short Count() const { return count_; }
  VelObj* At(short i) const { return i >= 0 && i < count_ ? items_[i] : nullptr; }

 private:
  short count_ = 0;
  VelObj** items_ = nullptr;
};
