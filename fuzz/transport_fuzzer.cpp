// The transport's security layer meets bytes from anyone on the path before it knows who sent
// them: a listener answers client hellos, a client checks the server's hello, and both ends open
// sealed frames. The first byte chooses what is exercised:
//   0  the rest is a client hello sent to a listener;
//   1  the rest is the server's answer to a client that has just sent its hello;
//   2  a real handshake whose two hellos are XOR-ed with the rest on their way;
//   3  the rest is a run of frames, sealed with the session key or raw, for one receiver.

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/transport/secure_session.h"

using namespace halcyra::transport;
using halcyra::fuzzing::require;

namespace {

KeyPair server;

// Reads the input front to back; past its end every byte is 0.
struct InputReader {
    std::span<const uint8_t> data;
    size_t position = 0;

    bool atEnd() const { return position >= data.size(); }
    uint8_t u8() { return atEnd() ? 0 : data[position++]; }
    uint16_t u16() {
        const uint8_t low = u8();
        return static_cast<uint16_t>(low | u8() << 8);
    }
    std::vector<uint8_t> bytes(size_t count) {
        const size_t take = std::min(count, data.size() - std::min(position, data.size()));
        std::vector<uint8_t> out(data.begin() + static_cast<std::ptrdiff_t>(position),
                                 data.begin() + static_cast<std::ptrdiff_t>(position + take));
        position += take;
        return out;
    }
};

void answerHello(std::span<const uint8_t> hello) {
    SessionKeys keys;
    std::array<uint8_t, kServerHelloBytes> reply{};
    if (answerClientHello(server, hello, &keys, &reply) != HandshakeResult::Ok) {
        // A refused hello leaves no keys behind.
        require(keys.sendKey == Key{} && keys.receiveKey == Key{});
        return;
    }
    require(hello.size() == kClientHelloBytes &&
            hello[0] == static_cast<uint8_t>(FrameKind::ClientHello) &&
            hello[1] == kProtocolVersion);
    require(reply[0] == static_cast<uint8_t>(FrameKind::ServerHello));
}

void checkServerHello(std::span<const uint8_t> reply) {
    ClientHandshake handshake;
    std::array<uint8_t, kClientHelloBytes> hello;
    require(startClientHandshake(server.publicKey, &handshake, &hello));
    SessionKeys keys;
    // Only the holder of the server's secret key can prove it, and no outcome keeps the
    // client's ephemeral secret.
    require(finishClientHandshake(&handshake, reply, &keys) != HandshakeResult::Ok);
    require(handshake.ephemeralSecret == Key{});
}

void tamperedHandshake(InputReader& in) {
    ClientHandshake handshake;
    std::array<uint8_t, kClientHelloBytes> hello;
    require(startClientHandshake(server.publicKey, &handshake, &hello));
    bool tampered = false;
    for (uint8_t& b : hello) {
        const uint8_t mask = in.u8();
        b ^= mask;
        tampered = tampered || mask != 0;
    }
    SessionKeys accepted;
    std::array<uint8_t, kServerHelloBytes> reply{};
    if (answerClientHello(server, hello, &accepted, &reply) != HandshakeResult::Ok) {
        require(tampered);
        wipeHandshake(&handshake);
        return;
    }
    for (uint8_t& b : reply) {
        const uint8_t mask = in.u8();
        b ^= mask;
        tampered = tampered || mask != 0;
    }
    SessionKeys client;
    const HandshakeResult finished = finishClientHandshake(&handshake, reply, &client);
    // Any changed byte of either hello spoils the proof; an untouched exchange always succeeds.
    require((finished == HandshakeResult::Ok) == !tampered);
    if (finished != HandshakeResult::Ok) return;

    const std::vector<uint8_t> plain = in.bytes(64);
    std::vector<uint8_t> frame(plain.size() + kSealOverheadBytes);
    require(sealFrame(&client, FrameKind::Reliable, plain, frame));
    FrameKind kind = FrameKind::ClientHello;
    std::vector<uint8_t> opened;
    require(openFrame(&accepted, frame, &kind, &opened) == OpenResult::Ok);
    require(kind == FrameKind::Reliable && opened == plain);
}

// What the receiver must answer, from the counters it accepted so far.
struct ReceiverModel {
    uint64_t lastReliable = 0;
    uint64_t highestUnreliable = 0;
    std::set<uint64_t> unreliableSeen;

    OpenResult expected(FrameKind kind, uint64_t counter) const {
        if (counter == 0) return OpenResult::Malformed;
        if (kind != FrameKind::Unreliable)
            return counter > lastReliable ? OpenResult::Ok : OpenResult::Replayed;
        const bool fresh =
            counter > highestUnreliable ||
            (highestUnreliable - counter < kReplayWindowSize && unreliableSeen.count(counter) == 0);
        return fresh ? OpenResult::Ok : OpenResult::Replayed;
    }
    void accept(FrameKind kind, uint64_t counter) {
        if (kind != FrameKind::Unreliable) {
            lastReliable = counter;
            return;
        }
        unreliableSeen.insert(counter);
        highestUnreliable = std::max(highestUnreliable, counter);
    }
};

uint64_t frameCounter(std::span<const uint8_t> frame) {
    uint64_t counter = 0;
    for (size_t i = 0; i < 8; ++i)
        counter |= uint64_t{frame[1 + i]} << (8 * i);
    return counter;
}

// Each frame: an operation byte whose low two bits choose raw (0) or a kind to seal (1 reliable,
// 2 unreliable, 3 close); bit 4 counts the counter from the newest one accepted, bit 6 from the
// top of the counter range, bit 5 flips one byte of the sealed frame.
void openFrames(InputReader& in) {
    SessionKeys sender;
    SessionKeys receiver;
    sender.sendKey.fill(0x42);
    receiver.receiveKey.fill(0x42);
    ReceiverModel model;
    while (!in.atEnd()) {
        const uint8_t op = in.u8();
        std::vector<uint8_t> frame;
        std::vector<uint8_t> plain;
        FrameKind kind = FrameKind::Reliable;
        uint64_t counter = 0;
        bool tampered = false;
        const bool sealed = (op & 3) != 0;
        if (!sealed) {
            frame = in.bytes(in.u8());
        } else {
            kind = (op & 3) == 1   ? FrameKind::Reliable
                   : (op & 3) == 2 ? FrameKind::Unreliable
                                   : FrameKind::Close;
            counter = in.u16();
            if ((op & 0x40) != 0) {
                counter = UINT64_MAX - 1 - counter;
            } else if ((op & 0x10) != 0) {
                // Past the newest counter accepted, short of the last one a sender may use.
                const uint64_t newest = std::max(model.lastReliable, model.highestUnreliable);
                counter = newest + std::min<uint64_t>(counter, UINT64_MAX - 1 - newest);
            }
            plain = in.bytes(in.u8());
            sender.nextSendCounter = counter;
            frame.resize(plain.size() + kSealOverheadBytes);
            require(sealFrame(&sender, kind, plain, frame));
            if ((op & 0x20) != 0) {
                frame[in.u8() % frame.size()] ^= static_cast<uint8_t>(in.u8() | 1);
                tampered = true;
            }
        }
        FrameKind openedKind = FrameKind::ClientHello;
        std::vector<uint8_t> opened;
        const OpenResult result = openFrame(&receiver, frame, &openedKind, &opened);
        if (!sealed || tampered) {
            // No changed byte gets past the tag.
            require(!tampered || result != OpenResult::Ok);
            if (result == OpenResult::Ok) model.accept(openedKind, frameCounter(frame));
            continue;
        }
        require(result == model.expected(kind, counter));
        if (result != OpenResult::Ok) continue;
        require(openedKind == kind && opened == plain);
        model.accept(kind, counter);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    require(sodium_init() >= 0);
    server.secretKey.fill(0x5c);
    require(publicKeyOf(server.secretKey, &server.publicKey));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    InputReader in{rest};
    switch (data[0] % 4) {
        case 0:
            answerHello(rest);
            break;
        case 1:
            checkServerHello(rest);
            break;
        case 2:
            tamperedHandshake(in);
            break;
        default:
            openFrames(in);
            break;
    }
    return 0;
}
