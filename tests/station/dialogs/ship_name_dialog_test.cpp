// The ship naming dialog: opening in either mode, typing into the name field, and what a
// confirm sends (or why it sends nothing).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/text_field_edit.h"
#include "net/requests/station_requests.h"
#include "render/ui/ui_layout.h"
#include "station/dialogs/ship_name_dialog.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Offsets within a message: one byte for the transaction code, then two 16-bit numbers at 17 and
// 19, and the name from 21 on.
constexpr size_t kCodeAt = 16;
constexpr size_t kFirstAt = 17;
constexpr size_t kSecondAt = 19;
constexpr size_t kNameAt = 21;

std::string sentName(const std::vector<uint8_t>& message) {
    // Reads up to the first zero byte, so the name in the message has to be terminated.
    return std::string(reinterpret_cast<const char*>(message.data() + kNameAt));
}

struct ShipNameDialog : InventoryClient {
    void storeShip(int32_t bay, uint32_t id, const char* name) {
        HangarEntry& entry = client.pilotStorage.hangar[static_cast<size_t>(bay)];
        entry.occupied = 1;
        entry.shipId = id;
        // The name and its terminator have to fit in the entry's array, as the copy does not check
        // the length.
        std::strcpy(entry.name.data(), name);
    }
    void type(std::string_view text) {
        // Feeds the text in one character at a time, as typing would, and ignores the results, so
        // text that is too long is simply cut. The cast keeps bytes above 127 from becoming
        // negative where char is signed.
        for (const char c : text)
            editTextField(client.shipNameField, client.shipNameText, static_cast<uint8_t>(c));
    }
};

TEST_F(ShipNameDialog, TheFieldTakesPrintableAsciiUpToTwentyThreeCharacters) {
    dockAtNexus();
    client.pilotStorage.activeShipId = 5;
    openShipRenameDialog(&client, kRenameActiveShip, 5, "");
    type("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(client.shipNameText, "ABCDEFGHIJKLMNOPQRSTUVW") << "the 24th character is ignored";
    // With the text empty again, the next two characters can only be refused for their value and
    // not because the field is full. 0xE9 and 127 both lie outside printable ASCII, which runs
    // from 32 to 126.
    client.shipNameText.clear();
    EXPECT_FALSE(editTextField(client.shipNameField, client.shipNameText, 0xE9)) << "accented";
    EXPECT_FALSE(editTextField(client.shipNameField, client.shipNameText, 127));
    EXPECT_TRUE(client.shipNameText.empty());
}

TEST_F(ShipNameDialog, ABlankNameMarksTheFieldUntilTheNextEdit) {
    dockAtNexus();
    client.pilotStorage.activeShipId = 5;
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    openShipRenameDialog(&client, kRenameActiveShip, 5, "");
    for (const char* blank : {"", "   "}) {
        client.shipNameText = blank;
        // Cleared for each attempt, or the mark left by the empty name would hide a missing one
        // for the three spaces.
        client.shipNameField.invalid = 0;
        commitShipNameDialog(&client);
        EXPECT_TRUE(client.shipNameDialogOpen) << '"' << blank << '"';
        EXPECT_EQ(client.shipNameField.invalid, 1) << '"' << blank << '"';
    }
    type("N");
    EXPECT_EQ(client.shipNameField.invalid, 0);
    // The link is online, so nothing was sent because the name was blank and not because there was
    // no connection.
    EXPECT_TRUE(link.received(MessageType::StarbaseTransaction, 0).empty());
}

TEST_F(ShipNameDialog, ARenameSendsTheTrimmedNameForItsTarget) {
    struct Case {
        const char* name;
        int32_t target;
        const char* typed;
        uint8_t code;
        uint16_t first;
        const char* sent;
    };
    // The active ship uses code 12 with a first number of 0, and a stored ship uses code 13 with
    // its hangar index. Trimming touches only the ends: " Last  Light " is sent as "Last  Light",
    // with both inner spaces.
    const Case cases[] = {
        {"the active ship", kRenameActiveShip, "  Nova  ", 12, 0, "Nova"},
        {"hangar entry 0", 0, "Grey Heron", 13, 0, "Grey Heron"},
        {"hangar entry 15, inner spaces kept", 15, " Last  Light ", 13, 15, "Last  Light"},
    };
    for (const Case& c : cases) {
        ServerLink link;
        ASSERT_TRUE(goOnline(link));
        dockAtNexus();
        client.pilotStorage.activeShipId = 5;
        storeShip(0, 40, "OLD");
        storeShip(15, 41, "OLD");
        // The dialog has to be opened with the id the target holds now, since a different id
        // counts as a changed ship. The active ship's target is negative, which sets it apart from
        // hangar indexes.
        const uint32_t id = c.target < 0 ? 5 : (c.target == 0 ? 40 : 41);
        openShipRenameDialog(&client, c.target, id, "OLD");
        client.shipNameText = c.typed;
        commitShipNameDialog(&client);
        EXPECT_FALSE(client.shipNameDialogOpen) << c.name;
        const auto sent = link.received(MessageType::StarbaseTransaction, 1);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0][kCodeAt], c.code) << c.name;
        EXPECT_EQ(u16At(sent[0], kFirstAt), c.first) << c.name;
        EXPECT_EQ(u16At(sent[0], kSecondAt), 0) << c.name;
        EXPECT_EQ(sentName(sent[0]), c.sent) << c.name;
        EXPECT_STREQ(client.pilotStorage.hangar[0].name.data(), "OLD") << "the server renames";
    }
}

TEST_F(ShipNameDialog, ARenameOfAShipThatChangedClosesWithANotice) {
    struct Case {
        const char* name;
        void (*change)(GameClient&);
    };
    // Each row breaks one condition for the rename: the bay is still occupied, it still holds ship
    // 40, and the client is still docked.
    const Case cases[] = {
        {"the bay was emptied", [](GameClient& c) { c.pilotStorage.hangar[2].occupied = 0; }},
        {"another ship in the bay", [](GameClient& c) { c.pilotStorage.hangar[2].shipId = 77; }},
        {"undocked", [](GameClient& c) { c.docked = 0; }},
    };
    for (const Case& c : cases) {
        ServerLink link;
        ASSERT_TRUE(goOnline(link));
        dockAtNexus();
        storeShip(2, 40, "KESTREL");
        openShipRenameDialog(&client, 2, 40, "KESTREL");
        client.shipNameText = "Kestrel Two";
        // The change comes after opening, so the dialog still refers to ship 40 when the commit
        // compares it with the client.
        c.change(client);
        commitShipNameDialog(&client);
        EXPECT_FALSE(client.shipNameDialogOpen) << c.name;
        EXPECT_EQ(client.noticeText, "SHIP CHANGED \xC2\xB7 REOPEN RENAME") << c.name;
        EXPECT_TRUE(link.received(MessageType::StarbaseTransaction, 0).empty()) << c.name;
    }
}

TEST_F(ShipNameDialog, ANewShipSendsItsCodeAndArgumentWithTheName) {
    client.pilotStorageReceived = 0;
    dockAtNexus();
    openShipBuildDialog(&client, 18, 6);
    EXPECT_FALSE(client.shipNameDialogOpen) << "the pilot storage has not arrived";
    client.pilotStorageReceived = 1;
    // The same call as before now opens the dialog, so the missing pilot storage was the only
    // thing that held it back.
    openShipBuildDialog(&client, 18, 6);
    ASSERT_TRUE(client.shipNameDialogOpen);
    EXPECT_TRUE(client.namingNewShip);
    EXPECT_EQ(client.shipNameField.focused, 1);
    // The dialog opens with a name already filled in. The test checks its form and not its words:
    // it contains a space and keeps to the 23 characters the field can hold.
    EXPECT_EQ(client.shipNameText.find(' ') != std::string::npos, true) << client.shipNameText;
    EXPECT_LE(client.shipNameText.size(), 23u);

    // No link exists yet, so this commit is made offline. The dialog stays open, and the commit
    // further down sends from it without reopening.
    commitShipNameDialog(&client);
    EXPECT_TRUE(client.shipNameDialogOpen) << "offline the dialog stays with its name";
    EXPECT_EQ(client.noticeText, "ACCOUNT STARBASE REQUIRES ONLINE MODE");

    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.shipNameText = "Iron Albatross";
    commitShipNameDialog(&client);
    EXPECT_FALSE(client.shipNameDialogOpen);
    const auto sent = link.received(MessageType::StarbaseTransaction, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The 18 and 6 given to openShipBuildDialog arrive unchanged as the code and the first number.
    EXPECT_EQ(sent[0][kCodeAt], 18);
    EXPECT_EQ(u16At(sent[0], kFirstAt), 6);
    EXPECT_EQ(sentName(sent[0]), "Iron Albatross");
}

TEST_F(ShipNameDialog, TheFreeStarterIgnoresItsArgumentAndANewShipAwayFromDockClosesSilently) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.pilotStorageReceived = 1;
    dockAtNexus();
    openShipBuildDialog(&client, 9, 4);
    // The argument was 4, but code 9 stores 0 in its place.
    EXPECT_EQ(client.newShipTransactionIndex, 0);
    client.docked = 0;
    // Emptied first, so an empty notice afterwards shows that the commit added none. A rename away
    // from the dock does leave a notice.
    client.noticeText.clear();
    commitShipNameDialog(&client);
    EXPECT_FALSE(client.shipNameDialogOpen);
    EXPECT_TRUE(client.noticeText.empty());
    EXPECT_TRUE(link.received(MessageType::StarbaseTransaction, 0).empty());
}

TEST_F(ShipNameDialog, ControlsMeetAtTheirEdgesAtEveryScale) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2560, 1440}}) {
        client.clientWidth = width;
        client.clientHeight = height;
        const UiRect L = letterboxRect(&client);
        const UiRect close = shipNameDialogControlRect(&client, 0);
        const UiRect field = shipNameDialogControlRect(&client, 1);
        const UiRect confirm = shipNameDialogControlRect(&client, 2);
        // The box is centred: 0.29 on the left plus 0.42 of width leaves 0.29 on the right. The
        // field starts 0.065 into the box and the confirm button ends at 0.935, which leaves the
        // same 0.065 on the other side.
        const float boxX = L.x + 0.29f * L.width, boxW = 0.42f * L.width;
        EXPECT_FLOAT_EQ(field.x, boxX + 0.065f * boxW) << width;
        EXPECT_FLOAT_EQ(confirm.x + confirm.width, boxX + 0.935f * boxW) << width;
        EXPECT_LT(close.y + close.height, field.y) << "the close square sits above the field";
        // The top left corner belongs to the button, and one pixel further left is already
        // outside.
        EXPECT_TRUE(rectContains(confirm, confirm.x, confirm.y)) << "edges are inside";
        EXPECT_FALSE(rectContains(confirm, confirm.x - 1.0f, confirm.y));
    }
}

}  // namespace
}  // namespace halcyra
