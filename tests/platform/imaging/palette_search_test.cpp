#include <gtest/gtest.h>

#include <QRgb>
#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "platform/imaging/palette_choice.h"

using namespace quantising;

namespace {

int Squared(QRgb colour, int r, int g, int b) {
  const int dr = qRed(colour) - r, dg = qGreen(colour) - g, db = qBlue(colour) - b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

// The boxed search finds a colour as near as any in the palette, for any wanted colour: palettes
// of one colour, of repeated colours, of clusters and spread over the cube; colours at the
// boxes' edges and the cube's corners.
TEST(PaletteSearch, FindsTheNearestColour) {
  std::mt19937 random(7);
  auto level = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<std::vector<QRgb>> palettes = {{qRgb(0, 0, 0)}, {qRgb(9, 9, 9), qRgb(9, 9, 9), qRgb(200, 1, 3)}};
  for (int size : {17, 256}) {
    std::vector<QRgb> spread, cluster;
    for (int i = 0; i < size; ++i) {
      spread.push_back(qRgb(level(0, 255), level(0, 255), level(0, 255)));
      cluster.push_back(qRgb(level(96, 112), level(40, 48), level(200, 255)));
    }
    palettes.push_back(spread);
    palettes.push_back(cluster);
  }
  std::vector<std::array<int, 3>> wanted;
  for (int i = 0; i < 3000; ++i) wanted.push_back({level(0, 255), level(0, 255), level(0, 255)});
  for (int edge : {0, 7, 8, 15, 16, 31, 32, 127, 128, 248, 255})
    wanted.push_back({edge, 255 - edge, edge}), wanted.push_back({edge, edge, edge});
  for (const std::vector<QRgb>& palette : palettes) {
    for (int shift : {3, 4}) {
      PaletteSearch search(palette, shift);
      for (const auto& [r, g, b] : wanted) {
        int best = 1 << 30;
        for (QRgb colour : palette) best = std::min(best, Squared(colour, r, g, b));
        const int found = search.Nearest(r, g, b);
        ASSERT_TRUE(found >= 0 && found < static_cast<int>(palette.size()));
        ASSERT_EQ(Squared(palette[static_cast<std::size_t>(found)], r, g, b), best)
            << "palette of " << palette.size() << ", shift " << shift << ", colour " << r << " " << g << " " << b;
      }
    }
  }
}

// Refining moves each chosen colour to the mean of the sample's pixels nearest to it; the fixed
// colours stay, and so does a chosen colour that no pixel is nearest to.
TEST(PaletteSearch, RefiningMovesOnlyTheChosenColours) {
  std::vector<liq_color> sample;
  for (int i = 0; i < 10; ++i) sample.push_back({100, 100, 100, 255}), sample.push_back({110, 110, 110, 255});
  for (int i = 0; i < 4; ++i) sample.push_back({250, 250, 250, 255});
  const QRgb fixed = qRgb(240, 250, 250);
  std::vector<QRgb> palette = {fixed, qRgb(90, 90, 90), qRgb(120, 121, 122), qRgb(0, 0, 0)};
  RefineChosen(sample, 1, palette);
  EXPECT_EQ(palette[0], fixed);
  EXPECT_EQ(palette[1], qRgb(100, 100, 100));
  EXPECT_EQ(palette[2], qRgb(110, 110, 110));
  EXPECT_EQ(palette[3], qRgb(0, 0, 0));
}
