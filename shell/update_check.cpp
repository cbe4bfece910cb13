#include "shell/update_check.h"

namespace halcyra {

bool checkForUpdateAtStartup() {
    // No update address is configured in this build: there is nothing to check.
    return false;
}

}  // namespace halcyra
