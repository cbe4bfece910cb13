#pragma once
// net/login/: the connection and the sealed login: the endpoint, the server key, the pilot-name
// rule and the secrets (password, passkey) in fixed memory. May include: net/, rules/ and the
// transport (platform/transport/).
//
// The sealed login: the record that carries the pilot's name and password or device passkey,
// sealed to the game server's public key so that only the server can open it, and the login
// request that carries the sealed box.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/login/password_text.h"
#include "net/wire/message_images.h"
#include "platform/transport/secure_session.h"

namespace halcyra {

enum LoginMode : uint8_t {
    LoginModePassword = 0,
    LoginModeCreatePilot = 1,
    LoginModeDevicePasskey = 2,
};

inline constexpr size_t kSealedLoginRecordSize = 186;
inline constexpr size_t kSealedLoginNameOffset = 37;
inline constexpr size_t kSealedLoginNameBytes = 20;
inline constexpr size_t kSealedLoginSecretOffset = 57;
inline constexpr size_t kSealedLoginSecretBytes = 129;
inline constexpr size_t kSealedLoginModeOffset = 36;
inline constexpr size_t kLoginRequestSealedOffset = 12;
inline constexpr size_t kMinPasswordLength = 10;
inline constexpr size_t kPasskeyHexDigits = 64;

using SessionHelloImage = MessageImage<MessageType::SessionHello>;
using LoginRequestImage = MessageImage<MessageType::LoginRequest>;
static_assert(kLoginRequestSealedOffset + kSealedLoginRecordSize + 48 == sizeof(LoginRequestImage));

// LoginResult fields.
inline constexpr size_t kLoginResultCodeOffset = 8;
inline constexpr size_t kLoginResultFlagsOffset = 9;
inline constexpr size_t kLoginResultBalanceOffset = 14;
inline constexpr size_t kLoginResultNameOffset = 22;
inline constexpr size_t kLoginResultTextOffset = 42;
inline constexpr size_t kLoginResultTextBytes = 97;
inline constexpr size_t kLoginResultIssuedOffset = 139;
inline constexpr size_t kLoginResultPasskeyOffset = 140;
inline constexpr uint8_t kHighestLoginResult = 7;
// The six flag bytes of PilotFlagsState.
inline constexpr size_t kPilotFlagsStateFlagsOffset = 12;

// Fills `request` (header already written) with the session token and the sealed record for
// the held hello. False when the name or secret does not fit, the name breaks the pilot-name
// rules, the secret breaks its mode's rules or sealing fails. The plaintext record is wiped on
// every path.
bool buildSealedLoginRecord(const SessionHelloImage& hello, std::string_view name,
                            std::string_view secret, uint8_t mode, LoginRequestImage& request,
                            const transport::Key& serverPublicKey);

// The passkey as 64 lower-case hexadecimal digits and a NUL; the caller wipes it.
void formatPasskeyHex(std::span<const uint8_t, 32> passkey, std::array<char, 65>& text);

}  // namespace halcyra
