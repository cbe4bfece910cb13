/*
 * Checks the pilot roster overlay through its pure results, without drawing: whether it shows, how
 * its grid is laid out, what its text lines say, which colour a row takes and how a raw record is
 * decoded. The fixture hands each test a client that `openRosterOnline` has put online in the
 * world, and a test then changes the one condition it is about. Records are packed by
 * `pilotRecord` and read back with `activePilotEntry`, so the tests of lines and colours also run
 * through the decoder. Expected values stand as literals in tables, one row per case.
 */
#include "frontend/active_pilots/active_pilots_overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "render/ui/ui_layout.h"
#include "sim/commands/front_end_entry.h"
#include "tests/active_pilots/roster_records.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

class ActivePilots : public ::testing::Test {
protected:
    void SetUp() override { openRosterOnline(client_); }
    GameClient client_;
};

TEST_F(ActivePilots, ShowsOnlyOpenOnlineInTheWorldWithTheLoginFormIdle) {
    const struct {
        const char* what;
        void (*change)(GameClient&);
        bool shown;
    } cases[] = {
        {"open, online, in the world", [](GameClient&) {}, true},
        {"closed", [](GameClient& c) { c.activePilotsOpen = 0; }, false},
        {"local play", [](GameClient& c) { c.networkStarted = 0; }, false},
        {"link down",
         [](GameClient& c) {
             NetworkClientAccess::state(c.network).connectionState = ConnectionState::NetOffline;
         },
         false},
        {"out of the world", [](GameClient& c) { c.outOfWorld = 1; }, false},
        {"the login form takes the keys", [](GameClient& c) { c.frontScreen = 1; }, false},
    };
    // Each case gets a client of its own, so a condition switched off by one case can't hide the
    // overlay in the next.
    for (const auto& c : cases) {
        GameClient client;
        openRosterOnline(client);
        c.change(client);
        EXPECT_EQ(isOnlinePlayActive(&client), c.shown) << c.what;
        // Comparing as `std::string` compares the text, not the pointers. The flag is expected to
        // be clear in the "closed" case alone; the other cases hide the overlay and leave it set.
        EXPECT_EQ(client.activePilotsOpen != 0, std::string(c.what) != "closed")
            << c.what << ": hiding keeps the open flag";
    }
}

// Unlike the conditions that merely hide the overlay, entering the front end clears the open flag
// itself.
TEST_F(ActivePilots, EnteringTheFrontEndClosesIt) {
    enterFrontEnd(&client_, false);
    EXPECT_EQ(client_.activePilotsOpen, 0);
}

// Up to 25 rows fill a column before the next opens; from the fifth column on the columns grow.
TEST_F(ActivePilots, RosterGrid) {
    const UiRect L = letterboxRect(&client_);
    const struct {
        size_t pilots;
        int32_t columns, rows;
        float widthShare;
    } cases[] = {
        {0, 1, 1, 0.66f},    {1, 1, 1, 0.66f},    {25, 1, 25, 0.66f},
        {26, 2, 13, 0.96f},  {50, 2, 25, 0.96f},  {51, 3, 17, 0.96f},
        {100, 4, 25, 0.96f}, {101, 4, 26, 0.96f}, {400, 4, 100, 0.96f},
    };
    // The rows are the pilots divided by the columns, rounded up: 51 over 3 gives 17 and 101 over
    // 4 gives 26. An empty roster still gets one column and one row, and the panel widens as soon
    // as there is a second column.
    for (const auto& c : cases) {
        const ActivePilotsLayout g = activePilotsLayout(&client_, c.pilots);
        EXPECT_EQ(g.columns, c.columns) << c.pilots;
        EXPECT_EQ(g.rows, c.rows) << c.pilots;
        EXPECT_FLOAT_EQ(g.panel.width, c.widthShare * L.width) << c.pilots;
        EXPECT_FLOAT_EQ(g.panel.x + g.panel.width / 2, L.x + L.width / 2) << "centred";
        EXPECT_FLOAT_EQ(g.panel.y, L.y + 0.14f * L.height);
        // The height grows by 0.03 of the letterbox height per row: 13 rows give 0.13 + 0.39 =
        // 0.52.
        EXPECT_NEAR(g.panel.height, (0.13f + 0.03f * static_cast<float>(c.rows)) * L.height, 0.01f);
        // `headerShare` is a share of the panel, so it shrinks as rows are added while the header
        // keeps the same height on screen.
        EXPECT_NEAR(g.headerShare * g.panel.height, 0.11f * L.height, 0.01f);
    }
}

TEST_F(ActivePilots, CellsFillColumnByColumn) {
    const ActivePilotsLayout g = activePilotsLayout(&client_, 26);
    const UiRect& P = g.panel;
    // 26 pilots make two columns of 13 rows, which share the height between the header and 0.88 of
    // the panel.
    const float rowShare = (0.88f - g.headerShare) / 13.0f;
    const struct {
        // With 13 rows, index 12 ends the first column, 13 opens the second and 25 ends it.
        size_t index;
        int column, row;
    } cases[] = {{0, 0, 0}, {12, 0, 12}, {13, 1, 0}, {25, 1, 12}};
    for (const auto& c : cases) {
        const UiRect cell = activePilotCell(g, c.index);
        EXPECT_NEAR(cell.x, P.x + P.width * (0.02f + 0.48f * static_cast<float>(c.column)), 0.01f)
            << c.index;
        EXPECT_NEAR(cell.y, P.y + P.height * (g.headerShare + rowShare * static_cast<float>(c.row)),
                    0.01f)
            << c.index;
        EXPECT_NEAR(cell.width, P.width * 0.48f, 0.01f);
        EXPECT_NEAR(cell.height, P.height * rowShare, 0.01f);
    }
    // The bottom of row 12 lands exactly on the 0.88 line, so the comparison needs a small
    // allowance for float rounding.
    const UiRect last = activePilotCell(g, 25);
    EXPECT_LE(last.y + last.height, P.y + 0.88f * P.height + 0.01f) << "inside the panel";
}

TEST_F(ActivePilots, LocationLines) {
    const struct {
        uint8_t mode;
        int32_t layer;
        uint32_t escort, code;
        const char* line;
    } cases[] = {
        {0, 0, 0, 11840, "MODE SELECT  1.1840 THz"},
        {3, 0, 0, 11840, "VEZE'V ORODEV  1.1840 THz"},
        {2, 0, 123456, 29625, "ESCORT INSTANCE 3456  2.9625 THz"},
        {2, 0, 10007, 29625, "ESCORT INSTANCE 7  2.9625 THz"},
        {1, 0, 0, 11840, "CRAWL (ANCHOR)  1.1840 THz"},
        {1, 6, 0, 11869, "CRAWL (QIRK'S GRAVEYARD)  1.1869 THz"},
        {1, 7, 0, 10000, "CRAWL (ZONE 8)  1.0000 THz"},
        {1, -2, 0, 99999, "CRAWL (ZONE -1)  9.9999 THz"},
        {1, INT32_MIN, 0, 99999, "CRAWL (ZONE -2147483647)  9.9999 THz"},
    };
    // The code prints as ten-thousandths with four decimals, 11840 as 1.1840. The escort number
    // keeps its last four digits without leading zeros, so 123456 gives 3456 and 10007 gives 7. A
    // layer without a name shows its index plus one; the `INT32_MIN` case holds that sum at the
    // lowest index.
    for (const auto& c : cases) {
        const auto record = pilotRecord(9, "X", c.mode, c.layer, c.code, 0, 0, c.escort);
        const ActivePilotEntry e = activePilotEntry(record);
        EXPECT_EQ(pilotLocationLine(e).view(), c.line);
    }
    // Zero takes the plural; one pilot alone takes the singular.
    EXPECT_EQ(pilotCountLine(0).view(), "0 PILOTS CONNECTED");
    EXPECT_EQ(pilotCountLine(1).view(), "1 PILOT CONNECTED");
    EXPECT_EQ(pilotCountLine(2).view(), "2 PILOTS CONNECTED");
}

TEST_F(ActivePilots, ColoursOwnQuietHostileAndFriendly) {
    const Color amber{1.0f, 0.62f, 0.18f, 1.0f}, steel{0.42f, 0.65f, 0.74f, 1.0f};
    const Color red{1.0f, 0.32f, 0.22f, 1.0f}, cyan{0.35f, 1.0f, 1.0f, 1.0f};
    constexpr int32_t kSecure = 0, kHostile = 5;
    const struct {
        const char* what;
        uint32_t id;
        uint8_t flags;
        uint16_t squad;
        int32_t layer;
        bool escort, training;
        Color colour;
    } cases[] = {
        {"own pilot, flagged, hostile layer", kRosterOwnPilot, 1, 0, kHostile, false, false, amber},
        {"unflagged in a hostile layer", 9, 0, 0, kHostile, false, false, steel},
        {"flagged in a hostile layer", 9, 1, 0, kHostile, false, false, red},
        {"flagged, other flag bits", 9, 0xFF, 0, kHostile, false, false, red},
        {"only other flag bits", 9, 0xFE, 0, kHostile, false, false, steel},
        {"flagged in a secure layer", 9, 1, 0, kSecure, false, false, cyan},
        {"flagged in the own squad, hostile layer", 9, 1, kRosterOwnSquad, kHostile, false, false,
         cyan},
        {"flagged in another squad", 9, 1, kRosterOwnSquad + 1, kHostile, false, false, red},
        {"flagged, escort mode", 9, 1, 0, kHostile, true, false, cyan},
        {"flagged, training match, secure layer", 9, 1, 0, kSecure, false, true, red},
        {"flagged, no layer", 9, 1, 0, 9, false, false, cyan},
    };
    // All three client fields are set anew for every case because `client_` is shared by the loop;
    // an escort or training flag left over would change the colours after it. The cases with 0xFF
    // and 0xFE show that the lowest flag bit alone decides whether a pilot counts as flagged.
    for (const auto& c : cases) {
        client_.currentZoneKind = c.layer;
        client_.escortMode = c.escort ? 1 : 0;
        client_.trainingArenaActive = c.training ? 1 : 0;
        const auto record = pilotRecord(c.id, "X", 1, 0, 11840, c.flags, c.squad);
        const Color got = activePilotColour(&client_, activePilotEntry(record));
        EXPECT_EQ(got.r, c.colour.r) << c.what;
        EXPECT_EQ(got.g, c.colour.g) << c.what;
        EXPECT_EQ(got.b, c.colour.b) << c.what;
    }
}

TEST_F(ActivePilots, OwnSquadZeroIsNoShelter) {
    // The viewer and the record both carry squad 0 here, so a plain comparison of the numbers
    // would match and give the friendly cyan.
    NetworkClientAccess::state(client_.network).ownSquadNumber = 0;
    client_.currentZoneKind = 5;
    const auto record = pilotRecord(9, "X", 1, 0, 11840, 1, 0);
    const Color got = activePilotColour(&client_, activePilotEntry(record));
    // Green is enough to tell the four colours apart: 0.32 belongs to red, against 0.62, 0.65 and
    // 1.0.
    EXPECT_EQ(got.g, 0.32f) << "solo pilots share no squad";
}

TEST_F(ActivePilots, EntryFieldsAndNameUpToItsZeroByte) {
    // The entry's name points into its record, so the record outlives it.
    const auto record = pilotRecord(77, "NOVA KESTREL", 2, -3, 45678, 1, 1234, 88);
    // The fields hold different values, so two of them read from swapped places would show. The
    // layer is packed as unsigned and must come back as -3.
    const ActivePilotEntry e = activePilotEntry(record);
    EXPECT_EQ(e.pilotId, 77u);
    EXPECT_EQ(e.layerIndex, -3);
    EXPECT_EQ(e.escortInstance, 88u);
    EXPECT_EQ(e.mode, 2);
    EXPECT_EQ(e.flags, 1);
    EXPECT_EQ(e.carrierCode, 45678u);
    EXPECT_EQ(e.name, "NOVA KESTREL");
    EXPECT_EQ(e.squad, 1234);
    // 19 characters are the most `pilotRecord` copies; they fill bytes 18 to 36, and byte 37 stays
    // zero and ends the name before the squad at 38.
    const auto longest = pilotRecord(1, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(activePilotEntry(longest).name.size(), 19u);
}

}  // namespace
}  // namespace halcyra
