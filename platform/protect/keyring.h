#pragma once
// The desktop keyring (Secret Service) as a home for the master key.
#include <cstddef>
#include <cstdint>

namespace halcyra::platform {

// True when a Secret Service is running on the session bus.
bool keyringAvailable();
// Reads the master key; false when none is stored or the keyring cannot be read.
bool keyringLookupKey(uint8_t* key, size_t size);
// Stores the master key; false when the keyring refuses.
bool keyringStoreKey(const uint8_t* key, size_t size);

}  // namespace halcyra::platform
