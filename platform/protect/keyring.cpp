/*
 * Keeps the master key in the desktop's Secret Service as hex text, through libsecret's blocking
 * calls. Store and lookup share one schema and one purpose attribute, so a lookup finds what a
 * store put under that pair. Libsecret's errors go no further than here: a failed call becomes
 * false, and protect.cpp turns to its key file instead.
 */
#include "platform/protect/keyring.h"

#include <libsecret/secret.h>
#include <sodium.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace halcyra::platform {
namespace {

const SecretSchema* masterKeySchema() {
    static const SecretSchema schema = {
        "org.halcyra.HalcyraArena.MasterKey",
        SECRET_SCHEMA_NONE,
        {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

// Part of the stored item's identity: with another value, keys stored earlier would no longer be
// found.
constexpr const char* kPurpose = "device-passkey-protection";

}  // namespace

bool keyringAvailable() {
    // Without a session bus there is no keyring; asking anyway would start a bus of our own.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0') return false;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (service == nullptr) {
        if (error) g_error_free(error);
        return false;
    }
    // The proxy can exist while nobody provides the service; a name owner shows that one is
    // running.
    gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service));
    const bool running = owner != nullptr;
    g_free(owner);
    g_object_unref(service);
    return running;
}

bool keyringLookupKey(uint8_t* key, size_t size) {
    GError* error = nullptr;
    gchar* stored = secret_password_lookup_sync(masterKeySchema(), nullptr, &error, "purpose",
                                                kPurpose, nullptr);
    if (error != nullptr) g_error_free(error);
    if (stored == nullptr) return false;
    size_t binLen = 0;
    // A 32-byte key must come back as exactly 64 hex digits. Anything else fails, and the bytes
    // decoded up to then are wiped below.
    const bool ok = std::strlen(stored) == size * 2 &&
                    sodium_hex2bin(key, size, stored, size * 2, nullptr, &binLen, nullptr) == 0 &&
                    binLen == size;
    secret_password_free(stored);
    if (!ok) sodium_memzero(key, size);
    return ok;
}

bool keyringStoreKey(const uint8_t* key, size_t size) {
    // Two digits a byte and the closing zero: 65 characters for 32 bytes.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), key, size);
    GError* error = nullptr;
    const gboolean ok = secret_password_store_sync(masterKeySchema(), SECRET_COLLECTION_DEFAULT,
                                                   "HalcyraArena device key", hex.c_str(), nullptr,
                                                   &error, "purpose", kPurpose, nullptr);
    // This text is the key itself in another form, so it is wiped on success and failure alike.
    sodium_memzero(hex.data(), hex.size());
    if (error != nullptr) g_error_free(error);
    return ok != FALSE;
}

}  // namespace halcyra::platform
