/*
 * Keeps the device passkey on disk as one sealed record and reads it back. Loading opens the file,
 * checks the record's size, tag, name and key, and only then fills the caller's passkey. Saving
 * builds the same layout, seals it, sets aside an unusable old file and writes the new one
 * atomically; it judges the old file with the loading code. The plain record lives in stack
 * buffers that are wiped when they go out of scope.
 */
#include "shell/passkey_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "net/wire/wire_fields.h"
#include "platform/files/files.h"
#include "shell/settings.h"

namespace halcyra {
namespace {

constexpr char kTag[8] = {'Z', 'E', 'V', 'P', 'A', 'S', 'S', '1'};
// The tag takes bytes 0 to 7, the name field 8 to 27 and the passkey 28 to 59; the assertion ties
// that end to the 60-byte record size.
constexpr size_t kNameOffset = 8;
constexpr size_t kPasskeyOffset = 28;
static_assert(kPasskeyOffset + 32 == kPasskeyPlaintextSize);

// Wipes a stack buffer on every way out of the function.
template <size_t N>
struct WipedBuffer {
    uint8_t bytes[N] = {};
    ~WipedBuffer() { platform::wipeMemory(bytes, N); }
};

// What a passkey file at a path is good for.
enum class PasskeyFileState { Missing, Loaded, Unusable };

// Reads and opens the file into `passkey` without a word; `why` says what made it unusable.
PasskeyFileState openPasskeyFile(const std::filesystem::path& path, DevicePasskey* passkey,
                                 const platform::ProtectKeyStore& keys, std::string* why) {
    // Emptied first, so every result but Loaded leaves an empty name and an all-zero key.
    passkey->pilotName.clear();
    platform::wipeMemory(passkey->passkey.data(), passkey->passkey.size());

    std::string blob;
    int code = 0;
    if (!platform::readFileLimited(path, kPasskeyFileMaxSize, blob, code)) {
        // Only a missing file is told apart, with `why` left unset; every other read error, a file
        // over the size limit included, makes the file unusable.
        if (code == ENOENT) return PasskeyFileState::Missing;
        *why = code == EFBIG ? "it is larger than " + std::to_string(kPasskeyFileMaxSize) +
                                   " bytes, which no passkey file is"
                             : "it cannot be read: " + platform::describeFileError(code);
        return PasskeyFileState::Unusable;
    }
    if (blob.empty()) {
        *why = "it is empty";
        return PasskeyFileState::Unusable;
    }

    // One byte more than a record, so a 61-byte plaintext still fits and is then refused by the
    // exact size check.
    WipedBuffer<kPasskeyPlaintextSize + 1> plain;
    size_t plainSize = 0;
    if (!platform::unprotectData(
            keys, std::span(reinterpret_cast<const uint8_t*>(blob.data()), blob.size()),
            kPasskeyRecordContext, plain.bytes, sizeof(plain.bytes), &plainSize, why)) {
        return PasskeyFileState::Unusable;
    }
    const std::span<const uint8_t> nameField(plain.bytes + kNameOffset, kPasskeyNameFieldSize);
    const std::span<const uint8_t> key(plain.bytes + kPasskeyOffset, 32);
    // A seal that opens is not enough: the content must be a full record with the tag, a valid
    // name and a key that is not all zero, since zeros mean that no passkey is loaded.
    if (plainSize != kPasskeyPlaintextSize || std::memcmp(plain.bytes, kTag, sizeof(kTag)) != 0 ||
        !isValidPilotNameField(nameField) || allZero(key)) {
        *why = "it opens but holds no passkey record of this program";
        return PasskeyFileState::Unusable;
    }
    // This assign reads up to the first NUL, so it depends on a terminated name field; without the
    // NUL it would run on into the key bytes.
    passkey->pilotName.assign(reinterpret_cast<const char*>(nameField.data()));
    std::copy(key.begin(), key.end(), passkey->passkey.begin());
    return PasskeyFileState::Loaded;
}

void reportNotSaved(const std::filesystem::path& path, std::string_view why) {
    reportFileProblem(path, "the device passkey was not saved: " + std::string(why) +
                                "; the next start asks for the password");
}

}  // namespace

bool deleteDevicePasskey(const std::filesystem::path& path) {
    if (path.empty()) return true;
    std::error_code ec;
    // remove reports no error for a file that does not exist, so deleting twice also returns true.
    std::filesystem::remove(path, ec);
    if (ec) {
        reportFileProblem(path, "the refused device passkey could not be removed: " +
                                    platform::describeFileError(ec.value()));
    }
    return !ec;
}

platform::ProtectKeyStore passkeyKeyStore(const std::filesystem::path& passkeyPath) {
    platform::ProtectKeyStore store;
    // The keys folder sits beside the passkey file; an empty path leaves the store's keyFolder as
    // constructed.
    if (!passkeyPath.empty()) store.keyFolder = passkeyPath.parent_path() / "keys";
    return store;
}

bool loadDevicePasskey(const std::filesystem::path& path, DevicePasskey* passkey,
                       const platform::ProtectKeyStore& keys) {
    if (path.empty()) {
        passkey->pilotName.clear();
        platform::wipeMemory(passkey->passkey.data(), passkey->passkey.size());
        return false;
    }
    std::string why;
    const PasskeyFileState state = openPasskeyFile(path, passkey, keys, &why);
    // A missing file returns false without a report, because a device with no saved passkey is a
    // normal case.
    if (state == PasskeyFileState::Unusable) {
        reportFileProblem(path, "the device passkey cannot be used: " + why +
                                    "; the file is kept and the login asks for the password");
    }
    return state == PasskeyFileState::Loaded;
}

bool saveDevicePasskey(const std::filesystem::path& path, std::string_view pilotName,
                       std::span<const uint8_t, 32> passkey,
                       const platform::ProtectKeyStore& keys) {
    if (path.empty()) return false;
    // One byte of the field is kept for the NUL, so a name may have 1 to 19 bytes. A record
    // refused here or by the name check below leaves the old file untouched.
    if (pilotName.empty() || pilotName.size() > kPasskeyNameFieldSize - 1 || allZero(passkey)) {
        reportNotSaved(path, allZero(passkey) ? "the server's passkey is empty"
                                              : "the pilot name does not fit the file");
        return false;
    }

    // The buffer starts zeroed, which supplies the NUL: a 19-byte name fills bytes 8 to 26 and
    // byte 27 stays 0.
    WipedBuffer<kPasskeyPlaintextSize> plain;
    std::memcpy(plain.bytes, kTag, sizeof(kTag));
    std::memcpy(plain.bytes + kNameOffset, pilotName.data(), pilotName.size());
    std::copy(passkey.begin(), passkey.end(), plain.bytes + kPasskeyOffset);
    if (!isValidPilotNameField(
            std::span<const uint8_t>(plain.bytes + kNameOffset, kPasskeyNameFieldSize))) {
        reportNotSaved(path, "the pilot name breaks the pilot-name rules");
        return false;
    }

    std::vector<uint8_t> blob;
    std::string why;
    const bool sealed =
        platform::protectData(keys, plain.bytes, kPasskeyRecordContext, &blob, &why);
    // The plain record is not needed once sealed, so it is wiped here instead of staying in memory
    // during the file work.
    platform::wipeMemory(plain.bytes, sizeof(plain.bytes));
    if (!sealed) {
        reportNotSaved(path, why);
        return false;
    }
    // The vector has no wiping destructor of its own, so each return after this point calls
    // wipeBlob first.
    const auto wipeBlob = [&] { platform::wipeMemory(blob.data(), blob.size()); };

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        wipeBlob();
        reportNotSaved(path,
                       "its folder cannot be made: " + platform::describeFileError(ec.value()));
        return false;
    }
    // A file that is there but could not be used may be one a person can still mend (its key
    // came back, its permissions were wrong): it is kept beside the new one, never lost.
    DevicePasskey current;
    // Missing and Loaded both go straight on to the write; a usable old file is simply replaced.
    if (openPasskeyFile(path, &current, keys, &why) == PasskeyFileState::Unusable) {
        std::filesystem::path kept = path;
        kept += ".damaged";
        int code = 0;
        // Without a kept copy the save stops here, because the write below would replace the
        // unusable file.
        if (!platform::linkOrCopy(path, kept, code)) {
            wipeBlob();
            reportNotSaved(path, "the unusable file there could not be kept as " + kept.string() +
                                     ": " + platform::describeFileError(code));
            return false;
        }
        reportFileProblem(path, "the unusable device passkey file is kept as " + kept.string());
    }
    int code = 0;
    const bool written = platform::writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()), code);
    wipeBlob();
    if (!written) reportNotSaved(path, platform::describeFileError(code));
    return written;
}

}  // namespace halcyra
