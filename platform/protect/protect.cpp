/*
 * Seals and opens small byte blobs with XChaCha20-Poly1305 under one master key. Both directions
 * get the key through loadMasterKey, which asks the keyring and then the key file; only sealing
 * lets it create one. A blob is laid out as magic, random nonce, ciphertext and tag, and the magic
 * is authenticated together with the caller's additional data. The helpers hand the reason for a
 * failure up through setError.
 */
#include "platform/protect/protect.h"

#include <errno.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/protect/keyring.h"

namespace halcyra::platform {
namespace {

// Starts each blob and is authenticated with it, so a change here makes existing blobs unreadable.
constexpr uint8_t kBlobMagic[4] = {'H', 'Z', 'P', '1'};
constexpr const char* kKeyFileName = "device.key";
constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
// The header gives the overhead in plain numbers, 4 + 24 + 16 = 44; the build stops here if
// libsodium's sizes disagree.
static_assert(kProtectOverhead == sizeof(kBlobMagic) +
                                      crypto_aead_xchacha20poly1305_ietf_NPUBBYTES +
                                      crypto_aead_xchacha20poly1305_ietf_ABYTES);

// Wiped at the end of its scope, so the early returns of its users need no cleanup of their own.
struct MasterKey {
    std::array<uint8_t, kKeySize> bytes{};
    ~MasterKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

void setError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

// Takes the code as an argument because later calls may change errno. The GNU strerror_r may
// return a fixed text and leave the buffer alone, so the returned pointer is the one to read.
std::string errnoText(int code) {
    char buffer[128] = {};
    const char* text = ::strerror_r(code, buffer, sizeof(buffer));
    return std::string(text != nullptr ? text : "unknown error") + " (error " +
           std::to_string(code) + ")";
}

std::string modeText(mode_t mode) {
    char text[8];
    // The mask takes off the file type: a st_mode of 0100644 gives "0644".
    std::snprintf(text, sizeof(text), "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Missing lets loadMasterKey go on to create a key; Refused stops it, so a suspect key is not
// replaced by a new one.
enum class KeyLookup { Found, Missing, Refused };

// The key folder must be ours and private; a folder others can enter is not used.
KeyLookup checkPrivateFolder(const std::filesystem::path& folder, bool create, std::string* error) {
    if (folder.empty()) {
        setError(error, "there is no per-user folder for the key");
        return KeyLookup::Refused;
    }
    if (create) {
        // Parents get the ordinary umask, only the last folder gets 0700. The error is not looked
        // at: with a parent missing, mkdir fails and reports it. EEXIST passes because the checks
        // below judge whatever is there.
        std::error_code ec;
        std::filesystem::create_directories(folder.parent_path(), ec);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            setError(error,
                     "the key folder " + folder.string() + " cannot be made: " + errnoText(errno));
            return KeyLookup::Refused;
        }
    }
    struct stat st {};
    // lstat sees a link itself, not its target, so a link to a folder fails the folder test below.
    if (::lstat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT) return KeyLookup::Missing;
        setError(error,
                 "the key folder " + folder.string() + " cannot be read: " + errnoText(errno));
        return KeyLookup::Refused;
    }
    if (!S_ISDIR(st.st_mode)) {
        setError(error, "the key folder " + folder.string() + " is refused: it is not a folder");
        return KeyLookup::Refused;
    }
    if (st.st_uid != ::geteuid()) {
        setError(error,
                 "the key folder " + folder.string() + " is refused: it belongs to another user");
        return KeyLookup::Refused;
    }
    // Any group or other bit counts: mode 0750 leaves 050 here.
    if ((st.st_mode & 077) != 0) {
        // A folder we made earlier with a wider umask is tightened; nothing was ever written to it
        // that others could use, since the key file itself is 0600.
        if (::chmod(folder.c_str(), 0700) != 0) {
            setError(error, "the key folder " + folder.string() + " is open to other users (mode " +
                                modeText(st.st_mode) +
                                ") and cannot be made private: " + errnoText(errno));
            return KeyLookup::Refused;
        }
    }
    return KeyLookup::Found;
}

// A key file is used only when it is ours, private and whole. One that fails is refused aloud
// and left in place: others may have read it, so a person has to decide what to do with it.
KeyLookup readKeyFile(const std::filesystem::path& path, MasterKey* key, std::string* error) {
    // O_NOFOLLOW turns a link into ELOOP, and O_NONBLOCK keeps a FIFO of this name from holding up
    // the open until a writer comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT) return KeyLookup::Missing;
        setError(error, "the key file " + path.string() +
                            (code == ELOOP ? " is refused: it is a link"
                                           : " cannot be read: " + errnoText(code)));
        return KeyLookup::Refused;
    }
    // The checks go through the open descriptor, not the path, so they judge the very file read
    // below even if the name is given to another meanwhile.
    struct stat st {};
    std::string refusal;
    if (::fstat(fd, &st) != 0) {
        refusal = " cannot be read: " + errnoText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        refusal = " is refused: it is not a plain file";
    } else if (st.st_uid != ::geteuid()) {
        refusal = " is refused: it belongs to another user";
    } else if ((st.st_mode & 077) != 0) {
        refusal = " is refused: other users may read it (mode " + modeText(st.st_mode) +
                  "; only its owner may, mode 0600)";
    } else if (st.st_size != static_cast<off_t>(kKeySize)) {
        refusal = " is refused: it holds " + std::to_string(st.st_size) + " bytes, not a " +
                  std::to_string(kKeySize) + "-byte key";
    }
    size_t got = 0;
    // A read may bring fewer bytes than asked, so the loop goes on until the key is full, the file
    // ends or a real error comes.
    while (refusal.empty() && got < kKeySize) {
        const ssize_t n = ::read(fd, key->bytes.data() + got, kKeySize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) refusal = " cannot be read: " + errnoText(errno);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Reached when the file shrank after its size was checked.
    if (refusal.empty() && got != kKeySize) refusal = " is refused: it ended early";
    if (refusal.empty()) return KeyLookup::Found;
    sodium_memzero(key->bytes.data(), key->bytes.size());
    setError(error, "the key file " + path.string() + refusal);
    return KeyLookup::Refused;
}

// Writes the key to a file that must not exist yet: O_EXCL turns an existing one into EEXIST,
// which loadMasterKey handles. On failure *code holds the errno value to report.
bool createKeyFile(const std::filesystem::path& path, const MasterKey* key, int* code) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *code = errno;
        return false;
    }
    size_t put = 0;
    *code = 0;
    while (put < kKeySize) {
        const ssize_t n = ::write(fd, key->bytes.data() + put, kKeySize - put);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) *code = errno;
        if (n <= 0) break;
        put += static_cast<size_t>(n);
    }
    bool ok = put == kKeySize;
    // The key must be on the disk before anything is sealed with it; data sealed under a key lost
    // in a crash could not be opened again.
    if (ok && ::fsync(fd) != 0) {
        *code = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *code = errno;
        ok = false;
    }
    // A partial file has the wrong size: readKeyFile would refuse it on each later run, and O_EXCL
    // would keep a new one from taking its place.
    if (!ok) {
        // A write that returns 0 sets no errno, and the caller needs some code to report.
        if (*code == 0) *code = EIO;
        ::unlink(path.c_str());
    }
    return ok;
}

// Fills *key from the first source that has one: keyring, key file, then fresh random bytes if
// `create` is set. A key found in the file is used from there and not copied to the keyring.
bool loadMasterKey(const ProtectKeyStore& store, bool create, MasterKey* key, std::string* error) {
    const bool keyring = store.useKeyring && keyringAvailable();
    if (keyring && keyringLookupKey(key->bytes.data(), key->bytes.size())) return true;
    const std::filesystem::path path = keyFilePath(store);
    // Looking for a key must not make the folder, so `create` is false here whatever the caller
    // passed.
    KeyLookup found = checkPrivateFolder(store.keyFolder, false, error);
    if (found == KeyLookup::Found) found = readKeyFile(path, key, error);
    if (found == KeyLookup::Found) return true;
    if (found == KeyLookup::Refused) return false;
    if (!create) {
        setError(error, "there is no key to open it: " + path.string() + " does not exist" +
                            (keyring ? " and the desktop keyring holds none" : ""));
        return false;
    }
    randombytes_buf(key->bytes.data(), key->bytes.size());
    // Once the keyring has taken the key, no file is written.
    if (keyring && keyringStoreKey(key->bytes.data(), key->bytes.size())) return true;
    // A keyring that refuses (locked, prompt dismissed) leaves the key file as the home.
    if (checkPrivateFolder(store.keyFolder, true, error) != KeyLookup::Found) return false;
    int code = 0;
    if (createKeyFile(path, key, &code)) return true;
    // Another process may have created it between our read and our create.
    if (code == EEXIST) return readKeyFile(path, key, error) == KeyLookup::Found;
    setError(error, "the key file " + path.string() + " cannot be made: " + errnoText(code));
    return false;
}

}  // namespace

// Only joins the names; nothing on disk is checked or made.
std::filesystem::path keyFilePath(const ProtectKeyStore& store) {
    return store.keyFolder / kKeyFileName;
}

namespace {

// Sealing and opening must build the same bytes, magic first: 10 bytes from the caller give 14.
std::vector<uint8_t> fullAdditionalData(std::span<const uint8_t> additionalData) {
    std::vector<uint8_t> ad(sizeof(kBlobMagic) + additionalData.size());
    std::memcpy(ad.data(), kBlobMagic, sizeof(kBlobMagic));
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!additionalData.empty()) {
        std::memcpy(ad.data() + sizeof(kBlobMagic), additionalData.data(), additionalData.size());
    }
    return ad;
}

}  // namespace

void wipeMemory(void* data, size_t size) {
    if (data != nullptr && size > 0) sodium_memzero(data, size);
}

// Lays out *blob and encrypts straight into it. `plain` must not be a view of *blob, which is
// overwritten before the encryption reads the input. For 100 bytes the blob has 144: magic at 0,
// nonce at 4, ciphertext at 28, tag at 128.
bool protectData(const ProtectKeyStore& store, std::span<const uint8_t> plain,
                 std::span<const uint8_t> additionalData, std::vector<uint8_t>* blob,
                 std::string* error) {
    if (blob == nullptr || sodium_init() < 0) {
        setError(error, "libsodium could not be started");
        return false;
    }
    MasterKey key;
    if (!loadMasterKey(store, true, &key, error)) return false;
    const std::vector<uint8_t> ad = fullAdditionalData(additionalData);
    blob->assign(sizeof(kBlobMagic) + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plain.size() +
                     crypto_aead_xchacha20poly1305_ietf_ABYTES,
                 0);
    std::memcpy(blob->data(), kBlobMagic, sizeof(kBlobMagic));
    uint8_t* nonce = blob->data() + sizeof(kBlobMagic);
    // Each blob needs a nonce of its own under the shared key; 24 random bytes are long enough
    // that no counter has to be stored.
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    uint8_t* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    unsigned long long cipherLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(cipher, &cipherLen, plain.data(), plain.size(),
                                               ad.data(), ad.size(), nullptr, nonce,
                                               key.bytes.data());
    return cipherLen == plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES;
}

// Judges the blob's form and size before it asks for the key, so foreign data causes no keyring or
// file access.
bool unprotectData(const ProtectKeyStore& store, std::span<const uint8_t> blob,
                   std::span<const uint8_t> additionalData, uint8_t* plain, size_t plainCapacity,
                   size_t* plainSize, std::string* error) {
    if (plainSize) *plainSize = 0;
    if (plain == nullptr || sodium_init() < 0) {
        setError(error, "libsodium could not be started");
        return false;
    }
    // The size test comes first, so that the comparison and the subtraction below stay within the
    // blob.
    if (blob.size() < kProtectOverhead ||
        std::memcmp(blob.data(), kBlobMagic, sizeof(kBlobMagic)) != 0) {
        setError(error, "it is not a sealed record of this program");
        return false;
    }
    const size_t messageSize = blob.size() - kProtectOverhead;
    // The decrypt call is given no capacity, so this is what keeps it inside `plain`. A 144-byte
    // blob needs room for 100.
    if (messageSize > plainCapacity) {
        setError(error, "its record is larger than any this program writes");
        return false;
    }
    MasterKey key;
    if (!loadMasterKey(store, false, &key, error)) return false;
    const std::vector<uint8_t> ad = fullAdditionalData(additionalData);
    const uint8_t* nonce = blob.data() + sizeof(kBlobMagic);
    const uint8_t* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    const size_t cipherLen =
        blob.size() - sizeof(kBlobMagic) - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    unsigned long long plainLen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain, &plainLen, nullptr, cipher, cipherLen,
                                                   ad.data(), ad.size(), nonce,
                                                   key.bytes.data()) != 0) {
        // Clears the whole capacity, not just the message, so nothing in the buffer can be taken
        // for a result.
        sodium_memzero(plain, plainCapacity);
        setError(error,
                 "it does not open with this user's key (it is damaged, or was sealed for another "
                 "user or machine)");
        return false;
    }
    if (plainSize) *plainSize = static_cast<size_t>(plainLen);
    return true;
}

}  // namespace halcyra::platform
