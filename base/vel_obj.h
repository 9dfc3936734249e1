// VelObj: the base of every listed object of the library, an object with a
// numeric id and a parent.
#pragma once

class VelObj {
 public:
  VelObj() = default;
  explicit VelObj(short id) : id_(id) {}
  VelObj(const VelObj&) = delete;
  VelObj& operator=(const VelObj&) = delete;

  // Virtual operations in slot order.
  virtual ~VelObj() = default;
  virtual short GetID() { return id_; }
  virtual VelObj* GetObjPar() { return parent_; }
  // Sets the parent and answers the previous one.
  virtual VelObj* SetObjPar(VelObj* parent) {
    VelObj* old = parent_;
    parent_ = parent;
    return old;
  }

 private:
  short id_ = 0;
  VelObj* parent_ = nullptr;
};
