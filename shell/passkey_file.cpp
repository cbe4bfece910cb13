#include "shell/passkey_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "net/wire_fields.h"
#include "platform/files/files.h"

namespace halcyra {
namespace {

constexpr char kTag[8] = {'Z', 'E', 'V', 'P', 'A', 'S', 'S', '1'};
constexpr size_t kNameOffset = 8;
constexpr size_t kPasskeyOffset = 28;
static_assert(kPasskeyOffset + 32 == kPasskeyPlaintextSize);

// Wipes a stack buffer on every way out of the function.
template <size_t N>
struct WipedBuffer {
    uint8_t bytes[N] = {};
    ~WipedBuffer() { platform::wipeMemory(bytes, N); }
};

}  // namespace

bool deleteDevicePasskey(const std::filesystem::path& path) {
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !ec;
}

platform::ProtectKeyStore passkeyKeyStore(const std::filesystem::path& passkeyPath) {
    platform::ProtectKeyStore store;
    if (!passkeyPath.empty()) store.keyFolder = passkeyPath.parent_path() / "keys";
    return store;
}

bool loadDevicePasskey(const std::filesystem::path& path, DevicePasskey* passkey,
                       const platform::ProtectKeyStore& keys) {
    passkey->pilotName.clear();
    platform::wipeMemory(passkey->passkey.data(), passkey->passkey.size());
    if (path.empty()) return false;

    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size < 1 || size > kPasskeyFileMaxSize) return false;
    std::string blob(static_cast<size_t>(size), '\0');
    {
        std::ifstream file(path, std::ios::binary);
        if (!file.read(blob.data(), static_cast<std::streamsize>(blob.size())) ||
            file.gcount() != static_cast<std::streamsize>(blob.size()) || file.peek() != EOF) {
            return false;
        }
    }

    WipedBuffer<kPasskeyPlaintextSize + 1> plain;
    size_t plainSize = 0;
    const bool opened = platform::unprotectData(
        keys, std::span(reinterpret_cast<const uint8_t*>(blob.data()), blob.size()),
        kPasskeyRecordContext, plain.bytes, sizeof(plain.bytes), &plainSize);
    if (!opened || plainSize != kPasskeyPlaintextSize) return false;
    if (std::memcmp(plain.bytes, kTag, sizeof(kTag)) != 0) return false;
    const std::span<const uint8_t> nameField(plain.bytes + kNameOffset, kPasskeyNameFieldSize);
    const std::span<const uint8_t> key(plain.bytes + kPasskeyOffset, 32);
    if (!isValidPilotNameField(nameField) || allZero(key)) return false;

    passkey->pilotName.assign(reinterpret_cast<const char*>(nameField.data()));
    std::copy(key.begin(), key.end(), passkey->passkey.begin());
    return true;
}

bool saveDevicePasskey(const std::filesystem::path& path, std::string_view pilotName,
                       std::span<const uint8_t, 32> passkey,
                       const platform::ProtectKeyStore& keys) {
    if (path.empty()) return false;
    if (pilotName.empty() || pilotName.size() > kPasskeyNameFieldSize - 1 || allZero(passkey))
        return false;

    WipedBuffer<kPasskeyPlaintextSize> plain;
    std::memcpy(plain.bytes, kTag, sizeof(kTag));
    std::memcpy(plain.bytes + kNameOffset, pilotName.data(), pilotName.size());
    std::copy(passkey.begin(), passkey.end(), plain.bytes + kPasskeyOffset);
    if (!isValidPilotNameField(
            std::span<const uint8_t>(plain.bytes + kNameOffset, kPasskeyNameFieldSize))) {
        return false;
    }

    std::vector<uint8_t> blob;
    const bool sealed = platform::protectData(keys, plain.bytes, kPasskeyRecordContext, &blob);
    platform::wipeMemory(plain.bytes, sizeof(plain.bytes));
    if (!sealed) return false;

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        platform::wipeMemory(blob.data(), blob.size());
        return false;
    }
    int code = 0;
    const bool written = platform::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()), code);
    platform::wipeMemory(blob.data(), blob.size());
    return written;
}

}  // namespace halcyra
