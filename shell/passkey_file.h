#pragma once
// The device passkey: lets this device log the same pilot in again without the password.
//
// The file holds one sealed 60-byte record: the tag "ZEVPASS1", a 20-byte pilot-name field ended by
// a NUL, and the 32-byte passkey. Only the same user on the same machine can open it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "net/login/secret_memory.h"
#include "net/wire/wire_fields.h"
#include "platform/protect/protect.h"

namespace halcyra {

struct DevicePasskey {
    std::string pilotName;             // empty when no passkey is loaded
    SecretArray<uint8_t, 32> passkey;  // all zero when none is loaded; kept out of core dumps
};

inline constexpr size_t kPasskeyPlaintextSize = 60;
inline constexpr size_t kPasskeyNameFieldSize = kPilotNameFieldBytes;
inline constexpr size_t kPasskeyFileMaxSize = 16384;

// Bound to every sealed passkey record as additional data: it names the record's purpose and is
// not a secret. A file sealed with another value does not open.
inline constexpr uint8_t kPasskeyRecordContext[24] = {'H', 'a', 'l', 'c', 'y', 'r', 'a', 'A',
                                                      'r', 'e', 'n', 'a', ' ', 'p', 'a', 's',
                                                      's', 'k', 'e', 'y', ' ', 'v', '0', '1'};

// Reads the file into `passkey`; true when a passkey was loaded. Every failure leaves the record
// empty and the file as it is; a file that is there but cannot be used says why on stderr (the
// login screen then asks for the password).
bool loadDevicePasskey(const std::filesystem::path& path, DevicePasskey* passkey,
                       const platform::ProtectKeyStore& keys);

// Replaces the file; true on success. The previous file stays intact until the new one is
// complete; one that could not be used is kept beside it as "<name>.damaged". A failure says
// why on stderr. An empty path (no per-user folder) saves nothing.
bool saveDevicePasskey(const std::filesystem::path& path, std::string_view pilotName,
                       std::span<const uint8_t, 32> passkey, const platform::ProtectKeyStore& keys);

// Removes the file (a passkey the server refused); true when no file is left, else says why on
// stderr. An empty path has nothing to remove.
bool deleteDevicePasskey(const std::filesystem::path& path);

// Where the master key of a passkey file lives when no keyring answers.
platform::ProtectKeyStore passkeyKeyStore(const std::filesystem::path& passkeyPath);

}  // namespace halcyra
