#pragma once
// What the drawing tests share: the imaging layer started for one test, and the canvas.
#include <gtest/gtest.h>

#include "platform/gdiplus/gdiplus.h"
#include "support/canvas.h"

class GdiplusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
  }
  void TearDown() override { GdiplusShutdown(token_); }

 private:
  ULONG_PTR token_ = 0;
};
