// The keno page as a pilot sees it: numbers being picked, a draw half revealed with the newest
// hit pulsing and its ball falling in, a finished ticket with a win, and a 10-pick ticket with no
// hit; and a board frame that allocates nothing once warm.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "frontend/casino/keno_board.h"
#include "render/ui/ui_layout.h"
#include "tests/casino/gpu/casino_page_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra::testing {
namespace {

constexpr size_t kTicket = 1337;

// The last ticket's record: picks, drawn numbers so far and the outcome fields.
CasinoTableBuilder ticketTable(std::initializer_list<uint8_t> picks,
                               std::initializer_list<uint8_t> drawn, uint32_t wager, uint32_t win,
                               uint8_t hits) {
    CasinoTableBuilder t;
    t.bank(125000).u32(kTicket, 31).u32(kTicket + 4, wager).u32(kTicket + 8, win);
    size_t i = 0;
    for (const uint8_t p : picks)
        t.u8(kTicket + 12 + i++, p);
    i = 0;
    for (const uint8_t d : drawn)
        t.u8(kTicket + 22 + i++, d);
    t.u8(kTicket + 42, static_cast<uint8_t>(picks.size())).u8(kTicket + 43, hits);
    t.u8(kTicket + 49, 1).u8(kTicket + 50, static_cast<uint8_t>(drawn.size()));
    return t;
}

class KenoPage : public CasinoPageTest {
protected:
    void SetUp() override {
        CasinoPageTest::SetUp();
        client_.casinoTab = CasinoTab::Keno;
    }
    void pick(std::initializer_list<uint8_t> numbers) {
        client_.kenoPicks = {};
        std::copy(numbers.begin(), numbers.end(), client_.kenoPicks.begin());
        client_.kenoPickCount = static_cast<uint8_t>(numbers.size());
    }
};

TEST_F(KenoPage, PickingRevealingWonAndNoHits) {
    std::vector<uint8_t> page;
    // Picking: seven numbers, no ticket yet.
    pick({3, 14, 27, 41, 58, 66, 80});
    client_.casinoChipValue = 1000;
    CasinoTableBuilder picking;
    picking.bank(125000);
    CasinoTableView view = decodedCasinoTable(picking);
    captureCasino(&view, page);

    // Mid-draw at speed 1: nine numbers out, the ninth (27) the third hit of five picks, which
    // raised the pay from 0 to 3, shown 0.05 s ago: its cell glows, its ball is falling in.
    CasinoTableBuilder revealing =
        ticketTable({3, 14, 27, 41, 58}, {9, 3, 71, 40, 14, 62, 18, 33, 27}, 25, 0, 3);
    revealing.u8(kTicket + 44, 1).f32(kTicket + 45, 0.5f + 1.7f - 0.05f);
    view = decodedCasinoTable(revealing);
    pick({3, 14, 27, 41, 58});
    captureCasino(&view, page);

    // A finished 6-pick ticket with 4 hits: 4 x 250 won.
    const std::initializer_list<uint8_t> twenty = {5,  11, 19, 23, 30, 36, 42, 47, 51, 55,
                                                   60, 63, 67, 70, 72, 75, 77, 78, 79, 80};
    view = decodedCasinoTable(ticketTable({5, 19, 42, 60, 8, 9}, twenty, 250, 1000, 4));
    captureCasino(&view, page);

    // 0 hits on a 10-pick ticket of 1,000.
    pick({1, 2, 3, 4, 6, 7, 8, 9, 10, 12});
    view = decodedCasinoTable(ticketTable({1, 2, 3, 4, 6, 7, 8, 9, 10, 12}, twenty, 1000, 0, 0));
    captureCasino(&view, page);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(savePage(casinoPagePath("casino_keno_page").c_str(), page));
}

TEST_F(KenoPage, ABoardFrameAllocatesNothingOnceWarm) {
    const UiRect R = letterboxRect(&client_);
    pick({3, 14, 27, 41, 58});
    CasinoTableBuilder revealing = ticketTable({3, 14, 27, 41, 58}, {9, 3, 71, 40, 14}, 25, 0, 2);
    revealing.u8(kTicket + 44, 1).f32(kTicket + 45, 1.0f);
    for (const CasinoTableBuilder& t : {CasinoTableBuilder(), revealing}) {
        const CasinoTableView view = decodedCasinoTable(t);
        // A whole frame: a dimmed card flushes in the middle of it, and flushes are kept by
        // their place in the frame.
        const auto frame = [&] {
            clear(0.0f, 0.0f, 0.0f);
            drawKenoBoard(&client_, view, R);
            flushAllLayers(&client_);
        };
        EXPECT_EQ(allocationsOnceWarm(frame), 0) << "ticket " << view.keno.ticketNumber;
    }
}

}  // namespace
}  // namespace halcyra::testing
