/*
 * Every angle gives an empty string, so callers get no heading text.
 */
#include "sim/pending_transfer_dock_deps.h"

namespace halcyra {

std::string formatHeadingDegrees(float) {
    return {};
}

}  // namespace halcyra
