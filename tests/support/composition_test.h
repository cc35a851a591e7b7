#pragma once
// What the composition tests share: the imaging layer started, a test form in force, and the
// check that a composition leaves no platform object behind.
#include <gtest/gtest.h>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win32/live_objects.h"
#include "support/drawing.h"
#include "support/test_form.h"

class CompositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    before_ = CountLiveObjects();
  }
  void TearDown() override {
    EXPECT_EQ(CountLiveObjects(), before_) << "a composition left objects behind";
    GdiplusShutdown(token_);
  }

  TestForm form_;

 private:
  ULONG_PTR token_ = 0;
  LiveObjects before_;
};
