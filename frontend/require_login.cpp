#include "frontend/require_login.h"

namespace halcyra {

// Filled in later with the login flow.
void requireLogin(GameClient*) {}

}  // namespace halcyra
