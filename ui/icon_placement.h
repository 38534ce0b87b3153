// Where a minimised window draws its icon: centred in the client area.
#pragma once

struct IconPosition {
  int x;
  int y;
};

// Signed arithmetic with division truncating toward zero: an area smaller than the icon gives a
// negative offset, and (-31) / 2 is -15, not -16.
constexpr IconPosition CentreIcon(int clientWidth, int clientHeight, int iconWidth,
                                  int iconHeight) {
  return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}
