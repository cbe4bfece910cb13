/*
 * Runs the key agreement and the frame sealing on plain byte buffers, with no socket involved. The
 * client starts a handshake, the server answers it with a proof, and the client checks that proof;
 * both then hold the same two direction keys with sending and receiving swapped. Sealing and
 * opening work on that shared key state, which also carries the send counter and the record of
 * counters already accepted. The handshake must succeed before a frame is sealed or opened.
 */
#include "platform/transport/secure_session.h"

#include <sodium.h>

#include <cstring>

#include "platform/transport/openssl_chacha.h"

namespace halcyra::transport {
namespace {

static_assert(crypto_scalarmult_BYTES == 32 && crypto_scalarmult_SCALARBYTES == 32);
static_assert(crypto_box_PUBLICKEYBYTES == 32 && crypto_box_SECRETKEYBYTES == 32);
static_assert(crypto_aead_chacha20poly1305_ietf_KEYBYTES == 32);
static_assert(crypto_aead_chacha20poly1305_ietf_NPUBBYTES == 12);
static_assert(crypto_aead_chacha20poly1305_ietf_ABYTES == 16);
// The bitmap has kReplayWindowSize / 64 words. With a size of 100 it would have one word, and a
// counter 70 behind would index word 1, past its end.
static_assert(kReplayWindowSize % 64 == 0);

// Both sides hash this text, so changing one character makes every handshake with a peer that has
// the old text fail its proof.
constexpr char kPrologue[] = "halcyra-transport/1 NK X25519 ChaChaPoly BLAKE2b";
constexpr size_t kTagBytes = crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr size_t kTranscriptBytes = 32;
// Frames this long go through OpenSSL's implementation of the same cipher, 1.2 times as fast as
// libsodium's at 4 KiB and 1.5 times from 8 KiB on; shorter ones stay with libsodium, the faster
// there. Either opens what the other sealed.
constexpr size_t kOpenSslFromBytes = 4096;

using Nonce = std::array<uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES>;

// The first four bytes stay zero and the counter follows in little-endian order: 258 (0x0102)
// gives nonce[4] = 2 and nonce[5] = 1. Different counters therefore give different nonces, which
// the cipher requires under one key.
Nonce nonceFor(uint64_t counter) {
    Nonce nonce{};
    for (int i = 0; i < 8; ++i)
        nonce[4 + i] = static_cast<uint8_t>(counter >> (8 * i));
    return nonce;
}

uint64_t readU64(const uint8_t* p) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= uint64_t{p[i]} << (8 * i);
    return value;
}

// h = BLAKE2b-256(prologue || S || e_client || e_server): binds the keys to everything both
// sides saw, so a changed key anywhere makes the proof fail.
void transcriptHash(const Key& serverStatic, const Key& clientEphemeral, const Key& serverEphemeral,
                    uint8_t* out) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, kTranscriptBytes);
    // The size less one leaves out the terminating zero. The order of this and the three updates
    // below must be the same on both sides.
    crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(kPrologue),
                              sizeof(kPrologue) - 1);
    crypto_generichash_update(&state, serverStatic.data(), serverStatic.size());
    crypto_generichash_update(&state, clientEphemeral.data(), clientEphemeral.size());
    crypto_generichash_update(&state, serverEphemeral.data(), serverEphemeral.size());
    crypto_generichash_final(&state, out, kTranscriptBytes);
}

// Both directions' keys from DH(e, S) and DH(e, e_server), keyed by the transcript.
void deriveKeys(const uint8_t* staticShared, const uint8_t* ephemeralShared,
                const uint8_t* transcript, Key* clientToServer, Key* serverToClient) {
    uint8_t input[64];
    uint8_t output[64];
    std::memcpy(input, staticShared, 32);
    std::memcpy(input + 32, ephemeralShared, 32);
    // One 64-byte hash supplies both keys: the first half for client to server, the second for
    // server to client. The static secret must come first in the input on both sides.
    crypto_generichash(output, sizeof(output), input, sizeof(input), transcript, kTranscriptBytes);
    std::memcpy(clientToServer->data(), output, 32);
    std::memcpy(serverToClient->data(), output + 32, 32);
    sodium_memzero(input, sizeof(input));
    sodium_memzero(output, sizeof(output));
}

}  // namespace

// Bit n of the bitmap stands for the counter highest - n. With highest 100, counter 35 is 65
// behind, so word 1, bit 1 decides.
bool replayWindowAllows(const ReplayWindow& window, uint64_t counter) {
    if (counter == 0) return false;
    if (counter > window.highest) return true;
    uint64_t behind = window.highest - counter;
    // Besides refusing old counters, this keeps the index below within the bitmap.
    if (behind >= kReplayWindowSize) return false;
    return (window.seen[behind / 64] & (uint64_t{1} << (behind % 64))) == 0;
}

// Call this only for a counter that was allowed and whose frame proved authentic; a forged high
// counter would otherwise push genuine frames out of the window.
void replayWindowMark(ReplayWindow* window, uint64_t counter) {
    if (counter > window->highest) {
        uint64_t shift = counter - window->highest;
        if (shift >= kReplayWindowSize) {
            // From highest 5 to counter 2000 is a shift of 1995, so every remembered counter falls
            // out of the window.
            window->seen.fill(0);
        } else {
            // Shift the bitmap towards "older" by `shift` bits.
            const size_t words = window->seen.size();
            const size_t wordShift = shift / 64;
            const unsigned bitShift = shift % 64;
            // Runs from the oldest word down, because each word is built from lower ones that must
            // still hold their old values.
            for (size_t i = words; i-- > 0;) {
                uint64_t value = 0;
                if (i >= wordShift) {
                    value = window->seen[i - wordShift] << bitShift;
                    // A shift of 70 is one word and 6 bits: word 3 becomes word 2 << 6 joined with
                    // the top 6 bits of word 1. For a bitShift of 0 the right shift would be by
                    // 64, which C++ leaves undefined.
                    if (bitShift != 0 && i >= wordShift + 1) {
                        value |= window->seen[i - wordShift - 1] >> (64 - bitShift);
                    }
                }
                window->seen[i] = value;
            }
        }
        window->highest = counter;
    }
    // A counter that has just become the highest is 0 behind and sets bit 0; a late one sets its
    // own bit and leaves highest alone.
    uint64_t behind = window->highest - counter;
    if (behind < kReplayWindowSize) window->seen[behind / 64] |= uint64_t{1} << (behind % 64);
}

bool generateKeyPair(KeyPair* out) {
    return crypto_box_keypair(out->publicKey.data(), out->secretKey.data()) == 0;
}

bool publicKeyOf(const Key& secretKey, Key* publicKey) {
    return crypto_scalarmult_base(publicKey->data(), secretKey.data()) == 0;
}

// This zeroes the counters too, so nextSendCounter becomes 0, not its initial 1. Wiped keys must
// be assigned afresh before they seal anything.
void wipeKeys(SessionKeys* keys) {
    sodium_memzero(keys, sizeof(*keys));
}

void wipeHandshake(ClientHandshake* handshake) {
    sodium_memzero(handshake, sizeof(*handshake));
}

bool startClientHandshake(const Key& serverPublicKey, ClientHandshake* handshake,
                          std::array<uint8_t, kClientHelloBytes>* hello) {
    // onConnected passes the handshake's own serverPublicKey here, so the handshake must not be
    // cleared before this line.
    handshake->serverPublicKey = serverPublicKey;
    if (crypto_box_keypair(handshake->ephemeralPublic.data(), handshake->ephemeralSecret.data()) !=
        0) {
        return false;
    }
    (*hello)[0] = static_cast<uint8_t>(FrameKind::ClientHello);
    (*hello)[1] = kProtocolVersion;
    std::memcpy(hello->data() + 2, handshake->ephemeralPublic.data(), 32);
    return true;
}

// Server side of the handshake. Keys and reply are written only when the result is Ok.
HandshakeResult answerClientHello(const KeyPair& server, std::span<const uint8_t> hello,
                                  SessionKeys* keys,
                                  std::array<uint8_t, kServerHelloBytes>* reply) {
    // The size is tested first, so an empty hello is never indexed.
    if (hello.size() != kClientHelloBytes ||
        hello[0] != static_cast<uint8_t>(FrameKind::ClientHello)) {
        return HandshakeResult::Malformed;
    }
    if (hello[1] != kProtocolVersion) return HandshakeResult::BadVersion;
    Key clientEphemeral;
    std::memcpy(clientEphemeral.data(), hello.data() + 2, 32);

    KeyPair ephemeral;
    if (!generateKeyPair(&ephemeral)) return HandshakeResult::WeakKey;
    uint8_t staticShared[32];
    uint8_t ephemeralShared[32];
    HandshakeResult result = HandshakeResult::Ok;
    // crypto_scalarmult fails when the result is all zeros, which a low-order client key causes.
    if (crypto_scalarmult(staticShared, server.secretKey.data(), clientEphemeral.data()) != 0 ||
        crypto_scalarmult(ephemeralShared, ephemeral.secretKey.data(), clientEphemeral.data()) !=
            0) {
        result = HandshakeResult::WeakKey;
    } else {
        uint8_t transcript[kTranscriptBytes];
        transcriptHash(server.publicKey, clientEphemeral, ephemeral.publicKey, transcript);
        SessionKeys fresh;
        // What the client sends the server receives, so the first derived key is the receive key
        // here; finishClientHandshake passes the two the other way round.
        deriveKeys(staticShared, ephemeralShared, transcript, &fresh.receiveKey, &fresh.sendKey);
        (*reply)[0] = static_cast<uint8_t>(FrameKind::ServerHello);
        std::memcpy(reply->data() + 1, ephemeral.publicKey.data(), 32);
        Nonce nonce = nonceFor(0);
        unsigned long long tagLength = 0;
        // With no plaintext only the 16-byte tag is written, at offset 33 after the kind and the
        // key. The transcript is the associated data, so the tag verifies only if both sides
        // hashed the same keys.
        crypto_aead_chacha20poly1305_ietf_encrypt(reply->data() + 33, &tagLength, nullptr, 0,
                                                  transcript, sizeof(transcript), nullptr,
                                                  nonce.data(), fresh.sendKey.data());
        *keys = fresh;
        wipeKeys(&fresh);
    }
    sodium_memzero(staticShared, sizeof(staticShared));
    sodium_memzero(ephemeralShared, sizeof(ephemeralShared));
    sodium_memzero(&ephemeral, sizeof(ephemeral));
    return result;
}

HandshakeResult finishClientHandshake(ClientHandshake* handshake, std::span<const uint8_t> reply,
                                      SessionKeys* keys) {
    HandshakeResult result = HandshakeResult::Ok;
    if (reply.size() != kServerHelloBytes ||
        reply[0] != static_cast<uint8_t>(FrameKind::ServerHello)) {
        wipeHandshake(handshake);
        return HandshakeResult::Malformed;
    }
    Key serverEphemeral;
    std::memcpy(serverEphemeral.data(), reply.data() + 1, 32);
    uint8_t staticShared[32];
    uint8_t ephemeralShared[32];
    // The same two secrets as in answerClientHello, reached from the client's private key and the
    // server's public ones.
    if (crypto_scalarmult(staticShared, handshake->ephemeralSecret.data(),
                          handshake->serverPublicKey.data()) != 0 ||
        crypto_scalarmult(ephemeralShared, handshake->ephemeralSecret.data(),
                          serverEphemeral.data()) != 0) {
        result = HandshakeResult::WeakKey;
    } else {
        uint8_t transcript[kTranscriptBytes];
        transcriptHash(handshake->serverPublicKey, handshake->ephemeralPublic, serverEphemeral,
                       transcript);
        SessionKeys fresh;
        deriveKeys(staticShared, ephemeralShared, transcript, &fresh.sendKey, &fresh.receiveKey);
        Nonce nonce = nonceFor(0);
        // The null output makes this a pure tag check. On failure the caller's keys stay as they
        // were.
        if (crypto_aead_chacha20poly1305_ietf_decrypt(nullptr, nullptr, nullptr, reply.data() + 33,
                                                      kTagBytes, transcript, sizeof(transcript),
                                                      nonce.data(), fresh.receiveKey.data()) != 0) {
            result = HandshakeResult::ProofFailed;
        } else {
            *keys = fresh;
        }
        wipeKeys(&fresh);
    }
    sodium_memzero(staticShared, sizeof(staticShared));
    sodium_memzero(ephemeralShared, sizeof(ephemeralShared));
    wipeHandshake(handshake);
    return result;
}

bool takeSendCounter(SessionKeys* keys, uint64_t* counter) {
    // The last value is never handed out: incrementing past it would wrap to 0 and start repeating
    // nonces.
    if (keys->nextSendCounter == UINT64_MAX) return false;
    *counter = keys->nextSendCounter++;
    return true;
}

bool sealFrameWithCounter(const Key& sendKey, uint64_t counter, FrameKind kind,
                          std::span<const uint8_t> plain, std::span<uint8_t> out) {
    // The size must match exactly: 10 bytes of plaintext need 35, for the kind, 8 of counter, 10
    // of ciphertext and 16 of tag.
    if (out.size() != plain.size() + kSealOverheadBytes) return false;
    out[0] = static_cast<uint8_t>(kind);
    // The counter travels in the clear because the receiver needs it for the nonce. If it is
    // altered on the way, the nonce differs and the tag fails.
    for (int i = 0; i < 8; ++i)
        out[1 + i] = static_cast<uint8_t>(counter >> (8 * i));
    Nonce nonce = nonceFor(counter);
    if (plain.size() >= kOpenSslFromBytes &&
        openSslSeal(sendKey.data(), nonce.data(), out.first(1), plain, out.data() + 9)) {
        return true;
    }
    unsigned long long sealedLength = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(out.data() + 9, &sealedLength, plain.data(),
                                              plain.size(), out.data(), 1, nullptr, nonce.data(),
                                              sendKey.data());
    return true;
}

bool sealFrame(SessionKeys* keys, FrameKind kind, std::span<const uint8_t> plain,
               std::span<uint8_t> out) {
    // Checked before the counter is taken, so a buffer of the wrong size does not spend one.
    if (out.size() != plain.size() + kSealOverheadBytes) return false;
    uint64_t counter = 0;
    return takeSendCounter(keys, &counter) &&
           sealFrameWithCounter(keys->sendKey, counter, kind, plain, out);
}

// Checks run from cheap to costly: shape, then replay, then the cipher. A Malformed or Replayed
// frame leaves plain untouched.
OpenResult openFrame(SessionKeys* keys, std::span<const uint8_t> frame, FrameKind* kind,
                     std::vector<uint8_t>* plain) {
    if (frame.size() < kSealOverheadBytes) return OpenResult::Malformed;
    uint8_t kindByte = frame[0];
    if (kindByte != static_cast<uint8_t>(FrameKind::Reliable) &&
        kindByte != static_cast<uint8_t>(FrameKind::Unreliable) &&
        kindByte != static_cast<uint8_t>(FrameKind::Close)) {
        return OpenResult::Malformed;
    }
    uint64_t counter = readU64(frame.data() + 1);
    if (counter == 0) return OpenResult::Malformed;
    const bool unreliable = kindByte == static_cast<uint8_t>(FrameKind::Unreliable);
    // Reliable frames must rise but may skip: after 7, another 7 is refused and 9 accepted. Gaps
    // are normal because both kinds draw on one send counter.
    if (unreliable ? !replayWindowAllows(keys->unreliable, counter)
                   : counter <= keys->lastReliableCounter) {
        return OpenResult::Replayed;
    }
    const size_t plainSize = frame.size() - kSealOverheadBytes;
    plain->resize(plainSize);
    Nonce nonce = nonceFor(counter);
    OpenSslOpenResult byOpenSsl = OpenSslOpenResult::Unavailable;
    if (plainSize >= kOpenSslFromBytes) {
        byOpenSsl = openSslOpen(keys->receiveKey.data(), nonce.data(), frame.first(1),
                                frame.subspan(9), plain->data());
    }
    // Only Unavailable leads to libsodium; a Forged verdict from OpenSSL is final.
    const bool authentic =
        byOpenSsl == OpenSslOpenResult::Unavailable
            ? crypto_aead_chacha20poly1305_ietf_decrypt(
                  plain->data(), nullptr, nullptr, frame.data() + 9, frame.size() - 9, frame.data(),
                  1, nonce.data(), keys->receiveKey.data()) == 0
            : byOpenSsl == OpenSslOpenResult::Ok;
    if (!authentic) {
        // OpenSSL decrypts before it checks: nothing of a forged frame may remain.
        sodium_memzero(plain->data(), plain->size());
        plain->clear();
        return OpenResult::Forged;
    }
    if (unreliable) {
        replayWindowMark(&keys->unreliable, counter);
    } else {
        keys->lastReliableCounter = counter;
    }
    *kind = static_cast<FrameKind>(kindByte);
    return OpenResult::Ok;
}

}  // namespace halcyra::transport
