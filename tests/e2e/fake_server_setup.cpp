/*
 * Turns the command line into an options value and supplies the server's key pair from a small
 * text file. Parsing walks the arguments once and gives up at the first bad one, so a caller gets
 * a full set of options or nothing. The key file is read if it exists and created if it is
 * missing; the secret key is stored as hex text and the public key is derived again on each read.
 */
#include "tests/e2e/fake_server_setup.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace halcyra::testing {
namespace {

// Succeeds when the whole text parses and lies in range: "80x" stops before the end and fails, as
// does an empty text. `out` keeps its old value on failure.
template <typename Number>
bool parseNumber(std::string_view text, Number min, Number max, Number* out) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return false;
    *out = value;
    return true;
}

// A failure part way leaves the leading bytes of `key` already overwritten, so it must not be used
// after false.
bool hexToKey(std::string_view hex, transport::Key* key) {
    if (hex.size() != 2 * key->size()) return false;
    for (size_t i = 0; i < key->size(); ++i) {
        uint8_t byte = 0;
        const auto [end, error] =
            std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, byte, 16);
        // The end pointer catches a pair such as "1g", which parses as 1 from a single digit
        // without reporting an error.
        if (error != std::errc() || end != hex.data() + 2 * i + 2) return false;
        (*key)[i] = byte;
    }
    return true;
}

std::string keyToHex(const transport::Key& key) {
    std::string hex(2 * key.size(), '0');
    // sodium_bin2hex also writes a terminating zero, hence the extra byte, which lands on the
    // string's own terminator.
    sodium_bin2hex(hex.data(), hex.size() + 1, key.data(), key.size());
    return hex;
}

}  // namespace

std::optional<FakeServerOptions> parseFakeServerOptions(int argc, char** argv) {
    FakeServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        const bool hasValue = i + 1 < argc;
        if (const int used = takeLinkFaultOption(argc, argv, i, &options.faults); used != 0) {
            if (used < 0) return std::nullopt;
            // The loop's ++i steps over one argument, so an option that used two advances by one
            // more here.
            i += used - 1;
        } else if (name == "--once") {
            options.once = true;
        } else if (name == "--port" && hasValue) {
            if (!parseNumber<uint16_t>(argv[++i], 1, 65535, &options.port)) {
                std::fprintf(stderr, "--port takes a number from 1 to 65535\n");
                return std::nullopt;
            }
        } else if (name == "--seconds" && hasValue) {
            if (!parseNumber<int>(argv[++i], 1, 86400, &options.seconds)) {
                std::fprintf(stderr, "--seconds takes a number from 1 to 86400\n");
                return std::nullopt;
            }
        } else if (name == "--key-file" && hasValue) {
            options.keyFile = argv[++i];
        } else if (name == "--log" && hasValue) {
            options.logFile = argv[++i];
        } else {
            // An option given last without its value lands here too, since hasValue is false for
            // it.
            std::fprintf(stderr, "unknown or incomplete option: %s\n", argv[i]);
            return std::nullopt;
        }
    }
    return options;
}

bool loadOrMakeServerKey(const std::string& path, transport::KeyPair* key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        char text[2 * 32 + 2] = {};
        const ssize_t n = ::read(fd, text, sizeof text);
        ::close(fd);
        std::string_view hex(text, n > 0 ? static_cast<size_t>(n) : 0);
        while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r'))
            hex.remove_suffix(1);
        const bool read = hexToKey(hex, &key->secretKey) &&
                          transport::publicKeyOf(key->secretKey, &key->publicKey);
        sodium_memzero(text, sizeof text);
        if (!read)
            std::fprintf(stderr, "%s does not hold a server key (64 hexadecimal digits)\n",
                         path.c_str());
        return read;
    }
    // Creation is tried for a missing file alone; one that exists but cannot be opened, a symbolic
    // link included, is left as it is.
    if (errno != ENOENT) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // O_EXCL makes this fail if the file appeared since the first open, so a key made meanwhile by
    // another process is not overwritten.
    const int out =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0 || !transport::generateKeyPair(key)) {
        std::fprintf(stderr, "cannot make the key file %s: %s\n", path.c_str(),
                     std::strerror(errno));
        if (out >= 0) ::close(out);
        return false;
    }
    std::string hex = keyToHex(key->secretKey) + "\n";
    const bool written = ::write(out, hex.data(), hex.size()) == static_cast<ssize_t>(hex.size());
    sodium_memzero(hex.data(), hex.size());
    ::close(out);
    if (!written) std::fprintf(stderr, "cannot write the key file %s\n", path.c_str());
    return written;
}

}  // namespace halcyra::testing
