#pragma once
// Sealing small secrets so that only the same user on the same machine can open them again.
//
// A blob is sealed with a per-user master key: from the desktop keyring when a Secret Service
// answers, otherwise from a key file of mode 0600 inside a private (0700) folder. There is never a
// key compiled into the program. The caller's additional data is authenticated, not secret: a blob
// opened with other additional data fails.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace halcyra::platform {

struct ProtectKeyStore {
    // Folder that holds the key file when the keyring cannot be used; created 0700 on demand.
    std::filesystem::path keyFolder;
    // Whether the desktop keyring may be asked first (tests turn it off to stay on the key file).
    bool useKeyring = true;
};

inline constexpr size_t kProtectOverhead = 4 + 24 + 16;  // header, nonce, tag

// Seals `plain`. Creates the master key when none exists yet; a key file that is there but
// refused (other users may read it, another owner, a link, the wrong size) is never replaced.
// False on any failure, with what went wrong in *error when given (a person reads it: it names
// the key file and the fault).
bool protectData(const ProtectKeyStore& store, std::span<const uint8_t> plain,
                 std::span<const uint8_t> additionalData, std::vector<uint8_t>* blob,
                 std::string* error = nullptr);

// Opens a blob into `plain` (capacity plainCapacity), setting *plainSize. False for a blob that
// was tampered with, sealed under another key or with other additional data, or that does not
// fit, and when the key is missing or refused; the output is then wiped and *error says which.
// Never creates a key.
bool unprotectData(const ProtectKeyStore& store, std::span<const uint8_t> blob,
                   std::span<const uint8_t> additionalData, uint8_t* plain, size_t plainCapacity,
                   size_t* plainSize, std::string* error = nullptr);

// Where the key file of a store lies.
std::filesystem::path keyFilePath(const ProtectKeyStore& store);

// Overwrites memory the optimiser must not skip.
void wipeMemory(void* data, size_t size);

}  // namespace halcyra::platform
