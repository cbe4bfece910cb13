// The chart's bookmark dialog as the pilot uses it through the window procedure: typing the name,
// Enter and Escape, the save sent to the game server fake, and the chart's status line as the
// server's restated bookmarks (or their absence) settle the request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/chart/zone_chart.h"
#include "platform/window/window.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "sim/events/bookmark_save_status.h"
#include "sim/flight/navigation_commands.h"
#include "tests/hud_chart/chart_fixture.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra::testing {
namespace {

using namespace platform;

// BookmarkRequest: operation, then the entry {slot, zone, 4 spare, x, y, name[32]}.
constexpr size_t kOperationAt = 12;
// The entry is packed without padding: slot at 13, zone at 14, spare bytes 15 to 18, then two
// floats at the odd offsets 19 and 23, which is why the tests read them through f32At.
constexpr size_t kSlotAt = 13;
constexpr size_t kZoneAt = 14;
constexpr size_t kXAt = 19;
constexpr size_t kYAt = 23;
constexpr size_t kNameAt = 27;
// The name takes bytes 27 to 58. Shorter names are filled up with zeros; one of 32 characters
// leaves no terminator, so a reader has to go by the length.
constexpr size_t kNameBytes = 32;
// PilotBookmarks: the id of the request it answers and the saved flag.
constexpr size_t kReplySequenceAt = 8;
// The count byte follows at 13 and the records at 14, so writing the flag leaves the held list as
// it was.
constexpr size_t kReplyResultAt = 12;
constexpr uint8_t kSave = 1;

// Parentheses are needed: with braces the initializer list constructor would win and give two
// characters, code 32 and 'W'.
const std::string kLongestName(32, 'W');

// Keys go in through mainWindowProc with a null window, so activeClient is what ties a message to
// this client. Saves come out at the attached link, while replies are written straight into the
// client's held message.
struct BookmarkDialog : ChartClient {
    ServerLink link;

    void SetUp() override {
        ChartClient::SetUp();
        std::string error;
        // A failed attach is fatal: GoogleTest then skips the test body but still runs TearDown.
        ASSERT_TRUE(link.attach(client.network, &error)) << error;
        client.zoneChartOpen = 1;
        // The same zone as both bookmarks below, and the zone byte a save is expected to carry.
        client.currentZoneKind = 2;
        client.clientClock = 50.0f;
        setChartWaypoint(client);
        client.waypointName = "CUSTOM WAYPOINT";
        // Slots 0 and 1 are taken, so a new bookmark goes to slot 2. The helper also marks the
        // list as present; without that, opening the dialog would fetch the list instead.
        holdBookmarks({{0, 2, 10.0f, 10.0f, "HOME"}, {1, 2, 20.0f, 20.0f, "OUTPOST"}});
        activeClient = &client;
    }
    // The client is a member of the fixture and dies with it, so the global pointer must not
    // outlive the test.
    void TearDown() override { activeClient = nullptr; }

    // The cast to uint8_t keeps a negative char from being sign-extended into a huge character
    // code.
    void type(std::string_view text) {
        for (const char c : text)
            typeCode(static_cast<uint8_t>(c));
    }
    // WM_CHAR alone edits the name. Code 13 or 27 sent here is an ignored control character,
    // whereas Enter and Escape act through press().
    void typeCode(uint32_t code) { mainWindowProc(nullptr, WM_CHAR, code, 0); }
    void press(uintptr_t key, bool repeat = false) {
        mainWindowProc(nullptr, WM_KEYDOWN, key, repeat ? KF_REPEAT : 0);
    }
    // Requests pile up over a test, so a loop has to raise its expected count and look at the last
    // one.
    std::vector<std::vector<uint8_t>> sentRequests(size_t atLeast) {
        return link.received(MessageType::BookmarkRequest, atLeast);
    }
    // Overwrites the sequence and the flag in place and sends nothing; the client notices at its
    // next bookmarkSaveStatusText call.
    void reply(uint32_t sequence, uint8_t saved) {
        putU32(net.pilotBookmarks, kReplySequenceAt, sequence);
        net.pilotBookmarks[kReplyResultAt] = saved;
    }
};

// The bounds are checked from both sides: '~' is code 126 and is taken, 127 is not; from 31
// characters 'B' becomes the 32nd and 'C' is dropped.
TEST_F(BookmarkDialog, TypedCharactersReachTheNameWithinItsLimits) {
    struct Case {
        const char* name;
        std::string start;
        std::vector<uint32_t> typed;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"printable characters are appended", "", {'D', 'e', 'p', ' ', '7', '~'}, "Dep 7~"},
        {"the 33rd character is ignored",
         std::string(31, 'A'),
         {'B', 'C'},
         std::string(31, 'A') + "B"},
        {"control characters are ignored", "AB", {9, 13, 27, 127}, "AB"},
        {"characters past 126 are ignored", "AB", {0xE9, 0x263A}, "AB"},
        {"Backspace removes the last one", "AB", {8}, "A"},
        {"Backspace on an empty name does nothing", "", {8, 8}, ""},
    };
    for (const Case& c : cases) {
        openBookmarkDialog(&client);
        ASSERT_EQ(client.bookmarkDialogOpen, 1) << c.name;
        // Set after the opening, because opening without a selected bookmark empties the name.
        client.bookmarkNameText = c.start;
        for (const uint32_t code : c.typed)
            typeCode(code);
        EXPECT_EQ(client.bookmarkNameText, c.expected) << c.name;
        // Closes the dialog for the next case, and after the last one leaves it closed for the
        // check below.
        press(VK_ESCAPE);
    }
    client.bookmarkNameText = "KEPT";
    type("X");
    EXPECT_EQ(client.bookmarkNameText, "KEPT") << "a closed dialog takes no typing";
}

// Spaces are accepted as typing, and the name counts as blank only when Enter trims it. The
// refusal comes before the sender, so no request id is taken and nothing reaches the server.
TEST_F(BookmarkDialog, ABlankNameIsRefusedUntilTheNextAcceptedKeystroke) {
    openBookmarkDialog(&client);
    type("    ");
    press(VK_RETURN);
    EXPECT_EQ(client.bookmarkNameEmpty, 1);
    EXPECT_EQ(client.bookmarkDialogOpen, 1);
    EXPECT_EQ(client.bookmarkSaveStatus.requestId, 0u);
    typeCode(7);
    EXPECT_EQ(client.bookmarkNameEmpty, 1) << "a refused character changes nothing";
    type("A");
    EXPECT_EQ(client.bookmarkNameEmpty, 0);
    // The field keeps its leading spaces; trimming applies to what is saved, not to what is being
    // edited.
    EXPECT_EQ(client.bookmarkNameText, "    A");
    EXPECT_TRUE(sentRequests(0).empty());
}

TEST_F(BookmarkDialog, EnterAndEscapeActOnTheirFirstPressOnly) {
    openBookmarkDialog(&client);
    // Upper case on purpose: the virtual key code of a letter equals its upper-case ASCII code, so
    // one value serves both messages.
    for (const char c : std::string_view("DRAFT")) {
        press(static_cast<uintptr_t>(c));  // as the window sees the key before its character
        typeCode(static_cast<uint8_t>(c));
    }
    // No WM_CHAR follows these two presses, so the name must still read DRAFT further down.
    press('M');
    press(VK_DELETE);
    EXPECT_EQ(client.zoneChartOpen, 1) << "the map key types, it does not close the chart";
    EXPECT_EQ(client.bookmarkDialogOpen, 1);
    press(VK_ESCAPE, true);
    EXPECT_EQ(client.bookmarkDialogOpen, 1) << "an auto-repeated Escape";
    // The name is not blank and the client is online, so the repeat flag is the one thing that
    // holds this save back.
    press(VK_RETURN, true);
    EXPECT_EQ(client.bookmarkSaveStatus.requestId, 0u) << "an auto-repeated Enter";
    press(VK_ESCAPE);
    EXPECT_EQ(client.bookmarkDialogOpen, 0);
    EXPECT_EQ(client.chartTextField.focused, 0) << "the keyboard is given back";
    EXPECT_EQ(client.zoneChartOpen, 1) << "Escape closed the dialog, not the chart";
    EXPECT_EQ(client.bookmarkNameText, "DRAFT") << "kept until the next opening";

    openBookmarkDialog(&client);
    EXPECT_EQ(client.bookmarkNameText, "");
    EXPECT_EQ(client.chartTextField.focused, 1) << "the reopened dialog takes typing again";
    type("X");
    EXPECT_EQ(client.bookmarkNameText, "X");
}

// Opening leaves an empty name for a new bookmark and the old name for a selected one, so typing "
// 2" after OUTPOST saves "OUTPOST 2". The first two cases both get slot 2 because the held list is
// not restated between them.
TEST_F(BookmarkDialog, SaveSendsTheTrimmedNameAndTakesTheWaypointIntoItsSlot) {
    struct Case {
        const char* name;
        int32_t selectedSlot;  // the waypoint's own bookmark, -1 a new one
        std::string typed;     // appended to what the opening leaves
        std::string saved;
        uint8_t slot;
    };
    const std::vector<Case> cases = {
        {"a new bookmark in the lowest free slot", -1, "  DEPOT WEST  ", "DEPOT WEST", 2},
        {"the longest name", -1, kLongestName, kLongestName, 2},
        {"a rename keeps the slot and edits the old name", 1, " 2", "OUTPOST 2", 1},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        // The previous save moved the selection, the waypoint's name and its id, so all three are
        // put back.
        client.selectedBookmarkSlot = c.selectedSlot;
        client.waypointName = c.selectedSlot < 0 ? "CUSTOM WAYPOINT" : "OUTPOST";
        client.waypointId = 0;
        openBookmarkDialog(&client);
        ASSERT_EQ(client.bookmarkDialogOpen, 1) << c.name;
        type(c.typed);
        press(VK_RETURN);
        const auto requests = sentRequests(++sent);
        ASSERT_EQ(requests.size(), sent) << c.name;
        const std::vector<uint8_t>& m = requests.back();
        EXPECT_EQ(m[kOperationAt], kSave) << c.name;
        EXPECT_EQ(m[kSlotAt], c.slot) << c.name;
        EXPECT_EQ(m[kZoneAt], 2) << c.name;
        // The position is the waypoint's. The rename shows it too: the record in slot 1 lies at
        // 20, 20, yet 300, 300 is sent.
        EXPECT_EQ(f32At(m, kXAt), 300.0f) << c.name;
        EXPECT_EQ(f32At(m, kYAt), 300.0f) << c.name;
        std::string name(kNameBytes, '\0');
        name.assign(m.begin() + kNameAt, m.begin() + kNameAt + kNameBytes);
        // Compares all 32 bytes, padding included: "OUTPOST 2" is 9 characters and 23 zeros.
        EXPECT_EQ(name, c.saved + std::string(kNameBytes - c.saved.size(), '\0')) << c.name;
        EXPECT_EQ(client.bookmarkSaveStatus.requestId, u32At(m, 8)) << c.name;
        EXPECT_EQ(client.bookmarkSaveStatus.text, "Synchronizing pilot bookmarks...") << c.name;
        EXPECT_EQ(client.bookmarkDialogOpen, 0) << c.name;
        EXPECT_EQ(client.selectedBookmarkSlot, c.slot) << c.name;
        EXPECT_EQ(client.waypointName, c.saved) << c.name;
        // Bookmark ids are the slot minus 2^24: slot 2 gives -16777214, or 0xFF000002 unsigned,
        // the same id the location list uses.
        EXPECT_EQ(client.waypointId, c.slot - 16777216) << c.name;
        openBookmarkDialog(&client);
        EXPECT_EQ(client.bookmarkDialogOpen, 0) << "no opening while the save is pending";
        // Ends the pending save by hand, since no reply comes here and a pending id would block
        // the next opening.
        client.bookmarkSaveStatus.requestId = 0;
    }
}

// Taking the slot and the name onto the waypoint depends on the sender accepting the request. On a
// refusal the typed name stays on screen and the request id stays zero.
TEST_F(BookmarkDialog, ASaveTheSenderRefusesLeavesTheDialogOpenAndNothingPending) {
    struct Case {
        const char* name;
        int32_t zone;
        bool online;
    };
    for (const Case c : {Case{"the sixth zone", 6, true}, Case{"a zone past the sixth", 9, true},
                         Case{"no longer online", 2, false}}) {
        client.currentZoneKind = c.zone;
        openBookmarkDialog(&client);
        ASSERT_EQ(client.bookmarkDialogOpen, 1) << c.name;
        type("DEPOT");
        // The link drops between typing and Enter, in a zone that can be saved, so the connection
        // alone causes this refusal.
        if (!c.online) net.connectionState = ConnectionState::NetOffline;
        press(VK_RETURN);
        EXPECT_EQ(client.bookmarkSaveStatus.requestId, 0u) << c.name;
        EXPECT_EQ(client.bookmarkSaveStatus.text, "Waypoint link unavailable") << c.name;
        EXPECT_EQ(client.bookmarkDialogOpen, 1) << c.name;
        EXPECT_EQ(client.selectedBookmarkSlot, -1) << c.name;
        EXPECT_EQ(client.waypointName, "CUSTOM WAYPOINT") << c.name;
        net.connectionState = ConnectionState::NetOnline;
        press(VK_ESCAPE);
    }
    EXPECT_TRUE(sentRequests(0).empty());
}

// Settling happens inside bookmarkSaveStatusText, which compares the held reply with the pending
// id and the clock with the time of the save. The deadline is exclusive: a wait of 8.0 still
// pends, 8.01 gives up.
TEST_F(BookmarkDialog, TheServersRestatedBookmarksSettleThePendingSave) {
    struct Case {
        const char* name;
        int answerOffset;  // the reply's sequence against the request id; no reply when 99
        uint8_t saved;
        float waited;  // seconds after the save the chart looks
        bool pending;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"accepted", 0, 1, 1.0f, false, "Saved to pilot account"},
        {"refused", 0, 0, 1.0f, false, "Could not save \xC2\xB7 please retry"},
        {"an older request's reply", -1, 1, 1.0f, true, "Synchronizing pilot bookmarks..."},
        {"no reply at the deadline", 99, 0, 8.0f, true, "Synchronizing pilot bookmarks..."},
        {"no reply past the deadline", 99, 0, 8.01f, false,
         "No response \xC2\xB7 reopen map to reload"},
    };
    for (const Case& c : cases) {
        // Clears the last case's request id, which would block the opening, and its last seen
        // sequence.
        client.bookmarkSaveStatus = {};
        client.selectedBookmarkSlot = -1;
        // Removes the previous case's answer, so the first look below finds no reply to this
        // request.
        reply(0, 0);
        openBookmarkDialog(&client);
        type("DEPOT");
        press(VK_RETURN);
        const uint32_t id = client.bookmarkSaveStatus.requestId;
        ASSERT_NE(id, 0u) << c.name;
        bookmarkSaveStatusText(&client);
        EXPECT_EQ(client.bookmarkSaveStatus.requestId, id) << c.name << ": before any reply";
        // An offset of -1 wraps through uint32_t and yields id - 1.
        if (c.answerOffset != 99) reply(id + static_cast<uint32_t>(c.answerOffset), c.saved);
        const float start = client.clientClock;
        client.clientClock = start + c.waited;
        bookmarkSaveStatusText(&client);
        EXPECT_EQ(client.bookmarkSaveStatus.requestId != 0, c.pending) << c.name;
        EXPECT_EQ(client.bookmarkSaveStatus.text, c.status) << c.name;
        // A reply is recorded as seen even when it answers an older request and leaves this one
        // pending.
        if (c.answerOffset != 99) {
            EXPECT_EQ(client.bookmarkSaveStatus.lastSequence,
                      id + static_cast<uint32_t>(c.answerOffset))
                << c.name << ": remembered as seen";
        }
        client.clientClock = start;
    }
}

// With no list held, a free slot cannot be chosen, so opening sends operation 0 instead of showing
// the dialog. The reload takes a request id as a save does.
TEST_F(BookmarkDialog, OpeningBeforeTheListCameFetchesIt) {
    net.pilotBookmarksPresent = 0;
    openBookmarkDialog(&client);
    EXPECT_EQ(client.bookmarkDialogOpen, 0);
    const auto fetched = sentRequests(1);
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0][kOperationAt], 0) << "a reload";
    EXPECT_NE(client.bookmarkSaveStatus.requestId, 0u);
}

}  // namespace
}  // namespace halcyra::testing
