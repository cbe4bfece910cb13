/*
 * Takes the client from the server's hello to an online session. receiveSessionHello keeps the
 * hello and sets loginReady; sendLoginRequest then seals the hello's fields, the name and the
 * secret to the server's public key, sends them and moves to Authenticating. receiveLoginResult
 * takes an answer only in that state and passes a valid one to applyLoginResult, which goes online
 * or back to the login screen. A sent login uses up loginReady, so another needs a new hello.
 */
#include "net/login/sealed_login.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "net/login/pilot_name.h"
#include "net/network_client_impl.h"
#include "net/wire/wire_fields.h"
#include "platform/transport/transport.h"

namespace halcyra {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The mode decides the form: a passkey must be exactly kPasskeyHexDigits hex digits in either
// case, a password must be within its length limits and hold only characters 32 to 126, space
// included. An unknown mode fails.
bool isSecretValid(std::string_view secret, uint8_t mode) {
    switch (mode) {
        case LoginModeDevicePasskey:
            return secret.size() == kPasskeyHexDigits &&
                   std::all_of(secret.begin(), secret.end(), isHexDigit);
        case LoginModePassword:
        case LoginModeCreatePilot:
            return secret.size() >= kMinPasswordLength && secret.size() <= kMaxPasswordLength &&
                   std::all_of(secret.begin(), secret.end(),
                               [](char c) { return c >= 32 && c <= 126; });
        default:
            return false;
    }
}

// The record's checks, with the record already filled so the wipe below covers every path.
bool sealRecord(std::span<uint8_t, kSealedLoginRecordSize> record, std::string_view name,
                std::string_view secret, uint8_t mode, LoginRequestImage& request, uint32_t token,
                const transport::Key& serverPublicKey) {
    if (name.empty() || checkPilotName(name) != PilotNameOk) return false;
    if (!isSecretValid(secret, mode)) return false;
    // The hello's token travels twice: in the clear here, right after the message header, and
    // inside the sealed record.
    ByteWriter out(std::span<uint8_t>(request).subspan(kMessageHeaderSize, 4));
    out.u32(token);
    // The sealed output is crypto_box_SEALBYTES longer than the record, so the request needs that
    // much room after the sealed offset.
    return crypto_box_seal(request.data() + kLoginRequestSealedOffset, record.data(), record.size(),
                           serverPublicKey.data()) == 0;
}

}  // namespace

// Each byte gives two lower-case digits, high half first: 0x3F becomes "3f". The 32 bytes fill 64
// characters, and the last of the 65 is the terminator.
void formatPasskeyHex(std::span<const uint8_t, 32> passkey, std::array<char, 65>& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < passkey.size(); ++i) {
        text[2 * i] = kDigits[passkey[i] >> 4];
        text[2 * i + 1] = kDigits[passkey[i] & 0x0F];
    }
    text[64] = '\0';
}

bool buildSealedLoginRecord(const SessionHelloImage& hello, std::string_view name,
                            std::string_view secret, uint8_t mode, LoginRequestImage& request,
                            const transport::Key& serverPublicKey) {
    // Both texts must be shorter than their fields. As the record starts zeroed, at least one zero
    // byte then follows each of them and marks its end.
    if (name.size() >= kSealedLoginNameBytes || secret.size() >= kSealedLoginSecretBytes)
        return false;
    std::array<uint8_t, kSealedLoginRecordSize> record{};
    // The four hello fields (token, session data A, B, C) are echoed as they came.
    std::memcpy(record.data(), hello.data() + kMessageHeaderSize, kSealedLoginModeOffset);
    // The mode byte directly follows the echoed hello fields, whose copied length is this same
    // offset.
    record[kSealedLoginModeOffset] = mode;
    std::memcpy(record.data() + kSealedLoginNameOffset, name.data(), name.size());
    std::memcpy(record.data() + kSealedLoginSecretOffset, secret.data(), secret.size());
    ByteReader tokenReader(std::span<const uint8_t>(hello).subspan(kMessageHeaderSize, 4));
    const bool sealed =
        sealRecord(record, name, secret, mode, request, tokenReader.u32(), serverPublicKey);
    // Reached whether sealing worked or not, because sealRecord returns its failures here instead
    // of leaving the plain secret on the stack.
    sodium_memzero(record.data(), record.size());
    return sealed;
}

bool NetworkClient::Impl::sendLoginRequest(std::string_view name, std::string_view secret,
                                           uint8_t mode) {
    // Needs a live connection and a hello not yet used by a login. When this or a later step
    // fails, the state and loginReady stay as they were, so the same hello serves another try.
    if (connectionState != ConnectionState::LoginRequired || !loginReady ||
        connection == transport::kInvalidConnection || !sockets)
        return false;
    LoginRequestImage request{};
    ByteWriter head(request);
    writeMessageHeader(head, MessageType::LoginRequest);
    if (!buildSealedLoginRecord(sessionHello, name, secret, mode, request, serverPublicKey)) {
        sodium_memzero(request.data(), request.size());
        return false;
    }
    const int sent = transport::sendMessageToConnection(sockets, connection, request.data(),
                                                        static_cast<uint32_t>(request.size()),
                                                        transport::kSendReliable, nullptr);
    sodium_memzero(request.data(), request.size());
    if (sent < 0) return false;
    // Authenticating is what lets receiveLoginResult take the answer, and it puts the wait for
    // that answer under runHandshakeTimeout.
    connectionState = ConnectionState::Authenticating;
    loginReady = 0;
    loginResultCode = kNoLoginResult;
    loginStatusText = "CHECKING PILOT";
    return true;
}

bool NetworkClient::Impl::sendPasskeyLogin(std::string_view name,
                                           std::span<const uint8_t, 32> passkey) {
    std::array<char, 65> hex;
    formatPasskeyHex(passkey, hex);
    const bool sent = sendLoginRequest(name, std::string_view(hex.data(), kPasskeyHexDigits),
                                       LoginModeDevicePasskey);
    // The hex text is as secret as the passkey itself, so it is wiped whether or not the login was
    // sent.
    sodium_memzero(hex.data(), hex.size());
    return sent;
}

void NetworkClient::Impl::receiveSessionHello(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::SessionHello)) return;
    std::memcpy(sessionHello.data(), message.data(), sessionHello.size());
    ByteReader in(message.subspan(kMessageHeaderSize, 4));
    // A token of 0 means the server is not ready for a login: sendLoginRequest refuses and the
    // handshake time-out keeps counting.
    loginReady = in.u32() != 0 ? 1 : 0;
    // A hello does not take an online client back to the login screen. One that arrives while
    // authenticating does, and an answer to the earlier login is then no longer taken.
    if (connectionState != ConnectionState::NetOnline)
        connectionState = ConnectionState::LoginRequired;
}

namespace {

bool isLoginResultValid(
    std::span<const uint8_t, sizeof(MessageImage<MessageType::LoginResult>)> m) {
    const uint8_t result = m[kLoginResultCodeOffset];
    if (result > kHighestLoginResult) return false;
    for (size_t i = 0; i < 5; ++i)
        if (m[kLoginResultFlagsOffset + i] > 1) return false;
    // The name is checked only for a success, the one case in which applyLoginResult reads it.
    if (result == 0 &&
        !isValidPilotNameField(m.subspan(kLoginResultNameOffset, kPilotNameFieldBytes)))
        return false;
    if (!isPrintableText(m.subspan(kLoginResultTextOffset, kLoginResultTextBytes), true))
        return false;
    const uint8_t issued = m[kLoginResultIssuedOffset];
    const bool keyZero = allZero(m.subspan(kLoginResultPasskeyOffset, kIssuedPasskeyBytes));
    if (issued > 1 || (issued == 1 && result != 0)) return false;
    // Flag and key must agree: an issued passkey has at least one non-zero byte, and without the
    // flag all its bytes must be zero.
    return issued == 1 ? !keyZero : keyZero;
}

}  // namespace

void NetworkClient::Impl::receiveLoginResult(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::LoginResult)) return;
    MessageImage<MessageType::LoginResult> copy;
    std::memcpy(copy.data(), message.data(), copy.size());
    // Only an answer to a login this client sent is taken: an unasked result would otherwise
    // put the client online without any login. Every connection end leaves Authenticating, so
    // the state alone ties the answer to the login sent on this connection.
    const bool asked = connectionState == ConnectionState::Authenticating &&
                       connection != transport::kInvalidConnection;
    if (asked && isLoginResultValid(copy)) applyLoginResult(copy);
    // Wiped whether or not the result was taken; an accepted passkey already lies in
    // issuedDevicePasskey.
    sodium_memzero(copy.data() + kLoginResultPasskeyOffset, kIssuedPasskeyBytes);
}

// Relies on the checks of isLoginResultValid and does not repeat them. The code and text are
// stored for a rejection too, so the login screen can show why.
void NetworkClient::Impl::applyLoginResult(std::span<const uint8_t> m) {
    const uint8_t result = m[kLoginResultCodeOffset];
    loginResultCode = result;
    const auto text = m.subspan(kLoginResultTextOffset, kLoginResultTextBytes);
    loginStatusText.assign(reinterpret_cast<const char*>(text.data()),
                           std::find(text.begin(), text.end(), 0) - text.begin());
    if (result != 0) {
        // loginReady stays clear: a new login waits for the server's next hello.
        connectionState = ConnectionState::LoginRequired;
        return;
    }
    connectionState = ConnectionState::NetOnline;
    loginReady = 0;
    const auto name = m.subspan(kLoginResultNameOffset, kPilotNameFieldBytes);
    pilotName.assign(reinterpret_cast<const char*>(name.data()),
                     std::find(name.begin(), name.end(), 0) - name.begin());
    ByteReader balance(m.subspan(kLoginResultBalanceOffset, 8));
    burstBalance = readU64(balance);
    // resetReplicatedState leaves bookmarks and flags alone, so those of an earlier pilot are
    // replaced here.
    pilotBookmarksPresent = 0;
    pilotBookmarks = defaultMessageImage<MessageType::PilotBookmarks>();
    pilotFlagsState = defaultMessageImage<MessageType::PilotFlagsState>();
    for (size_t i = 0; i < 5; ++i)
        pilotFlagsState[kPilotFlagsStateFlagsOffset + i] = m[kLoginResultFlagsOffset + i];
    // The result brings five flags; the sixth byte of the state image is not among them and starts
    // as 1.
    pilotFlagsState[kPilotFlagsStateFlagsOffset + 5] = 1;
    pilotFlagsPresent = 1;
    // An older passkey goes first, so a login that issues none leaves none behind. The present
    // flag is set only after the new bytes are in place.
    sodium_memzero(issuedDevicePasskey.data(), issuedDevicePasskey.size());
    issuedDevicePasskeyPresent = 0;
    if (m[kLoginResultIssuedOffset] == 1) {
        std::memcpy(issuedDevicePasskey.data(), m.data() + kLoginResultPasskeyOffset,
                    kIssuedPasskeyBytes);
        issuedDevicePasskeyPresent = 1;
    }
}

// Passkey mode is refused here, since sendPasskeyLogin takes the raw bytes and does the hex
// formatting itself.
bool NetworkClient::sendLogin(std::string_view name, std::string_view password, uint8_t mode) {
    if (mode != LoginModePassword && mode != LoginModeCreatePilot) return false;
    return impl_->sendLoginRequest(name, password, mode);
}

bool NetworkClient::sendPasskeyLogin(std::string_view name, std::span<const uint8_t, 32> passkey) {
    return impl_->sendPasskeyLogin(name, passkey);
}

// Set this before connecting: tryConnect hands the key to the transport, and the login record is
// sealed to the same key.
void NetworkClient::setServerPublicKey(const std::array<uint8_t, 32>& key) {
    impl_->serverPublicKey = key;
}

}  // namespace halcyra
