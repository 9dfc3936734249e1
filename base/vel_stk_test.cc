/*
 * Checks how VelStk finds, removes and destroys its items, and how VelObj swaps parents. Item and
 * Plain bump a shared counter when destroyed, which shows that the list's destructor copes both
 * with items that remove themselves and with items that do not.
 */
#include "base/vel_stk.h"

#include <gtest/gtest.h>

#include "base/vel_mng_fil.h"

namespace {

// An item that leaves its list when destroyed, as file objects do.
class Item : public VelObj {
 public:
  Item(VelStk* list, short id, int* destroyed) : VelObj(id), list_(list), destroyed_(destroyed) {
    list_->Add(this);
  }
  ~Item() override {
    list_->Del(this);
    ++*destroyed_;
  }

 private:
  VelStk* list_;
  int* destroyed_;
};

// An item that does not.
class Plain : public VelObj {
 public:
  Plain(short id, int* destroyed) : VelObj(id), destroyed_(destroyed) {}
  ~Plain() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(VelStkTest, FindAddAndDel) {
  int destroyed = 0;
  VelStk list;
  Plain a(7, &destroyed), b(9, &destroyed), c(7, &destroyed);
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  EXPECT_EQ(list.Find(7), 0) << "the first with that id";
  EXPECT_EQ(list.Find(9), 1);
  EXPECT_EQ(list.Find(5), -1);
  EXPECT_EQ(list.FindByName("x"), -1);
  Plain stranger(1, &destroyed);
  list.Del(&stranger);
  EXPECT_EQ(list.Count(), 3);
  list.Del(&a);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.At(0), &b);
  // Removing a closed the gap, so c, the other item with id 7, moved from index 2 to 1.
  EXPECT_EQ(list.Find(7), 1);
  // These items live on the stack, so the list must be empty before its destructor runs, or it
  // would delete them.
  list.Del(&b);
  list.Del(&c);
  EXPECT_EQ(list.Count(), 0);
}

TEST(VelStkTest, DestructorDestroysTheItemsItOwns) {
  // Declared outside the block so that it outlives the list and can be read after the items are
  // gone.
  int destroyed = 0;
  {
    VelStk list;
    new Item(&list, 1, &destroyed);
    new Item(&list, 2, &destroyed);
    list.Add(new Plain(3, &destroyed));  // does not leave by itself
  }
  EXPECT_EQ(destroyed, 3);
}

TEST(VelObjTest, SetObjParAnswersThePreviousParent) {
  VelObj a, b, child(4);
  EXPECT_EQ(child.GetID(), 4);
  EXPECT_EQ(child.SetObjPar(&a), nullptr);
  EXPECT_EQ(child.SetObjPar(&b), &a);
  EXPECT_EQ(child.GetObjPar(), &b);
}

}  // namespace
