// The hold'em page as a pilot sees it: a waiting table with the buy-in line, a seated pilot
// acting with a call queued, a showdown with folded hands dimmed, and ten seats with the longest
// names and a reservation; and a table frame that allocates nothing once warm.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/casino/holdem_table.h"
#include "render/ui/ui_layout.h"
#include "tests/casino/gpu/casino_page_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra::testing {
namespace {

constexpr size_t kSeatAt = 54;
constexpr size_t kSeatBytes = 83;

uint8_t card(uint8_t suit, uint8_t value) {
    return static_cast<uint8_t>(suit * 13 + value);
}

struct SeatFill {
    std::string_view name;
    uint64_t stack;
    uint64_t bet;
    uint8_t first, second;
    uint8_t flags;
    std::string_view status;
};

void seat(CasinoTableBuilder& t, size_t s, const SeatFill& f) {
    const size_t at = kSeatAt + kSeatBytes * s;
    t.text(at, f.name).u64(at + 20, f.stack).u64(at + 28, f.bet);
    t.u8(at + 52, f.first).u8(at + 53, f.second).u8(at + 54, f.flags).text(at + 55, f.status);
}

// No cards dealt on the table, no seat taken.
CasinoTableBuilder emptyTable() {
    CasinoTableBuilder t;
    for (size_t s = 0; s < kHoldemSeatCount; ++s)
        t.u8(kSeatAt + kSeatBytes * s + 52, 255).u8(kSeatAt + kSeatBytes * s + 53, 255);
    for (size_t i = 0; i < kHoldemCommunityCards; ++i)
        t.u8(884 + i, 255);
    return t.bank(48250);
}

CasinoTableBuilder waitingTable() {
    CasinoTableBuilder t = emptyTable();
    seat(t, 2, {"ORION VALE", 2400, 0, 255, 255, 0, "Waiting"});
    seat(t, 7, {"KESTREL", 800, 0, 255, 255, 0, "Waiting"});
    t.u32(921, 16).u8(929, 0).u8(931, 2);
    return t;
}

CasinoTableBuilder preflopActing() {
    CasinoTableBuilder t = emptyTable();
    seat(t, 0, {"ORION VALE", 2380, 20, 52, 52, 0, "Big blind"});
    seat(t, 3, {"ACE PILOT", 1990, 10, card(1, 12), card(0, 12), 0, "Small blind"});
    seat(t, 5, {"KESTREL", 760, 40, 52, 52, 0, "Raised"});
    seat(t, 8, {"MIRA SOL", 3100, 0, 52, 52, kHoldemSeatFolded, "Folded"});
    t.u64(889, 70).u64(897, 30).u64(905, 80).u64(913, 2000).u32(921, 17);
    t.u8(929, 1).u8(930, 3).u8(931, 8).u8(932, 3).u8(933, 1).u8(943, 1).f32(1333, 23.4f);
    return t;
}

CasinoTableBuilder showdown() {
    CasinoTableBuilder t = emptyTable();
    seat(t, 1, {"ORION VALE", 1800, 0, card(3, 9), card(3, 10), 0, "Two pair"});
    seat(t, 4, {"ACE PILOT", 1200, 0, card(2, 11), card(1, 3), kHoldemSeatFolded, "Folded"});
    seat(t, 6, {"KESTREL", 900, 0, 52, 52, kHoldemSeatFolded, "Folded"});
    seat(t, 9, {"MIRA SOL", 4400, 0, card(0, 0), card(2, 8), 0, "Wins 1,640"});
    const uint8_t community[] = {card(0, 9), card(1, 10), card(2, 11), card(3, 12), card(1, 8)};
    for (size_t i = 0; i < 5; ++i)
        t.u8(884 + i, community[i]);
    t.u64(889, 1640).u32(921, 17).u8(929, 5).u8(931, 1).u8(932, 4).u8(943, 255);
    return t;
}

CasinoTableBuilder widestSeats() {
    CasinoTableBuilder t = emptyTable();
    const std::string_view names[] = {
        "WWWWWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMMMMM", "ABCDEFGHIJKLMNOPQRS", "QUARTERMASTER VOSS K",
        "ZZ-TOP ZZ-TOP ZZ-TO", "OVERWATCH PRIME 999", "WWWWWWWWWWWWWWWWWWW", "HALCYON DRIFTER 042",
        "MMMMMMMMMMMMMMMMMMM", "NEBULA NAVIGATOR XX"};
    for (size_t s = 0; s < kHoldemSeatCount; ++s)
        seat(t, s,
             {names[s].substr(0, 19), 9999999999ull, 4000000, card(static_cast<uint8_t>(s % 4), 11),
              card(static_cast<uint8_t>((s + 1) % 4), 10), static_cast<uint8_t>(s == 4 ? 4 : 0),
              "Raised to 4,000,000 BURST"});
    t.u64(889, 39999999999ull).u32(921, 4294967295u).u8(929, 4).u8(930, 6).u8(931, 9);
    t.u32(925, 1500).f32(1333, 40.0f);
    return t;
}

class HoldemPage : public CasinoPageTest {
protected:
    void SetUp() override {
        CasinoPageTest::SetUp();
        client_.casinoTab = CasinoTab::Holdem;
    }
};

TEST_F(HoldemPage, WaitingSeatedShowdownAndWidestSeats) {
    std::vector<uint8_t> page;
    const CasinoTableBuilder tables[] = {waitingTable(), preflopActing(), showdown(),
                                         widestSeats()};
    for (const CasinoTableBuilder& t : tables) {
        const CasinoTableView view = decodedCasinoTable(t);
        captureCasino(&view, page);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(savePage(casinoPagePath("casino_holdem_page").c_str(), page));
}

// A folded seat's face-up cards are shaded, its backs are not: the shade covers the face's own
// ivory, while a back keeps its navy.
TEST_F(HoldemPage, FoldedFacesAreDimmedAndBacksAreNot) {
    const UiRect R = letterboxRect(&client_);
    const RectFraction faceAt{0.1f, 0.2f, 0.05f, 0.13f};
    const RectFraction backAt{0.3f, 0.2f, 0.05f, 0.13f};
    std::vector<uint8_t> frame;
    for (const bool dimmed : {false, true}) {
        drawOverBackground([&] {
            drawCardFace(&client_, R, faceAt, card(2, 4), dimmed);
            drawCardFace(&client_, R, backAt, kCardFaceDown, dimmed);
        });
        frame.clear();
        appendFrame(frame);
        if (HasFatalFailure()) return;
        // Near the cards' upper-left corners, inside the outline, away from texts and pips.
        const auto pixel = [&](const RectFraction& f) {
            const int x = static_cast<int>(R.x + R.width * (f.x + 0.1f * f.width));
            const int y = static_cast<int>(R.y + R.height * (f.y + 0.55f * f.height));
            const size_t at =
                (static_cast<size_t>(y) * kCasinoPageWidth + static_cast<size_t>(x)) * 4;
            return frame[at];
        };
        if (!dimmed) {
            EXPECT_GT(pixel(faceAt), 200) << "an ivory face";
        } else {
            EXPECT_LT(pixel(faceAt), 160) << "a shaded face";
        }
        EXPECT_LT(pixel(backAt), 40) << "a navy back, never shaded";
    }
}

TEST_F(HoldemPage, ATableFrameAllocatesNothingOnceWarm) {
    const UiRect R = letterboxRect(&client_);
    const std::pair<const char*, CasinoTableBuilder> tables[] = {
        {"acting", preflopActing()}, {"showdown", showdown()}, {"widest seats", widestSeats()}};
    for (const auto& [name, t] : tables) {
        const CasinoTableView view = decodedCasinoTable(t);
        // A whole frame: a dimmed card flushes in the middle of it, and flushes are kept by
        // their place in the frame.
        const auto frame = [&] {
            clear(0.0f, 0.0f, 0.0f);
            drawHoldemTable(&client_, view.holdem, R);
            flushAllLayers(&client_);
        };
        EXPECT_EQ(allocationsOnceWarm(frame), 0) << name;
    }
}

}  // namespace
}  // namespace halcyra::testing
