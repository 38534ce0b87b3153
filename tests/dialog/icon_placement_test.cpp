// Centring of the minimised window's icon: signed offsets, division truncating toward zero.
#include "icon_placement.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  int clientWidth, clientHeight, iconWidth, iconHeight;
  int x, y;
};

TEST(IconPlacement, Centred) {
  const Case cases[] = {
      {36, 36, 32, 32, 2, 2},  // room of 4 on each axis
      {32, 32, 32, 32, 0, 0},  // exact fit
      {33, 35, 32, 32, 1, 2},  // odd room: the extra pixel goes before the icon
      {40, 20, 32, 16, 4, 2},  // axes independent, icon not square
      {160, 120, 16, 16, 72, 52},
  };
  for (const Case& c : cases) {
    const IconPosition at = CentreIcon(c.clientWidth, c.clientHeight, c.iconWidth, c.iconHeight);
    EXPECT_EQ(at.x, c.x) << c.clientWidth << "x" << c.clientHeight;
    EXPECT_EQ(at.y, c.y) << c.clientWidth << "x" << c.clientHeight;
  }
}

TEST(IconPlacement, SmallerThanIconTruncatesTowardZero) {
  const Case cases[] = {
      {0, 0, 32, 32, -15, -15},  // (-31) / 2 is -15, where flooring would give -16
      {30, 29, 32, 32, 0, -1},   // (-1) / 2 is 0; (-2) / 2 is -1
      {1, 2, 32, 32, -15, -14},
  };
  for (const Case& c : cases) {
    const IconPosition at = CentreIcon(c.clientWidth, c.clientHeight, c.iconWidth, c.iconHeight);
    EXPECT_EQ(at.x, c.x) << c.clientWidth << "x" << c.clientHeight;
    EXPECT_EQ(at.y, c.y) << c.clientWidth << "x" << c.clientHeight;
  }
}

}  // namespace
