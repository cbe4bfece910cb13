/*
 * Starts the client and returns its exit code to the system.
 */
#include "shell/main_loop.h"

int main() {
    return halcyra::runClient();
}
