#pragma once
// The fake game server's command line and its kept key: what the stand-in listens on, where it
// logs, when it ends, and the key pair that lets a client keep one configured server key.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/transport/transport.h"
#include "tests/e2e/fake_server_link_faults.h"

namespace halcyra::testing {

inline constexpr const char* kFakeServerUsage =
    "usage: fake_game_server [--port N] [--key-file FILE] [--log FILE] [--once] [--seconds N]\n";

struct FakeServerOptions {
    uint16_t port = 0;
    std::string keyFile;
    std::string logFile;
    bool once = false;
    int seconds = 0;  // 0: until stopped
    LinkFaults faults;
};

// The options of the command line; nothing, after saying why on stderr, when one is unknown or
// its value is missing or out of range.
std::optional<FakeServerOptions> parseFakeServerOptions(int argc, char** argv);
// The key pair kept in `path` as the secret key's 64 hexadecimal digits (the public key follows
// from it); made there, readable only by its owner, when the file does not exist. False, after
// saying why on stderr, for a file that cannot be read or made or holds no key.
bool loadOrMakeServerKey(const std::string& path, transport::KeyPair* key);

}  // namespace halcyra::testing
