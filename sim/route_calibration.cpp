#include "sim/route_calibration.h"

namespace halcyra {

// Filled in later with the route calibration.
void runRouteCalibration(GameClient*, float) {}

}  // namespace halcyra
