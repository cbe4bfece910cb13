// The SQUADRON dialog: opening only at the Nexus, the four-digit field, the status line and the
// completed clicks of its two buttons.
#include "frontend/squad_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "render/ui/panel_rects.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

// Works the squadron dialog through the calls that input makes, a character or a press and a
// release, and reads the outcome from the client's fields. Opening checks the docking, loads the
// current number and resets the form. Characters edit squadNumberText, and a completed click on a
// button saves or cancels. A refused save leaves the dialog open with its reason in squadEditText
// and the field marked invalid; an accepted one sends the number and closes. The two constants are
// the character codes of the keys.
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;

struct SquadDialog : testing::CommandClient {
    void SetUp() override {
        // The base fixture prepares the client first, then the window size is fixed so that the
        // dialog has a rectangle to click in.
        CommandClient::SetUp();
        client.clientWidth = 1600;
        client.clientHeight = 900;
    }

    // The cast to uint8_t keeps a character above 127 from being sign-extended into a huge code.
    void type(std::string_view text) {
        for (char c : text)
            squadDialogCharacter(&client, static_cast<uint8_t>(c));
    }

    // The centre of button 0 (SAVE SQUAD) or 1 (CANCEL) of the open dialog.
    Vec2 buttonCentre(int button) const {
        const UiRect D = squadDialogRect(&client);
        // The centres are fractions of the dialog's rectangle, so they move with it when the
        // window size changes.
        const float u = button == 0 ? 0.27f : 0.73f;
        return {D.x + u * D.width, D.y + 0.86f * D.height};
    }

    // Different buttons for press and release model a pointer dragged off before letting go. A
    // failed ASSERT leaves only this helper, so the release is skipped but the calling test goes
    // on.
    void click(int pressOn, int releaseOn) {
        const Vec2 p = buttonCentre(pressOn);
        const Vec2 r = buttonCentre(releaseOn);
        ASSERT_TRUE(pressSquadDialogButton(&client, p.x, p.y));
        releaseSquadDialogButton(&client, r.x, r.y);
    }
};

TEST_F(SquadDialog, OpensOnlyWhenFullyDockedAtTheNexus) {
    struct Case {
        const char* name;
        uint8_t docked;
        bool atNexus;
        uint8_t opens;
    };
    const Case cases[] = {
        {"docked at the Nexus", 1, true, 1},
        {"in flight beside the Nexus", 0, true, 0},
        {"docked elsewhere", 1, false, 0},
    };
    for (const Case& c : cases) {
        // The cases share one client, so the dialog and the notice of the previous case are
        // cleared first.
        client.squadDialogOpen = 0;
        client.noticeText.clear();
        client.docked = c.docked;
        // The Nexus is moved and not the ship: its dock point at (0, 0) counts as being there, at
        // (5000, 5000) as being elsewhere.
        client.nexusDockPoint = c.atNexus ? WorldPoint{0, 0} : WorldPoint{5000, 5000};
        openSquadDialog(&client);
        EXPECT_EQ(client.squadDialogOpen, c.opens) << c.name;
        EXPECT_EQ(client.noticeText, c.opens ? "" : "SQUAD CHANGES REQUIRE FULL NEXUS DOCKING")
            << c.name;
        if (!c.opens) {
            EXPECT_FLOAT_EQ(client.noticeTimer, 3.0f) << c.name;
        }
    }
}

TEST_F(SquadDialog, OpensWithTheCurrentNumberAndAClearForm) {
    dockAtNexus();
    net.ownSquadNumber = 42;
    // These four fields hold leftovers of an earlier use. Opening must overwrite them, and 42 is
    // padded to 0042 to fill the four digits.
    client.squadNumberText = "9";
    client.squadEditText = "SQUAD LINK FAILED";
    client.squadNumberField.invalid = 1;
    client.pressedSquadButton = 1;
    openSquadDialog(&client);
    EXPECT_EQ(client.squadNumberText, "0042");
    EXPECT_EQ(client.squadEditText, "");
    EXPECT_EQ(client.squadNumberField.invalid, 0);
    EXPECT_EQ(client.squadNumberField.focused, 1);
    EXPECT_EQ(client.pressedSquadButton, -1);
}

TEST_F(SquadDialog, TypingKeepsFourDigitsAndClearsTheStatusLine) {
    struct Case {
        const char* name;
        const char* start;
        std::string typed;
        const char* text;
        const char* status;
    };
    // A character that is not taken still clears the status line: ab leaves 12 as it was but
    // empties the status. Enter is the exception in the table.
    const Case cases[] = {
        {"a fifth digit is not taken", "", "12345", "1234", ""},
        {"letters are ignored", "12", "ab", "12", ""},
        {"backspace deletes", "123", std::string(1, char(kBackspace)), "12", ""},
        {"Enter leaves the status line", "12", std::string(1, char(kEnter)), "12", "REFUSED"},
        {"zeros are digits", "", "0000", "0000", ""},
    };
    dockAtNexus();
    openSquadDialog(&client);
    for (const Case& c : cases) {
        client.squadNumberText = c.start;
        // A status is planted before each case, so an empty one afterwards proves that typing
        // cleared it.
        client.squadEditText = "REFUSED";
        type(c.typed);
        EXPECT_EQ(client.squadNumberText, c.text) << c.name;
        EXPECT_EQ(client.squadEditText, c.status) << c.name;
    }
}

TEST_F(SquadDialog, SavingTooFewDigitsTurnsTheStatusLineRedUntilTheNextCharacter) {
    dockAtNexus();
    openSquadDialog(&client);
    // Opening filled the field with a four-digit number, and a full field takes no further digit,
    // so it is emptied before typing.
    client.squadNumberText.clear();
    type("12");
    click(0, 0);
    EXPECT_EQ(client.squadDialogOpen, 1);
    EXPECT_EQ(client.squadEditText, "ENTER FOUR DIGITS · 0000 = SOLO");
    EXPECT_EQ(client.squadNumberField.invalid, 1);
    EXPECT_EQ(client.squadNumberText, "12") << "a refused change keeps the text as typed";
    // The text is now 123 and still too short. The red state ends because a character arrived, not
    // because the number became valid.
    type("3");
    EXPECT_EQ(client.squadEditText, "");
    EXPECT_EQ(client.squadNumberField.invalid, 0);
}

TEST_F(SquadDialog, UndockingBeforeSavingIsRefused) {
    dockAtNexus();
    openSquadDialog(&client);
    client.squadNumberText = "1234";
    // The docking is checked again when saving, so having been docked at opening is not enough.
    client.docked = 0;
    click(0, 0);
    EXPECT_EQ(client.squadDialogOpen, 1);
    EXPECT_EQ(client.squadEditText, "FULL NEXUS DOCKING REQUIRED");
    EXPECT_EQ(client.squadNumberField.invalid, 1) << "every refusal turns the status line red";
}

TEST_F(SquadDialog, SavingOnlineSendsTheNumberAndCloses) {
    testing::ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    openSquadDialog(&client);
    client.squadNumberText.clear();
    type("0815");
    click(0, 0);
    // The dialog closes on sending, without waiting for an answer, which is why the notice speaks
    // of a request.
    EXPECT_EQ(client.squadDialogOpen, 0);
    EXPECT_EQ(client.noticeText, "SQUAD CHANGE REQUESTED");
    const auto sent = link.received(MessageType::SquadChange, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The number travels as a 16-bit value at byte 12 of the message, so 0815 arrives as 815
    // without its leading zero.
    EXPECT_EQ(testing::u16At(sent[0], 12), 815);
}

TEST_F(SquadDialog, ButtonsActOnlyOnACompletedClick) {
    dockAtNexus();
    openSquadDialog(&client);
    // Two digits would make a save fail with a message, so the empty status below shows that the
    // release over SAVE SQUAD did not trigger it.
    client.squadNumberText = "12";
    click(1, 0);
    EXPECT_EQ(client.squadDialogOpen, 1) << "released on the other button";
    EXPECT_EQ(client.squadEditText, "");
    EXPECT_EQ(client.pressedSquadButton, -1);

    const UiRect D = squadDialogRect(&client);
    // A tenth of the way down, the point lies in the dialog but on neither button, so the press is
    // not taken and nothing is remembered.
    EXPECT_FALSE(pressSquadDialogButton(&client, D.x + 0.5f * D.width, D.y + 0.1f * D.height));
    EXPECT_EQ(client.pressedSquadButton, -1);

    click(1, 1);
    EXPECT_EQ(client.squadDialogOpen, 0);
    EXPECT_EQ(client.squadNumberField.focused, 0);
    EXPECT_EQ(client.pressedSquadButton, -1);
}

TEST_F(SquadDialog, ClosingClearsTheFormState) {
    dockAtNexus();
    openSquadDialog(&client);
    client.squadEditText = "SQUAD LINK FAILED";
    client.squadNumberField.invalid = 1;
    client.pressedSquadButton = 0;
    closeSquadDialog(&client);
    EXPECT_EQ(client.squadDialogOpen, 0);
    EXPECT_EQ(client.squadNumberField.focused, 0);
    EXPECT_EQ(client.squadNumberField.invalid, 0);
    EXPECT_EQ(client.pressedSquadButton, -1);
    EXPECT_EQ(client.squadEditText, "");
    // The rectangle can still be worked out after closing, so a press at the old place of CANCEL
    // must be turned down by the open flag.
    EXPECT_FALSE(pressSquadDialogButton(&client, buttonCentre(1).x, buttonCentre(1).y))
        << "a closed dialog has no buttons";
}

}  // namespace
}  // namespace halcyra
