/*
 * Keeps one countdown for each point: set to 3, two calls pass, the third fails, later ones pass.
 */
#include "platform/base/fault_points.h"

#include <array>

namespace fault {

int& CallsUntilFailure(Point point) {
  static std::array<int, kPointCount> left{};
  return left[static_cast<int>(point)];
}

bool CallFails(Point point) {
  int& left = CallsUntilFailure(point);
  if (left <= 0) return false;
  return --left == 0;
}

}  // namespace fault
