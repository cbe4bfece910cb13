#pragma once
// The game server's public key: the login record is sealed to it and the transport accepts only
// a server that proves it holds the matching secret key. A setting; its default is built in.

#include <string_view>

#include "platform/transport/secure_session.h"

namespace halcyra {

inline constexpr size_t kServerPublicKeyHexDigits = 64;

// 64 hexadecimal digits (either case) into 32 bytes; false (and `key` unchanged) otherwise.
bool parseServerPublicKey(std::string_view hex, transport::Key* key);

// The key the build was configured with; all zero when none was built in, which the transport
// refuses with a clear reason.
transport::Key builtInServerPublicKey();

}  // namespace halcyra
