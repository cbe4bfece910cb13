/*
 * Gives an empty string whatever the client, which is not read.
 */
#include "hud/nav_status.h"

namespace halcyra {

std::string formatNavStatusLine(const GameClient*) {
    return {};
}

}  // namespace halcyra
