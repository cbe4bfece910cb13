#pragma once
// A casino table the tests can shape field by field and hand to a client as if the server had
// sent it: the message goes through the network client's own receive check, so a table a test
// builds is one the real client would hold.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "net/messages/casino_table.h"
#include "net/messages/casino_table_view.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

// The clock the held table is advanced on: tests move it by hand.
inline double& casinoTestClock() {
    static double now = 1000.0;
    return now;
}
inline double casinoTestClockNow() {
    return casinoTestClock();
}

struct CasinoTableBuilder {
    std::vector<uint8_t> bytes;
    uint16_t players = 0;
    uint16_t bets = 0;

    CasinoTableBuilder() {
        const auto image = defaultMessageImage<MessageType::CasinoTableState>();
        bytes.assign(image.begin(), image.end());
        u32(8, 1);     // sequence
        u32(12, 1);    // roulette spin id
        u8(41, 255);   // no roulette result
        u32(42, 7);    // the own pilot id
        u8(930, 255);  // nobody acting
        u8(932, 255);  // not seated
        u8(943, 255);  // nothing queued
        u32(949, 1);   // race number
        for (size_t r = 0; r < kDerbyRunners; ++r)
            u8(1309 + r, 255);  // all still running
        u8(1386, 1);            // keno speed
    }
    CasinoTableBuilder& u8(size_t at, uint8_t v) {
        bytes[at] = v;
        return *this;
    }
    CasinoTableBuilder& u16(size_t at, uint16_t v) {
        for (size_t i = 0; i < 2; ++i)
            bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    CasinoTableBuilder& u32(size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    CasinoTableBuilder& u64(size_t at, uint64_t v) {
        u32(at, static_cast<uint32_t>(v));
        return u32(at + 4, static_cast<uint32_t>(v >> 32));
    }
    CasinoTableBuilder& f32(size_t at, float v) { return u32(at, std::bit_cast<uint32_t>(v)); }
    CasinoTableBuilder& text(size_t at, std::string_view s) {
        std::copy(s.begin(), s.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return *this;
    }
    CasinoTableBuilder& bank(uint64_t v) { return u64(24, v); }
    CasinoTableBuilder& status(std::string_view s) { return text(1409, s); }
    // A player record (29 bytes: id, a byte, total wager, 20-byte name) after the head; pilot
    // names are capitals, digits and single separators.
    CasinoTableBuilder& player(uint32_t id, uint32_t wager, std::string_view name) {
        std::vector<uint8_t> r(kCasinoParticipantSize, 0);
        for (size_t i = 0; i < 4; ++i)
            r[i] = static_cast<uint8_t>(id >> (8 * i));
        for (size_t i = 0; i < 4; ++i)
            r[5 + i] = static_cast<uint8_t>(wager >> (8 * i));
        std::copy(name.begin(), name.end(), r.begin() + 9);
        // Players come before bets.
        const size_t at = kCasinoTableSize + size_t{kCasinoParticipantSize} * players;
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), r.begin(), r.end());
        u16(36, ++players);
        return *this;
    }
    // A bet record (11 bytes: pilot id, kind, first, amount, second); its pilot must be listed.
    CasinoTableBuilder& bet(uint32_t id, uint8_t kind, uint8_t first, uint32_t amount,
                            uint8_t second) {
        uint8_t r[kCasinoBetSize] = {};
        for (size_t i = 0; i < 4; ++i)
            r[i] = static_cast<uint8_t>(id >> (8 * i));
        r[4] = kind;
        r[5] = first;
        for (size_t i = 0; i < 4; ++i)
            r[6 + i] = static_cast<uint8_t>(amount >> (8 * i));
        r[10] = second;
        bytes.insert(bytes.end(), r, r + kCasinoBetSize);
        u16(38, ++bets);
        return *this;
    }
};

// Hands the table to the client's network as a received message at the test clock; false when
// the receive check refused it (a fixture fault the test should report).
inline bool holdCasinoTable(GameClient& client, CasinoTableBuilder table) {
    auto& state = NetworkClientAccess::state(client.network);
    state.casinoClock = casinoTestClockNow;
    // Each table must be newer than the last one held.
    table.u32(8, state.casinoSequence + 1);
    return state.receiveCasinoMessage(table.bytes.data(), table.bytes.size(), casinoTestClock());
}

// The decoded view of a builder's head, for drawing tests that pass the table directly.
inline CasinoTableView decodedCasinoTable(const CasinoTableBuilder& table) {
    CasinoTableView view;
    decodeCasinoTable(
        std::span<const uint8_t, kCasinoTableSize>(table.bytes.data(), kCasinoTableSize), view);
    return view;
}

}  // namespace halcyra::testing
