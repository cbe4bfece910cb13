// The ACTIVE PILOTS overlay drawn at 1280 x 720 over the deep-space background and saved as a
// screenshot page: an empty roster, three pilots (the own one among them) with the close button
// armed, a full column of 25 with the widest names and locations, and 101 pilots in four columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/active_pilots/active_pilots_overlay.h"
#include "render/ui/ui_layout.h"
#include "tests/active_pilots/roster_records.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class ActivePilotsPage : public ScreenPageTest<kWidth, kHeight> {
protected:
    // The order matters: `openRosterOnline` sets a 1920 x 1080 client area, so the page's size has
    // to be written after it. Zone kind 5 is the hostile one, where flagged pilots outside the own
    // squad turn red. A fatal failure in the base set-up ends this one early, since a fatal
    // assertion there returns only from the base function.
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        openRosterOnline(client_);
        client_.clientWidth = kWidth;
        client_.clientHeight = kHeight;
        client_.currentZoneKind = 5;
    }
    // Each call adds one picture to `page`; the checks later pick a picture by the order of these
    // calls, counting from 0.
    void capture(const std::vector<PilotNameRecord>& roster, std::vector<uint8_t>& page) {
        captureOverBackground([&] { drawActivePilotsOverlay(&client_, roster); }, page);
    }
};

// A crowd whose every entry varies mode, layer, flags and squad so every colour shows.
std::vector<PilotNameRecord> crowd(size_t n, bool widest) {
    std::vector<PilotNameRecord> roster;
    for (size_t i = 0; i < n; ++i) {
        const auto k = static_cast<uint32_t>(i);
        std::string name = widest ? "WWWWWWWWWWWWWWWWWWW" : "PILOT " + std::to_string(100 + k);
        const uint8_t mode = static_cast<uint8_t>(k % 4);
        const int32_t layer = widest ? 6 : static_cast<int32_t>(k % 9);
        // Index 2 is the own pilot, so a crowd needs three entries to include it; ids from 1000 up
        // can't meet `kRosterOwnPilot`. In the hostile zone entry 0 is unflagged and steel, 1 is
        // flagged and red, 2 is amber, and 5 is flagged in the own squad and cyan.
        roster.push_back(pilotRecord(k == 2 ? kRosterOwnPilot : 1000 + k, name, mode, layer,
                                     widest ? 99999 : 11840 + k, static_cast<uint8_t>(k % 3 != 0),
                                     k % 5 == 0 ? kRosterOwnSquad : 0, 123456 + k));
    }
    return roster;
}

// The roster's amber is about 255, 158, 46 in bytes. Its red has a green of about 82 and fails the
// lower green bound, and steel has too little red.
bool isAmber(const Pixel& p) {
    return p[0] > 180 && p[1] > 90 && p[1] < 200 && p[2] < 110;
}

TEST_F(ActivePilotsPage, DrawsFewAndManyPilotsAndSavesThePage) {
    std::vector<uint8_t> page;
    capture({}, page);
    client_.activePilotsCloseArmed = 1;
    const std::vector<PilotNameRecord> few = crowd(3, false);
    capture(few, page);
    client_.activePilotsCloseArmed = 0;
    capture(crowd(25, true), page);
    const std::vector<PilotNameRecord> many = crowd(101, false);
    capture(many, page);
    ASSERT_TRUE(savePage(ACTIVE_PILOTS_PAGE, page));

    // The layout must be computed for the same number of pilots as the picture it is laid over, or
    // the cells would not line up.
    const ActivePilotsLayout g = activePilotsLayout(&client_, few.size());
    const UiRect own = activePilotCell(g, 2);
    EXPECT_GT(countIn(page, 1, own, isAmber), 20u) << "the own pilot's row is amber";
    EXPECT_EQ(countIn(page, 0, own, isAmber), 0u) << "an empty roster draws no cells";
    const UiRect title = subRect(g.panel, {0.025f, 0.0f, 0.95f, g.headerShare * 0.5f});
    EXPECT_GT(countIn(page, 0, title, brighterThan(300)), 50u) << "ACTIVE PILOTS";
    const ActivePilotsLayout g4 = activePilotsLayout(&client_, many.size());
    // 101 pilots give 26 rows, so index 100 falls in column 3, row 22, both counted from 0.
    EXPECT_GT(countIn(page, 3, activePilotCell(g4, 100), brighterThan(200)), 10u)
        << "the 101st pilot, at the foot of the fourth column";
}

TEST_F(ActivePilotsPage, SteadyFramesAllocateNothing) {
    const std::vector<PilotNameRecord> roster = crowd(101, true);
    // The first draw may still allocate, so it runs before the counter is read; the roster is
    // built beforehand for the same reason.
    drawOverBackground([&] { drawActivePilotsOverlay(&client_, roster); });
    const int64_t before = heapAllocations();
    drawActivePilotsOverlay(&client_, roster);
    EXPECT_EQ(heapAllocations() - before, 0);
    // Flushing comes after the count, so its own work is not measured.
    flushAllLayers(&client_);
}

}  // namespace
}  // namespace halcyra
