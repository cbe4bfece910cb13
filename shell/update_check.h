#pragma once
// The client's side of updating: the check at start-up and the hand-over to the updater.

namespace halcyra {

// Runs before any window exists; true when the process must end now (the updater took over).
bool checkForUpdateAtStartup();

}  // namespace halcyra
