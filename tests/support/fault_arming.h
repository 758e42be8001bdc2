// Arming the layer's fault points (platform/base/fault_points.h) from tests,
// benchmarks and fuzz targets.
#pragma once

#include "platform/base/fault_points.h"

namespace fault {

// Makes the nth call at `point` from now fail, once (0: disarms the point).
void FailNthCall(Point point, int nth);
// Disarms every point.
void DisarmAll();

}  // namespace fault
