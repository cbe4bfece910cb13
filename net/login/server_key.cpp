/*
 * Decodes the server's public key from hexadecimal text, either a given string or the one set at
 * build time.
 */
#include "net/login/server_key.h"

#ifndef HALCYRA_SERVER_PUBLIC_KEY
#define HALCYRA_SERVER_PUBLIC_KEY ""
#endif

namespace halcyra {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool parseServerPublicKey(std::string_view hex, transport::Key* key) {
    if (hex.size() != kServerPublicKeyHexDigits) return false;
    transport::Key parsed{};
    for (size_t i = 0; i < parsed.size(); ++i) {
        const int high = hexValue(hex[2 * i]);
        const int low = hexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // The first digit is the high half: "a3" gives 10 << 4 | 3, which is 163.
        parsed[i] = static_cast<uint8_t>(high << 4 | low);
    }
    *key = parsed;
    return true;
}

transport::Key builtInServerPublicKey() {
    transport::Key key{};
    // The result can be ignored because a failed parse leaves key at the zeros set above.
    parseServerPublicKey(HALCYRA_SERVER_PUBLIC_KEY, &key);
    return key;
}

}  // namespace halcyra
