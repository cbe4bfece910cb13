#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace halcyra::transport {

// The transport's security layer, free of any socket: a Noise-NK-shaped handshake (the client
// knows the server's static X25519 key), then ChaCha20-Poly1305-IETF frames with a 64-bit
// counter nonce per direction.
//
// Frame layouts (all little-endian):
//   client hello  [kind 1][version][32 client ephemeral key]
//   server hello  [kind 2][32 server ephemeral key][16 tag over nothing, proves the server key]
//   sealed frame  [kind 3, 4 or 5][u64 counter][ciphertext][16 tag]; the kind byte is the
//                 associated data, so a frame cannot be moved to another channel or kind.

using Key = std::array<uint8_t, 32>;

struct KeyPair {
    Key publicKey{};
    Key secretKey{};
};

enum class FrameKind : uint8_t {
    ClientHello = 1,
    ServerHello = 2,
    Reliable = 3,
    Unreliable = 4,
    Close = 5,  // reliable: u32 end reason, then up to 127 bytes of text
};

inline constexpr uint8_t kProtocolVersion = 1;
inline constexpr size_t kClientHelloBytes = 1 + 1 + 32;
inline constexpr size_t kServerHelloBytes = 1 + 32 + 16;
inline constexpr size_t kSealOverheadBytes = 1 + 8 + 16;
// Unreliable frames arrive out of order; counters this far behind the newest are refused.
inline constexpr uint64_t kReplayWindowSize = 1024;

// Which unreliable counters were already accepted, relative to the highest one.
struct ReplayWindow {
    uint64_t highest = 0;
    std::array<uint64_t, kReplayWindowSize / 64> seen{};
};
bool replayWindowAllows(const ReplayWindow& window, uint64_t counter);
void replayWindowMark(ReplayWindow* window, uint64_t counter);

struct SessionKeys {
    Key sendKey{};
    Key receiveKey{};
    uint64_t nextSendCounter = 1;  // counter 0 is spent on the server's proof
    uint64_t lastReliableCounter = 0;
    ReplayWindow unreliable;
};

struct ClientHandshake {
    Key serverPublicKey{};
    Key ephemeralPublic{};
    Key ephemeralSecret{};
};

enum class HandshakeResult {
    Ok,
    Malformed,    // wrong size or kind
    BadVersion,   // the client speaks another protocol version
    WeakKey,      // a low-order ephemeral key: the shared secret would be zero
    ProofFailed,  // the server does not hold the key the client expects
};

enum class OpenResult {
    Ok,
    Malformed,  // too short, unknown kind or counter 0
    Replayed,   // counter already accepted, or too old
    Forged,     // authentication failed
};

bool generateKeyPair(KeyPair* out);
// The X25519 public key of a secret key.
bool publicKeyOf(const Key& secretKey, Key* publicKey);
void wipeKeys(SessionKeys* keys);
void wipeHandshake(ClientHandshake* handshake);

bool startClientHandshake(const Key& serverPublicKey, ClientHandshake* handshake,
                          std::array<uint8_t, kClientHelloBytes>* hello);
HandshakeResult answerClientHello(const KeyPair& server, std::span<const uint8_t> hello,
                                  SessionKeys* keys, std::array<uint8_t, kServerHelloBytes>* reply);
// Wipes the ephemeral secret whatever the outcome.
HandshakeResult finishClientHandshake(ClientHandshake* handshake, std::span<const uint8_t> reply,
                                      SessionKeys* keys);

// out must hold plain.size() + kSealOverheadBytes. False when the send counter is spent.
bool sealFrame(SessionKeys* keys, FrameKind kind, std::span<const uint8_t> plain,
               std::span<uint8_t> out);
// sealFrame in two steps, for a sender that seals outside its lock: the counter is taken in
// send order, the sealing needs only the send key. False when the counter is spent.
bool takeSendCounter(SessionKeys* keys, uint64_t* counter);
bool sealFrameWithCounter(const Key& sendKey, uint64_t counter, FrameKind kind,
                          std::span<const uint8_t> plain, std::span<uint8_t> out);
// Authenticates and decrypts; the receive counters advance only for an authentic frame.
OpenResult openFrame(SessionKeys* keys, std::span<const uint8_t> frame, FrameKind* kind,
                     std::vector<uint8_t>* plain);

}  // namespace halcyra::transport
