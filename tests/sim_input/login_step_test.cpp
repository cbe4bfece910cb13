// The login form's two buttons and the quantity the item panel starts from.
#include "sim/commands/login_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "station/inventory/inventory_list.h"

namespace halcyra {
namespace {

// Starts each test from a filled form with passkey login switched on, so that a button which
// clears the form has something to clear.
struct LoginForm : ::testing::Test {
    GameClient client;

    void SetUp() override {
        client.passwordText.clear();
        client.pilotNameText = "ORRIN";
        // The password is appended one character at a time to its own byte buffer, which the wipe
        // check later reads directly.
        for (char c : std::string_view("correct horse"))
            client.passwordText.append(c);
        client.loginMessage = "PILOT LOGIN REQUIRED";
        client.autoPasskeyLogin = 1;
    }
};

// What the button does depends on state and mode together. In state 1 it goes back to 0; in state
// 0 it opens pilot creation from mode 2, and from modes 0 and 1 it changes to mode 2 and empties
// the form.
TEST_F(LoginForm, TheSecondButtonSwitchesBetweenLoggingInAndCreating) {
    struct Case {
        const char* name;
        int32_t state, mode;
        const char* message;
        int32_t stateAfter, modeAfter;
        bool formEmptied;
    };
    const Case cases[] = {
        {"back from pilot creation", 1, 2, "PILOT LOGIN REQUIRED", 0, 2, false},
        {"create a pilot from name entry", 0, 2, "CHOOSE A UNIQUE PILOT NAME", 1, 2, false},
        {"change pilot from the passkey form", 0, 0, "ENTER PILOT CREDENTIALS", 0, 2, true},
        {"change pilot from the password form", 0, 1, "ENTER PILOT CREDENTIALS", 0, 2, true},
    };
    for (const Case& c : cases) {
        // All rows share one client, so the form is filled again by hand; otherwise a row after an
        // emptying one would start with blank fields.
        SetUp();
        client.frontEndState = c.state;
        client.loginFormMode = c.mode;
        loginFormButton(&client, kLoginSwitchButton);
        EXPECT_EQ(client.loginMessage, c.message) << c.name;
        EXPECT_EQ(client.frontEndState, c.stateAfter) << c.name;
        EXPECT_EQ(client.loginFormMode, c.modeAfter) << c.name;
        // Rows that keep the form skip the checks for emptied fields, wiped bytes and the passkey
        // flag.
        if (!c.formEmptied) continue;
        EXPECT_EQ(client.pilotNameText, "") << c.name;
        EXPECT_TRUE(client.passwordText.empty()) << c.name;
        EXPECT_TRUE(std::all_of(client.passwordText.bytes.begin(), client.passwordText.bytes.end(),
                                [](char b) { return b == 0; }))
            << c.name << ": the password's bytes are wiped, not only forgotten";
        EXPECT_EQ(client.autoPasskeyLogin, 0) << c.name;
    }
}

TEST_F(LoginForm, OtherButtonsDoNothing) {
    // Values below and above the form's two buttons must leave name, password and message as they
    // were.
    for (int32_t button : {-1, 2, 7}) {
        loginFormButton(&client, button);
        EXPECT_EQ(client.pilotNameText, "ORRIN") << button;
        EXPECT_EQ(client.passwordText.view(), "correct horse") << button;
        EXPECT_EQ(client.loginMessage, "PILOT LOGIN REQUIRED") << button;
    }
}

InventoryEntry resourceRow(uint32_t index, uint16_t amount) {
    InventoryEntry e;
    e.isResource = 1;
    e.index = index;
    e.amount = amount;
    return e;
}

// The two bytes mean different things by kind: for rounds they are the low and high byte of one
// count, for blueprint and tuning copies only the first is the count.
InventoryEntry itemRow(uint32_t index, uint8_t kind, uint8_t p0, uint8_t p1) {
    InventoryEntry e;
    e.index = index;
    e.record.kind = kind;
    e.record.present = 1;
    e.record.params[0] = p0;
    e.record.params[1] = p1;
    return e;
}

TEST(StackQuantity, ANewSelectionStartsFromItsNaturalQuantity) {
    struct Case {
        const char* name;
        InventoryEntry entry;
        int32_t quantity;
    };
    // Slug bytes 0xE8 and 0x03 give 232 + 3 * 256 = 1000. The 9 in the copy rows must be ignored,
    // since reading it as a high byte would give 2307 for the blueprint. A count of 0 is raised to
    // 1.
    const Case cases[] = {
        {"resource row", resourceRow(1, 750), 750},
        {"empty resource row", resourceRow(2, 0), 1},
        {"blueprint copies", itemRow(3, kind::ShipBlueprint, 3, 9), 3},
        {"tuning copies", itemRow(4, kind::FrequencyTuning, 0, 9), 1},
        {"slug rounds", itemRow(5, kind::RailgunSlugs, 0xE8, 0x03), 1000},
        {"missile rounds", itemRow(6, kind::BasicMissiles, 200, 0), 200},
        {"a weapon", itemRow(7, 18, 50, 50), 1},
    };
    GameClient client;
    for (const Case& c : cases) {
        // No row expects 77, so a quantity left over from before would fail the check.
        client.selectedQuantity = 77;
        refreshSelectedStackQuantity(&client, c.entry);
        EXPECT_EQ(client.selectedQuantity, c.quantity) << c.name;
    }
}

TEST(StackQuantity, AnUnchangedSelectionKeepsWhatThePilotTyped) {
    GameClient client;
    const InventoryEntry slugs = itemRow(2, kind::RailgunSlugs, 100, 0);
    refreshSelectedStackQuantity(&client, slugs);
    ASSERT_EQ(client.selectedQuantity, 100);
    // Stands in for a number typed by the pilot; it differs from the stack's 100, so a refresh
    // that overwrote it would show.
    client.selectedQuantity = 40;
    refreshSelectedStackQuantity(&client, slugs);
    EXPECT_EQ(client.selectedQuantity, 40);

    // Another selected row, then a changed hold, each start over.
    client.selectedCargoEntry = 3;
    refreshSelectedStackQuantity(&client, slugs);
    EXPECT_EQ(client.selectedQuantity, 100);
    client.selectedQuantity = 40;
    // The selected row stays the same here. The hold gaining an entry is enough to drop the typed
    // 40 and start again from 100.
    client.cargoEntries.push_back(slugs.record);
    refreshSelectedStackQuantity(&client, slugs);
    EXPECT_EQ(client.selectedQuantity, 100);
}

}  // namespace
}  // namespace halcyra
