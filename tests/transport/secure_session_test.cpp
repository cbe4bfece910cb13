/*
 * Checks the handshake and the sealed frames without any network: hellos, replies and frames are
 * plain byte arrays handed from one side's keys to the other's. The client starts with the
 * server's public key, the server answers the hello, and the client finishes by checking the
 * reply; only then do both hold keys that fit. After that sealFrame numbers and encrypts, and
 * openFrame refuses what is altered, out of place or repeated. Both keep their counters in
 * SessionKeys, so the order of calls on one session matters and each test builds its own.
 */
#include "platform/transport/secure_session.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace halcyra::transport {
namespace {

std::vector<uint8_t> bytesOf(const char* text) {
    // The terminating zero is left out, so the plaintext is exactly the visible characters.
    return std::vector<uint8_t>(text, text + std::char_traits<char>::length(text));
}

std::vector<uint8_t> seal(SessionKeys* keys, FrameKind kind, const std::vector<uint8_t>& plain) {
    // The output must already have its final size, plaintext plus overhead, because sealFrame
    // writes into it.
    std::vector<uint8_t> frame(plain.size() + kSealOverheadBytes);
    // EXPECT rather than ASSERT: gtest's ASSERT returns without a value, which a function
    // returning a vector cannot do.
    EXPECT_TRUE(sealFrame(keys, kind, plain, frame));
    return frame;
}

// A finished handshake: client and server keys that talk to each other.
struct Session {
    // The server's long-term pair. Its public half is what the client must know beforehand; the
    // whole pair is used to answer a hello.
    KeyPair server;
    SessionKeys client;
    // The server's side of the session: it opens what client seals, and the other way round.
    SessionKeys accepted;

    Session() {
        // sodium_init gives 1 when the library is already initialised, as it is for later tests in
        // the same process, so the check is for not negative.
        EXPECT_EQ(sodium_init() >= 0, true);
        EXPECT_TRUE(generateKeyPair(&server));
        ClientHandshake handshake;
        std::array<uint8_t, kClientHelloBytes> hello;
        EXPECT_TRUE(startClientHandshake(server.publicKey, &handshake, &hello));
        std::array<uint8_t, kServerHelloBytes> reply;
        EXPECT_EQ(answerClientHello(server, hello, &accepted, &reply), HandshakeResult::Ok);
        EXPECT_EQ(finishClientHandshake(&handshake, reply, &client), HandshakeResult::Ok);
    }
};

TEST(SecureSessionTest, HandshakeGivesMatchingKeysBothWays) {
    Session session;
    FrameKind kind;
    std::vector<uint8_t> plain;
    std::vector<uint8_t> up = seal(&session.client, FrameKind::Reliable, bytesOf("login"));
    ASSERT_EQ(openFrame(&session.accepted, up, &kind, &plain), OpenResult::Ok);
    EXPECT_EQ(kind, FrameKind::Reliable);
    EXPECT_EQ(plain, bytesOf("login"));

    std::vector<uint8_t> down = seal(&session.accepted, FrameKind::Unreliable, bytesOf("state"));
    ASSERT_EQ(openFrame(&session.client, down, &kind, &plain), OpenResult::Ok);
    EXPECT_EQ(kind, FrameKind::Unreliable);
    EXPECT_EQ(plain, bytesOf("state"));

    // The two directions use different keys: a frame cannot be reflected back to its sender.
    std::vector<uint8_t> reflected = seal(&session.client, FrameKind::Reliable, bytesOf("x"));
    // The frame is well formed and its counter is fresh, so it is the tag under the wrong
    // direction's key that fails.
    EXPECT_EQ(openFrame(&session.client, reflected, &kind, &plain), OpenResult::Forged);
}

TEST(SecureSessionTest, ClientRefusesAServerWithoutTheExpectedKey) {
    ASSERT_GE(sodium_init(), 0);
    KeyPair real;
    KeyPair expected;
    ASSERT_TRUE(generateKeyPair(&real));
    ASSERT_TRUE(generateKeyPair(&expected));
    ClientHandshake handshake;
    std::array<uint8_t, kClientHelloBytes> hello;
    // The hello is built for one key and answered with another pair. The server accepts it without
    // noticing; the mismatch shows when the client checks the proof.
    ASSERT_TRUE(startClientHandshake(expected.publicKey, &handshake, &hello));
    SessionKeys serverKeys;
    std::array<uint8_t, kServerHelloBytes> reply;
    ASSERT_EQ(answerClientHello(real, hello, &serverKeys, &reply), HandshakeResult::Ok);
    SessionKeys clientKeys;
    EXPECT_EQ(finishClientHandshake(&handshake, reply, &clientKeys), HandshakeResult::ProofFailed);
    // A failed finish must wipe the secret as well, so the same handshake cannot be finished a
    // second time.
    EXPECT_TRUE(sodium_is_zero(handshake.ephemeralSecret.data(), 32)) << "secret wiped";
}

TEST(SecureSessionTest, EveryChangedByteOfTheServerReplyIsRefused) {
    ASSERT_GE(sodium_init(), 0);
    KeyPair server;
    ASSERT_TRUE(generateKeyPair(&server));
    for (size_t i = 0; i < kServerHelloBytes; ++i) {
        // Each byte needs a fresh handshake, since a failed finish wipes the secret and would make
        // later rounds fail for that reason alone.
        ClientHandshake handshake;
        std::array<uint8_t, kClientHelloBytes> hello;
        ASSERT_TRUE(startClientHandshake(server.publicKey, &handshake, &hello));
        SessionKeys serverKeys;
        std::array<uint8_t, kServerHelloBytes> reply;
        ASSERT_EQ(answerClientHello(server, hello, &serverKeys, &reply), HandshakeResult::Ok);
        reply[i] ^= 0x01;
        SessionKeys clientKeys;
        // Any refusal will do: which check catches the change depends on the byte that was
        // changed.
        EXPECT_NE(finishClientHandshake(&handshake, reply, &clientKeys), HandshakeResult::Ok)
            << "byte " << i;
    }
}

TEST(SecureSessionTest, ServerRefusesMalformedHellos) {
    ASSERT_GE(sodium_init(), 0);
    KeyPair server;
    ASSERT_TRUE(generateKeyPair(&server));
    ClientHandshake handshake;
    std::array<uint8_t, kClientHelloBytes> good;
    ASSERT_TRUE(startClientHandshake(server.publicKey, &handshake, &good));

    struct Case {
        const char* name;
        std::vector<uint8_t> hello;
        HandshakeResult expected;
    };
    // Each variant starts from a good hello and breaks one thing, so the result names the check
    // that caught it.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 10);
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    std::vector<uint8_t> wrongKind(good.begin(), good.end());
    wrongKind[0] = static_cast<uint8_t>(FrameKind::Reliable);
    std::vector<uint8_t> wrongVersion(good.begin(), good.end());
    wrongVersion[1] = kProtocolVersion + 1;
    // Keeps the kind and version bytes, so the hello passes those checks and is refused for its
    // key.
    std::vector<uint8_t> zeroKey(good.begin(), good.begin() + 2);
    zeroKey.resize(kClientHelloBytes, 0);
    const Case cases[] = {
        {"empty", {}, HandshakeResult::Malformed},
        {"truncated", truncated, HandshakeResult::Malformed},
        {"one byte too long", longer, HandshakeResult::Malformed},
        {"wrong kind", wrongKind, HandshakeResult::Malformed},
        {"other protocol version", wrongVersion, HandshakeResult::BadVersion},
        {"low-order key", zeroKey, HandshakeResult::WeakKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionKeys keys;
        std::array<uint8_t, kServerHelloBytes> reply{};
        EXPECT_EQ(answerClientHello(server, c.hello, &keys, &reply), c.expected);
    }
}

TEST(SecureSessionTest, ChangedFramesAreRefusedAndLeaveTheCountersAlone) {
    Session session;
    std::vector<uint8_t> frame = seal(&session.client, FrameKind::Reliable, bytesOf("hangar"));
    FrameKind kind;
    std::vector<uint8_t> plain;
    for (size_t i = 0; i < frame.size(); ++i) {
        std::vector<uint8_t> changed = frame;
        // The loop covers the kind byte, the counter, the ciphertext and the tag, so no part of a
        // frame is left unprotected.
        changed[i] ^= 0x40;
        EXPECT_NE(openFrame(&session.accepted, changed, &kind, &plain), OpenResult::Ok)
            << "byte " << i;
    }
    // Nothing above advanced the counters: the genuine frame still opens.
    EXPECT_EQ(openFrame(&session.accepted, frame, &kind, &plain), OpenResult::Ok);
}

// Frames of a few KiB and more go through OpenSSL, shorter ones through libsodium: on the wire
// both must be the one cipher, whatever the length.
TEST(SecureSessionTest, EveryFrameLengthIsTheSameCipherOnTheWire) {
    Session session;
    // Covers the empty frame, both sides of the 4096 boundary and a length of one MiB.
    const size_t lengths[] = {0, 1, 1199, 4095, 4096, 4097, 16384, 1u << 20};
    // Raised before use, so the first frame carries 2. It must grow from frame to frame, because
    // the receiver refuses a reliable counter it has already passed.
    uint64_t counter = 1;
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> plain(length);
        for (size_t i = 0; i < length; ++i)
            plain[i] = static_cast<uint8_t>(i * 7 + 3);
        ++counter;
        std::vector<uint8_t> frame(length + kSealOverheadBytes);
        ASSERT_TRUE(sealFrameWithCounter(session.client.sendKey, counter, FrameKind::Reliable,
                                         plain, frame));
        // What libsodium alone makes of the same frame: kind byte as associated data, the
        // counter as the nonce's last eight bytes.
        std::array<uint8_t, 12> nonce{};
        // The counter goes in lowest byte first and the first four bytes stay zero: counter 2 puts
        // 2 in nonce[4] and 0 in the rest.
        for (int i = 0; i < 8; ++i)
            nonce[4 + i] = static_cast<uint8_t>(counter >> (8 * i));
        std::vector<uint8_t> reference(length + 16);
        crypto_aead_chacha20poly1305_ietf_encrypt(reference.data(), nullptr, plain.data(), length,
                                                  frame.data(), 1, nullptr, nonce.data(),
                                                  session.client.sendKey.data());
        // The ciphertext starts after nine bytes, one for the kind and eight for the counter; the
        // 16-byte tag follows it and is compared too.
        ASSERT_TRUE(std::equal(reference.begin(), reference.end(), frame.begin() + 9));

        FrameKind kind;
        std::vector<uint8_t> opened;
        std::vector<uint8_t> spoilt = frame;
        // The middle byte lies past the nine header bytes even when the plaintext is empty, where
        // it falls in the tag. The true frame with the same counter must open next, so this
        // refusal may not use the counter up.
        spoilt[spoilt.size() / 2] ^= 0x01;
        EXPECT_EQ(openFrame(&session.accepted, spoilt, &kind, &opened), OpenResult::Forged);
        EXPECT_TRUE(opened.empty()) << "nothing of a forged frame is handed out";
        ASSERT_EQ(openFrame(&session.accepted, frame, &kind, &opened), OpenResult::Ok);
        EXPECT_TRUE(opened == plain);
    }
}

TEST(SecureSessionTest, AFrameCannotChangeChannel) {
    Session session;
    std::vector<uint8_t> frame = seal(&session.client, FrameKind::Reliable, bytesOf("order"));
    // The kind byte travels in the clear but is authenticated as associated data, so rewriting it
    // breaks the tag.
    frame[0] = static_cast<uint8_t>(FrameKind::Unreliable);
    FrameKind kind;
    std::vector<uint8_t> plain;
    EXPECT_EQ(openFrame(&session.accepted, frame, &kind, &plain), OpenResult::Forged);
}

TEST(SecureSessionTest, ShortFramesAreMalformed) {
    Session session;
    FrameKind kind;
    std::vector<uint8_t> plain;
    for (size_t size = 0; size < kSealOverheadBytes; ++size) {
        // Filled with a valid kind byte, so it is the length that gets the frame refused; size 0
        // has no kind byte at all.
        std::vector<uint8_t> frame(size, static_cast<uint8_t>(FrameKind::Reliable));
        EXPECT_EQ(openFrame(&session.accepted, frame, &kind, &plain), OpenResult::Malformed)
            << size;
    }
}

TEST(SecureSessionTest, RandomBytesNeverOpen) {
    Session session;
    // A fixed seed gives the same junk in every run, so a failure can be repeated.
    std::mt19937 random(5);
    FrameKind kind;
    std::vector<uint8_t> plain;
    for (int i = 0; i < 20000; ++i) {
        std::vector<uint8_t> junk(random() % 64);
        for (uint8_t& b : junk)
            b = static_cast<uint8_t>(random());
        // Draws the first byte from 3, 4 and 5 instead of all 256 values; the length of 0 to 63
        // bytes covers frames below and above the overhead.
        if (!junk.empty()) junk[0] = static_cast<uint8_t>(3 + random() % 3);
        ASSERT_NE(openFrame(&session.accepted, junk, &kind, &plain), OpenResult::Ok);
        std::array<uint8_t, kServerHelloBytes> reply;
        SessionKeys keys;
        ASSERT_NE(answerClientHello(session.server, junk, &keys, &reply), HandshakeResult::Ok);
    }
    // Not one of the 20000 refusals may have moved a counter, or junk could make the receiver
    // refuse genuine frames.
    EXPECT_EQ(session.accepted.lastReliableCounter, 0u);
    EXPECT_EQ(session.accepted.unreliable.highest, 0u);
}

TEST(SecureSessionTest, ReliableFramesMustKeepTheirOrder) {
    Session session;
    std::vector<uint8_t> first = seal(&session.client, FrameKind::Reliable, bytesOf("1"));
    std::vector<uint8_t> second = seal(&session.client, FrameKind::Reliable, bytesOf("2"));
    FrameKind kind;
    std::vector<uint8_t> plain;
    // The first frame was skipped and this one still opens: reliable counters have to rise, but
    // need not be consecutive.
    ASSERT_EQ(openFrame(&session.accepted, second, &kind, &plain), OpenResult::Ok);
    EXPECT_EQ(openFrame(&session.accepted, first, &kind, &plain), OpenResult::Replayed);
    EXPECT_EQ(openFrame(&session.accepted, second, &kind, &plain), OpenResult::Replayed);
}

TEST(SecureSessionTest, UnreliableFramesMayReorderButNeverRepeat) {
    Session session;
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 5; ++i) {
        frames.push_back(seal(&session.client, FrameKind::Unreliable, {static_cast<uint8_t>(i)}));
    }
    FrameKind kind;
    std::vector<uint8_t> plain;
    // Frames 0, 2 and 3 arrive after a newer one and still open once; the second showing of 0, 1
    // and 4 is refused.
    const struct {
        int frame;
        OpenResult expected;
    } steps[] = {
        {1, OpenResult::Ok},       {0, OpenResult::Ok},       {4, OpenResult::Ok},
        {1, OpenResult::Replayed}, {2, OpenResult::Ok},       {4, OpenResult::Replayed},
        {3, OpenResult::Ok},       {0, OpenResult::Replayed},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(openFrame(&session.accepted, frames[step.frame], &kind, &plain), step.expected)
            << "frame " << step.frame;
    }
}

TEST(SecureSessionTest, ReplayWindowForgetsOnlyWhatIsTooOld) {
    ReplayWindow window;
    EXPECT_FALSE(replayWindowAllows(window, 0)) << "counter 0 belongs to the handshake";
    replayWindowMark(&window, 5);
    // Now 5 is the oldest counter the window still holds and 6 the next one, not seen yet.
    replayWindowMark(&window, 5 + kReplayWindowSize - 1);
    EXPECT_FALSE(replayWindowAllows(window, 5));
    EXPECT_TRUE(replayWindowAllows(window, 6));
    // The highest counter becomes the window size plus 75, so the oldest one held is 76: counter 6
    // is gone, while 85 is inside and unseen.
    replayWindowMark(&window, 5 + kReplayWindowSize + 70);  // shifts by 71 bits
    EXPECT_FALSE(replayWindowAllows(window, 6)) << "fell out of the window";
    EXPECT_TRUE(replayWindowAllows(window, 5 + 80));
    EXPECT_FALSE(replayWindowAllows(window, 5 + kReplayWindowSize - 1)) << "kept across shift";
    replayWindowMark(&window, 100000);  // beyond the window: starts afresh
    EXPECT_FALSE(replayWindowAllows(window, 100000));
    // Starting afresh must leave the unseen counters just below the new highest open, not mark
    // them as used.
    EXPECT_TRUE(replayWindowAllows(window, 99999));
    EXPECT_FALSE(replayWindowAllows(window, 5 + kReplayWindowSize + 70));
}

}  // namespace
}  // namespace halcyra::transport
