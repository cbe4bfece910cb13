#include "platform/protect/protect.h"

#include <errno.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/protect/keyring.h"

namespace halcyra::platform {
namespace {

constexpr uint8_t kBlobMagic[4] = {'H', 'Z', 'P', '1'};
constexpr const char* kKeyFileName = "device.key";
constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
static_assert(kProtectOverhead == sizeof(kBlobMagic) +
                                      crypto_aead_xchacha20poly1305_ietf_NPUBBYTES +
                                      crypto_aead_xchacha20poly1305_ietf_ABYTES);

struct MasterKey {
    std::array<uint8_t, kKeySize> bytes{};
    ~MasterKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The key folder must be ours and private; a folder others can enter is not used.
bool ensurePrivateFolder(const std::filesystem::path& folder, bool create) {
    if (folder.empty()) return false;
    std::error_code ec;
    if (create) {
        std::filesystem::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0) {
        // A folder we made earlier with a wider umask is tightened; nothing was ever written to it
        // that others could use, since the key file itself is 0600.
        if (::chmod(folder.c_str(), 0700) != 0) return false;
    }
    return true;
}

bool readKeyFile(const std::filesystem::path& path, MasterKey* key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(kKeySize);
    if (ok) {
        size_t got = 0;
        while (got < kKeySize) {
            const ssize_t n = ::read(fd, key->bytes.data() + got, kKeySize - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ok = got == kKeySize;
    }
    ::close(fd);
    return ok;
}

bool createKeyFile(const std::filesystem::path& path, const MasterKey* key) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t put = 0;
    while (put < kKeySize) {
        const ssize_t n = ::write(fd, key->bytes.data() + put, kKeySize - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += static_cast<size_t>(n);
    }
    const bool ok = put == kKeySize && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool loadMasterKey(const ProtectKeyStore& store, bool create, MasterKey* key) {
    const bool keyring = store.useKeyring && keyringAvailable();
    if (keyring && keyringLookupKey(key->bytes.data(), key->bytes.size())) return true;
    const std::filesystem::path path = store.keyFolder / kKeyFileName;
    if (ensurePrivateFolder(store.keyFolder, false) && readKeyFile(path, key)) return true;
    if (!create) return false;
    randombytes_buf(key->bytes.data(), key->bytes.size());
    if (keyring && keyringStoreKey(key->bytes.data(), key->bytes.size())) return true;
    // A keyring that refuses (locked, prompt dismissed) leaves the key file as the home.
    if (!ensurePrivateFolder(store.keyFolder, true)) return false;
    if (createKeyFile(path, key)) return true;
    // Another process may have created it between our read and our create.
    return readKeyFile(path, key);
}

std::vector<uint8_t> fullAdditionalData(std::span<const uint8_t> additionalData) {
    std::vector<uint8_t> ad(sizeof(kBlobMagic) + additionalData.size());
    std::memcpy(ad.data(), kBlobMagic, sizeof(kBlobMagic));
    if (!additionalData.empty()) {
        std::memcpy(ad.data() + sizeof(kBlobMagic), additionalData.data(), additionalData.size());
    }
    return ad;
}

}  // namespace

void wipeMemory(void* data, size_t size) {
    if (data != nullptr && size > 0) sodium_memzero(data, size);
}

bool protectData(const ProtectKeyStore& store, std::span<const uint8_t> plain,
                 std::span<const uint8_t> additionalData, std::vector<uint8_t>* blob) {
    if (blob == nullptr || sodium_init() < 0) return false;
    MasterKey key;
    if (!loadMasterKey(store, true, &key)) return false;
    const std::vector<uint8_t> ad = fullAdditionalData(additionalData);
    blob->assign(sizeof(kBlobMagic) + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plain.size() +
                     crypto_aead_xchacha20poly1305_ietf_ABYTES,
                 0);
    std::memcpy(blob->data(), kBlobMagic, sizeof(kBlobMagic));
    uint8_t* nonce = blob->data() + sizeof(kBlobMagic);
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    uint8_t* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    unsigned long long cipherLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(cipher, &cipherLen, plain.data(), plain.size(),
                                               ad.data(), ad.size(), nullptr, nonce,
                                               key.bytes.data());
    return cipherLen == plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES;
}

bool unprotectData(const ProtectKeyStore& store, std::span<const uint8_t> blob,
                   std::span<const uint8_t> additionalData, uint8_t* plain, size_t plainCapacity,
                   size_t* plainSize) {
    if (plainSize) *plainSize = 0;
    if (plain == nullptr || sodium_init() < 0) return false;
    if (blob.size() < kProtectOverhead ||
        std::memcmp(blob.data(), kBlobMagic, sizeof(kBlobMagic)) != 0) {
        return false;
    }
    const size_t messageSize = blob.size() - kProtectOverhead;
    if (messageSize > plainCapacity) return false;
    MasterKey key;
    if (!loadMasterKey(store, false, &key)) return false;
    const std::vector<uint8_t> ad = fullAdditionalData(additionalData);
    const uint8_t* nonce = blob.data() + sizeof(kBlobMagic);
    const uint8_t* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    const size_t cipherLen =
        blob.size() - sizeof(kBlobMagic) - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    unsigned long long plainLen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain, &plainLen, nullptr, cipher, cipherLen,
                                                   ad.data(), ad.size(), nonce,
                                                   key.bytes.data()) != 0) {
        sodium_memzero(plain, plainCapacity);
        return false;
    }
    if (plainSize) *plainSize = static_cast<size_t>(plainLen);
    return true;
}

}  // namespace halcyra::platform
