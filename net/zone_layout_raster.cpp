#include "net/zone_layout.h"

namespace halcyra {

// Stand-in until the zone layout's raster tests are filled in: nothing blocks yet.
bool ZoneLayout::touchesRaster(const ZoneRaster&, float, float, float) const {
    return false;
}

}  // namespace halcyra
