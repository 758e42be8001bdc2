/*
 * Both functions write the countdown that CallsUntilFailure keeps per point; negative counts are
 * stored as 0, which disarms.
 */
#include "support/fault_arming.h"

namespace fault {

void FailNthCall(Point point, int nth) { CallsUntilFailure(point) = nth > 0 ? nth : 0; }

void DisarmAll() {
  for (int p = 0; p < kPointCount; ++p) CallsUntilFailure(static_cast<Point>(p)) = 0;
}

}  // namespace fault
