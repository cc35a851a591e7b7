/*
 * Tests the Owner template, which holds one handle and calls the free function it was given on
 * that handle when the handle is replaced or the owner is destroyed. Each handle is freed once.
 * Moved-from and released owners free nothing. A handle type given a null value frees only handles
 * other than that value.
 */
#include "platform/win32/owner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The free functions record each handle they receive, so the tests compare these lists.
std::vector<int> g_freedDescriptors;
std::vector<std::string> g_freedNames;
void FreeDescriptor(int fd) { g_freedDescriptors.push_back(fd); }
void FreeName(const std::string& name) { g_freedNames.push_back(name); }

using Descriptor = Owner<int, FreeDescriptor, NoDescriptor>;
using TemporaryName = Owner<std::string, FreeName>;

TEST(Owner, FreesEachHandleOnceAndNeverTheNullOne) {
  g_freedDescriptors.clear();
  {
    Descriptor none;
    EXPECT_FALSE(none);
    Descriptor zero(0);  // 0 is a descriptor like any other: only -1 holds nothing
    EXPECT_TRUE(zero);
    Descriptor moved(std::move(zero));
    EXPECT_FALSE(zero);
    Descriptor assigned(5);
    assigned = std::move(moved);  // frees 5, takes 0
    EXPECT_EQ(assigned.get(), 0);
    EXPECT_EQ(g_freedDescriptors, std::vector<int>{5});
    Descriptor released(9);
    EXPECT_EQ(released.release(), 9);  // given up: the caller frees it
  }
  // At scope end only assigned frees its 0; none, the moved-from owner and the released one free
  // nothing.
  EXPECT_EQ(g_freedDescriptors, (std::vector<int>{5, 0}));
}

TEST(Owner, HoldsHandlesThatAreNotPointersOrNumbers) {
  g_freedNames.clear();
  {
    TemporaryName name("/tmp/a");
    name.reset("/tmp/b");
    TemporaryName empty;
    empty.reset();
  }
  // reset("/tmp/b") frees "/tmp/a" first, and "/tmp/b" goes when the scope ends; the empty owner
  // adds nothing.
  EXPECT_EQ(g_freedNames, (std::vector<std::string>{"/tmp/a", "/tmp/b"}));
}

}  // namespace
