/*
 * Checks which economy, chat, escort and zone status messages the client accepts. Each test builds
 * one message and hands it to expectMutations with a table of named edits, each marked with
 * whether the edited message must still be accepted. An edit applies to the fixture as built, not
 * to the result of the row before. Offsets count from the start of the whole message, and
 * multi-byte fields are packed without alignment, so moving one field in a message shifts the
 * offsets in its rows.
 */
#include "net/messages/economy_messages.h"

#include <gtest/gtest.h>

#include <functional>

#include "rules/item_rolls.h"
#include "tests/rules/test_ships.h"
#include "tests/support/mutation_table.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// A chat line on channel 0, from a pilot to everyone near. The sender's name has 20 bytes from 29,
// the recipient's 20 from 49 and the text 97 from 69, each closed by a NUL. The optional location
// starts at 166 and is left empty.
MessageBuilder chatFixture() {
    MessageBuilder m(MessageType::ChatMessage, 235);
    m.u32(8, 1).u32(12, kFixturePilotId).u32(16, 3).u32(20, 11840).u8(24, 0);
    // 9999 is the highest squad number accepted; the row with 10000 goes one above it.
    m.text(29, "ACE").text(69, "HELLO THERE").u16(233, 9999);
    return m;
}

// The channel at byte 24 decides what the other fields may hold: channels 5 and 6 need sender id
// 0, channel 4 needs a recipient's name, and the other lines must not carry recipient data. While
// the location's valid byte is 0, the rest of the block must be zero bit for bit, so even -0.0 is
// refused although it compares equal to 0.
TEST(EconomyMessages, ChatMessage) {
    expectMutations(
        chatFixture(),
        {
            {"system line",
             [](MessageBuilder& b) { b.u8(24, 5).u32(12, 0).fill(29, 20, 0).text(29, "SYSTEM"); },
             true},
            {"system name with a space",
             [](MessageBuilder& b) { b.u8(24, 5).u32(12, 0).fill(29, 20, 0).text(29, "SYSTEM "); },
             false},
            {"system line with a sender id",
             [](MessageBuilder& b) { b.u8(24, 5).fill(29, 20, 0).text(29, "SYSTEM"); }, false},
            {"anchor security",
             [](MessageBuilder& b) {
                 // Channel 6 accepts this name with its space, while channel 5 refuses "SYSTEM "
                 // for a trailing one. The fill clears the whole name field first, so nothing of
                 // the old name is left behind the new one.
                 b.u8(24, 6).u32(12, 0).fill(29, 20, 0).text(29, "ANCHOR SECURITY");
             },
             true},
            {"squad line with a recipient id", [](MessageBuilder& b) { b.u8(24, 2).u32(25, 9); },
             false},
            {"direct line", [](MessageBuilder& b) { b.u8(24, 4).u32(25, 9).text(49, "BOB"); },
             true},
            {"direct line without recipient name",
             [](MessageBuilder& b) { b.u8(24, 4).u32(25, 9); }, false},
            {"recipient name on a local line", [](MessageBuilder& b) { b.u8(60, 1); }, false},
            {"channel 7", [](MessageBuilder& b) { b.u8(24, 7); }, false},
            {"sender 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
            {"layer 100000", [](MessageBuilder& b) { b.u32(20, 100000); }, false},
            {"empty text", [](MessageBuilder& b) { b.u8(69, 0); }, false},
            {"text without NUL", [](MessageBuilder& b) { b.fill(69, 97, 'T'); }, false},
            {"tab in text", [](MessageBuilder& b) { b.u8(70, '\t'); }, false},
            {"squad 10000", [](MessageBuilder& b) { b.u16(233, 10000); }, false},
            {"shared location",
             [](MessageBuilder& b) {
                 // A present location needs its valid byte, a zone number and a name. Zone 6 is
                 // accepted here and 7 is refused below.
                 b.u8(166, 1).u8(167, 1).u8(168, 9).u32(169, 6).u32(173, 2);
                 b.f32(177, 1e6f).f32(181, -5).text(185, "GATE");
             },
             true},
            {"absent location with a byte", [](MessageBuilder& b) { b.u8(170, 1); }, false},
            {"absent location with -0.0", [](MessageBuilder& b) { b.f32(177, -0.0f); }, false},
            {"location valid byte 2", [](MessageBuilder& b) { b.u8(166, 2); }, false},
            {"location zone 7",
             [](MessageBuilder& b) { b.u8(166, 1).u32(169, 7).u32(173, 2).text(185, "GATE"); },
             false},
            {"location without name", [](MessageBuilder& b) { b.u8(166, 1).u32(173, 2); }, false},
        },
        isValidChatMessage);
}

TEST(EconomyMessages, ModeResult) {
    MessageBuilder m(MessageType::ModeResult, 79);
    // Mode 2 and accepted 1 are the highest values allowed. The text may be empty, and the
    // sequence at byte 8 is not checked, so even 0xFFFFFFFF passes.
    m.u8(12, 2).u8(13, 1).text(14, "JOINED");
    expectMutations(
        m,
        {
            {"mode 3", [](MessageBuilder& b) { b.u8(12, 3); }, false},
            {"accepted 2", [](MessageBuilder& b) { b.u8(13, 2); }, false},
            {"empty text", [](MessageBuilder& b) { b.u8(14, 0); }, true},
            {"sequence untested", [](MessageBuilder& b) { b.u32(8, 0xFFFFFFFF); }, true},
        },
        isValidModeResult);
}

// A 17-byte head followed by 26 bytes a member: pilot id (4), ready byte (1), name (20) and choice
// (1). The second member therefore starts at 17 + 26 = 43, and its choice is at byte 68.
MessageBuilder lobbyFixture() {
    MessageBuilder m(MessageType::EscortLobbyStatus, 17 + 26 * 2);
    // The head must agree with the members: a count of 2 at byte 12 and a ready count of 1 at byte
    // 14, because only the leader is ready. The capacity at byte 15 has to be 8.
    m.u32(8, 1).u16(12, 2).u8(14, 1).u8(15, 8).u8(16, 2);
    m.u32(17, 10).u8(21, 1).text(22, "LEADER").u8(42, 2);
    m.u32(43, 11).u8(47, 0).text(48, "WINGMAN");
    return m;
}

// Replaces the members with n distinct ones, none ready, at the length n of them take.
std::function<void(MessageBuilder&)> fillMembers(uint16_t n) {
    return [n](MessageBuilder& b) {
        // The length follows the count exactly: 8 members take 225 bytes and 9 take 251. A refusal
        // of nine is then due to the capacity and not to a wrong length.
        b.bytes.resize(17 + 26 * size_t{n});
        // The ready count is set to 0 together with the ready bytes, since the two must match.
        b.u16(12, n).u8(14, 0);
        for (uint16_t i = 0; i < n; ++i) {
            const size_t at = 17 + 26 * size_t{i};
            // Ids start at 100 and differ, because a shared id or an id of 0 is refused. Names may
            // repeat.
            b.u32(at, 100u + i).u8(at + 4, 0).text(at + 5, "PILOT").u8(at + 25, 0);
        }
    };
}

TEST(EconomyMessages, EscortLobbyStatus) {
    EscortLobbyContent out;
    ASSERT_TRUE(decodeEscortLobbyStatus(lobbyFixture().span(), out));
    EXPECT_EQ(out.members.size(), 2u);
    // The head keeps the message's own offsets, so the capacity is found at index 15 as in the raw
    // bytes.
    EXPECT_EQ(out.head[15], 8);
    // Turns the decoder into the yes-or-no check that expectMutations takes. Each call decodes
    // into a new object, so nothing carries over between rows.
    auto decodes = [](std::span<const uint8_t> b) {
        EscortLobbyContent o;
        return decodeEscortLobbyStatus(b, o);
    };
    // Raising the ready count alone fails, while raising it and setting the second member's ready
    // byte passes. "count 3" fails because the bytes still hold only two members.
    expectMutations(lobbyFixture(),
                    {
                        {"ready count 2", [](MessageBuilder& b) { b.u8(14, 2); }, false},
                        {"both ready", [](MessageBuilder& b) { b.u8(14, 2).u8(47, 1); }, true},
                        {"capacity 7", [](MessageBuilder& b) { b.u8(15, 7); }, false},
                        {"choice 3", [](MessageBuilder& b) { b.u8(16, 3); }, false},
                        {"shared pilot id", [](MessageBuilder& b) { b.u32(43, 10); }, false},
                        {"pilot 0", [](MessageBuilder& b) { b.u32(43, 0); }, false},
                        {"ready 2", [](MessageBuilder& b) { b.u8(21, 2).u8(14, 1); }, false},
                        {"bad name", [](MessageBuilder& b) { b.u8(48, '-'); }, false},
                        {"member choice 3", [](MessageBuilder& b) { b.u8(68, 3); }, false},
                        {"sequence 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
                        {"count 3", [](MessageBuilder& b) { b.u16(12, 3); }, false},
                        {"eight members, the capacity", fillMembers(8), true},
                        {"nine members at their exact length", fillMembers(9), false},
                    },
                    decodes);
}

// An escort under way, with many fields right at their limits, so that a small step in a row is
// enough to be refused: 780.5 against 781 seconds, slot 177 against 178, and 10 against 10.5 at
// byte 83.
MessageBuilder missionFixture() {
    MessageBuilder m(MessageType::EscortMissionStatus, 88);
    m.u32(8, 1).u32(12, kFixtureInstance).u8(16, 1).u8(18, 8).u8(19, 8).f32(20, 780.5f);
    m.f32(24, 25100).f32(28, -14100).f32(40, 10000).f32(44, 10000).f32(48, 5).f32(52, 10);
    // The NaN at byte 64 is allowed: the row "failed with reason" passes with it still in place.
    // The marker at byte 76 accepts 255 but not 1.
    m.f32(56, 120.5f).f32(60, 1).f32(64, kNaN).f32(68, 15.5f).u8(76, 255).u8(79, 2);
    m.f32(83, 10).u8(87, 177);
    return m;
}

// Byte 16 is the outcome and byte 17 its reason. A failed mission (3) must give a reason and a
// delivered one (2) must not. The two counts at 18 and 19 have to agree and must not be 0.
TEST(EconomyMessages, EscortMissionStatus) {
    expectMutations(
        missionFixture(),
        {
            {"failed without reason", [](MessageBuilder& b) { b.u8(16, 3); }, false},
            {"failed with reason", [](MessageBuilder& b) { b.u8(16, 3).u8(17, 2); }, true},
            {"delivered with reason", [](MessageBuilder& b) { b.u8(16, 2).u8(17, 1); }, false},
            {"count 0", [](MessageBuilder& b) { b.u8(18, 0).u8(19, 0); }, false},
            {"progress above count", [](MessageBuilder& b) { b.u8(18, 7); }, false},
            {"mission seconds 781", [](MessageBuilder& b) { b.f32(20, 781); }, false},
            {"freighter y 14101", [](MessageBuilder& b) { b.f32(28, 14101); }, false},
            {"freighter velocity infinite", [](MessageBuilder& b) { b.f32(32, kInfinity); }, false},
            {"shields above maximum", [](MessageBuilder& b) { b.f32(40, 10001); }, false},
            {"maximum hull 0", [](MessageBuilder& b) { b.f32(52, 0).f32(48, 0); }, false},
            {"marker 1", [](MessageBuilder& b) { b.u8(76, 1); }, false},
            {"flag 2 at 82", [](MessageBuilder& b) { b.u8(82, 2); }, false},
            {"level 3", [](MessageBuilder& b) { b.u8(79, 3); }, false},
            {"slot 178", [](MessageBuilder& b) { b.u8(87, 178); }, false},
            {"value 10.5", [](MessageBuilder& b) { b.f32(83, 10.5f); }, false},
        },
        isValidEscortMissionStatus);
}

TEST(EconomyMessages, ServerPresenceAndJurisdiction) {
    MessageBuilder presence(MessageType::ServerPresence, 16);
    // 100 pilots and 60 seconds are the upper limits; the rows go one above each.
    presence.u32(8, 1).u16(12, 100).u16(14, 60);
    expectMutations(presence,
                    {
                        {"101 pilots", [](MessageBuilder& b) { b.u16(12, 101); }, false},
                        {"61 seconds", [](MessageBuilder& b) { b.u16(14, 61); }, false},
                        {"sequence 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
                    },
                    isValidServerPresence);
    MessageBuilder j(MessageType::JurisdictionStatus, 41);
    // The values lie slightly above round numbers, 300.5, 2600.5 and 1.001, which leaves room for
    // rounding on the server. The rows go a little further, to 301, 2601 and 1.01, and must fail.
    j.u32(8, 1).u32(12, kFixtureInstance).u32(16, 11840).f32(20, 300.5f).f32(32, 2600.5f);
    j.f32(36, 1.001f).u8(40, 1);
    expectMutations(j,
                    {
                        {"seconds 301", [](MessageBuilder& b) { b.f32(20, 301); }, false},
                        {"radius 2601", [](MessageBuilder& b) { b.f32(32, 2601); }, false},
                        {"fraction 1.01", [](MessageBuilder& b) { b.f32(36, 1.01f); }, false},
                        {"active 2", [](MessageBuilder& b) { b.u8(40, 2); }, false},
                        {"layer 0", [](MessageBuilder& b) { b.u32(16, 0); }, false},
                        {"instance 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
                    },
                    isValidJurisdictionStatus);
}

TEST(EconomyMessages, ModuleStateUpdate) {
    MessageBuilder m(MessageType::ModuleStateUpdate, 256);
    // Slot states start at byte 16 and their timers at 104, 4 bytes each, which makes 22 of both.
    // Only the first slot is busy, so a timer at 108 belongs to an idle slot and is refused. 20
    // seconds is the most a timer may hold. The notice fills the last 64 bytes.
    m.u32(8, 1).u32(12, kFixtureInstance).u32(16, 2).f32(104, 20).text(192, "OVERHEATED");
    expectMutations(
        m,
        {
            {"timer on an idle slot", [](MessageBuilder& b) { b.f32(108, 0.5f); }, false},
            {"timer 20.5", [](MessageBuilder& b) { b.f32(104, 20.5f); }, false},
            {"timer NaN", [](MessageBuilder& b) { b.f32(104, kNaN); }, false},
            {"empty notice", [](MessageBuilder& b) { b.u8(192, 0); }, true},
            {"notice without NUL", [](MessageBuilder& b) { b.fill(192, 64, 'N'); }, false},
        },
        isValidModuleStateUpdate);
}

// The largest message here: a head, 721 price rows of 8 bytes from 71, then listings of 53 bytes
// from 5839. Twelve listings end at 6475, and the closing text takes the last 96 bytes, up to
// 6570.
MessageBuilder marketFixture(const ItemRecord& item) {
    MessageBuilder m(MessageType::MarketUpdate, 6571);
    m.u32(8, 1).u32(16, kFixtureInstance).u8(20, 6).u8(22, 1).u64(31, 720).u64(39, 720);
    // Fills rows 0 to 720 with prices inside each column's range, because the whole history is
    // checked: a bad price in the last row, which starts at 71 + 8 * 720 = 5831, is refused too.
    for (size_t row = 0; row < 721; ++row) {
        const size_t r = 71 + 8 * row;
        m.u16(r, 100).u16(r + 2, 200).u16(r + 4, 400).u16(r + 6, 300);
    }
    // One listing: id, price at its limit of a billion, a 15-byte item record at 5855 and the
    // seller's name at 5870. Its flag sits at 5890 and the next listing starts at 5892.
    m.u64(5839, 5).u64(5847, 1000000000).raw(5855, encodeItemRecord(item)).text(5870, "SELLER");
    return m;
}

TEST(EconomyMessages, MarketUpdate) {
    const ItemRecord item = weaponItem(16);
    // The item must be valid by itself first. Otherwise the item rows below would fail for a
    // reason other than their edit.
    ASSERT_TRUE(item.isValid(true));
    // Limits are tried on both sides: alloy passes at 80 and fails at 79, iridium passes at 280
    // and fails at 281. Only listings within the count at byte 22 are read, so a byte in the
    // second one changes nothing.
    expectMutations(
        marketFixture(item),
        {
            {"alloy at 79", [](MessageBuilder& b) { b.u16(71, 79); }, false},
            {"alloy at 80", [](MessageBuilder& b) { b.u16(71, 80); }, true},
            {"iridium at 280", [](MessageBuilder& b) { b.u16(73, 280); }, true},
            {"iridium at 281", [](MessageBuilder& b) { b.u16(73, 281); }, false},
            {"last row uranium at 421", [](MessageBuilder& b) { b.u16(71 + 8 * 720 + 6, 421); },
             false},
            {"history position 0", [](MessageBuilder& b) { b.u64(39, 0); }, false},
            {"position beyond span", [](MessageBuilder& b) { b.u64(39, 721); }, false},
            {"span 719", [](MessageBuilder& b) { b.u64(31, 719).u64(39, 1); }, false},
            {"kind 7", [](MessageBuilder& b) { b.u8(20, 7); }, false},
            {"listing count 13", [](MessageBuilder& b) { b.u8(22, 13); }, false},
            {"listing id 0", [](MessageBuilder& b) { b.u64(5839, 0); }, false},
            {"price above a billion", [](MessageBuilder& b) { b.u64(5847, 1000000001); }, false},
            {"item not present", [](MessageBuilder& b) { b.u8(5855 + 3, 0); }, false},
            {"bound flag on a weapon", [](MessageBuilder& b) { b.u8(5855 + 14, 1); }, false},
            {"seller without name", [](MessageBuilder& b) { b.u8(5870, 0); }, false},
            {"listing flag 2", [](MessageBuilder& b) { b.u8(5890, 2); }, false},
            {"second listing not counted", [](MessageBuilder& b) { b.u8(5892, 9); }, true},
            {"text not closed", [](MessageBuilder& b) { b.u8(6570, 'X'); }, false},
        },
        isValidMarketUpdate);
}

TEST(EconomyMessages, SaleResult) {
    MessageBuilder m(MessageType::SaleResult, 28);
    // The credit at 20 may equal the balance at 12 but not exceed it, since the balance already
    // contains it. The last row raises the balance to two billion so that only the limit of a
    // billion on the credit can refuse it.
    m.u64(12, 5000).u64(20, 5000);
    expectMutations(
        m,
        {
            {"credited above balance", [](MessageBuilder& b) { b.u64(20, 5001); }, false},
            {"credited 0", [](MessageBuilder& b) { b.u64(20, 0); }, false},
            {"credited above a billion",
             [](MessageBuilder& b) { b.u64(12, 2000000000).u64(20, 1000000001); }, false},
        },
        isValidSaleResult);
}

// Up to three job records of 40 bytes start at 42, 82 and 122, and a finished job of the same
// shape follows at 162. Here one job is listed with amount, duration and progress at their highest
// values.
MessageBuilder forgeFixture() {
    MessageBuilder m(MessageType::ForgeJobStatus, 298);
    m.u32(8, 1).u32(16, kFixtureInstance).u32(20, 3).u64(24, 44).u8(41, 1);
    // Progress may equal the duration, as here with 2400 of 2400, but not pass it.
    m.u64(42, 1).u64(50, 999999).u32(66, 7).u32(70, 2400).u32(74, 2400).u8(78, 5).u8(79, 3);
    m.u8(80, 2).u8(81, 1);
    return m;
}

// Offsets in the finished job mirror those of a listed one: the item code at 66 - 42 = 24 bytes in
// is at 162 + 24 = 186. The finished job may stay all zero, but once it has an id the rest must be
// valid too.
TEST(EconomyMessages, ForgeJobStatus) {
    expectMutations(
        forgeFixture(),
        {
            {"duration 2401", [](MessageBuilder& b) { b.u32(70, 2401); }, false},
            {"done beyond duration", [](MessageBuilder& b) { b.u32(70, 100).u32(74, 101); }, false},
            {"amount 0", [](MessageBuilder& b) { b.u64(50, 0); }, false},
            {"amount a million", [](MessageBuilder& b) { b.u64(50, 1000000); }, false},
            {"job id 0 in the list", [](MessageBuilder& b) { b.u64(42, 0); }, false},
            {"item code 0", [](MessageBuilder& b) { b.u32(66, 0); }, false},
            {"job kind 6", [](MessageBuilder& b) { b.u8(78, 6); }, false},
            {"jobs past the count are not read", [](MessageBuilder& b) { b.u8(82 + 36, 9); }, true},
            {"job count 4", [](MessageBuilder& b) { b.u8(41, 4); }, false},
            {"finished job filled in",
             [](MessageBuilder& b) { b.u64(162, 9).u64(170, 1).u32(186, 1).u32(190, 1); }, true},
            {"finished job invalid", [](MessageBuilder& b) { b.u64(162, 9); }, false},
            {"second reference 0", [](MessageBuilder& b) { b.u32(20, 0); }, false},
            {"owner 0", [](MessageBuilder& b) { b.u64(24, 0); }, false},
            {"text not closed", [](MessageBuilder& b) { b.u8(297, 'X'); }, false},
        },
        isValidForgeJobStatus);
}

// Slots of 10 bytes start at 16: target id (4), kind (1), a float (4) and stop reason (1). The
// last starts at 226, which makes 22 of them, and the kind in that one is checked as well.
TEST(EconomyMessages, WeaponSlotStatus) {
    MessageBuilder m(MessageType::WeaponSlotStatus, 236);
    m.u32(8, 1).u32(12, kFixtureInstance).u32(16, 77).u8(20, 3).f32(21, kNaN);
    // The second slot starts at 26, so its stop reason is at 35. Reason 11 is the highest
    // accepted, and a slot that has a target must not have a stop reason.
    m.u8(26 + 9, 11);  // second slot stopped, no target
    expectMutations(
        m,
        {
            {"target with stop reason 4", [](MessageBuilder& b) { b.u8(25, 4); }, false},
            {"stop reason 12", [](MessageBuilder& b) { b.u8(35, 12); }, false},
            {"kind 4 in the last slot", [](MessageBuilder& b) { b.u8(226 + 4, 4); }, false},
            {"instance 0", [](MessageBuilder& b) { b.u32(12, 0); }, false},
        },
        isValidWeaponSlotStatus);
}

// Rows of 41 bytes start at 27, so the second is at 68. Room for twelve rows ends at 27 + 12 * 41
// = 519, where the 80-byte text begins.
TEST(EconomyMessages, ContainerContents) {
    MessageBuilder m(MessageType::ContainerContents, 599);
    m.u32(8, 1).u32(12, kFixtureInstance).u32(16, 5).u8(24, 1).u8(25, 1).u8(26, 1);
    // Writes a valid pickup as the only row. The rows below change its kind, 12 bytes in: 13 is
    // accepted, 12 and 7 are not.
    writeZonePickup(m, 27);
    m.text(519, "Transferred to ship");
    expectMutations(m,
                    {
                        {"supply row", [](MessageBuilder& b) { b.u8(27 + 12, 12); }, false},
                        {"BURST row", [](MessageBuilder& b) { b.u8(27 + 12, 13); }, true},
                        {"row of kind 7", [](MessageBuilder& b) { b.u8(27 + 12, 7); }, false},
                        {"rows past the count are not read",
                         [](MessageBuilder& b) { b.u8(68 + 12, 99); }, true},
                        {"row count 13", [](MessageBuilder& b) { b.u8(24, 13); }, false},
                        {"copy 2", [](MessageBuilder& b) { b.u8(26, 2); }, false},
                        {"success 2", [](MessageBuilder& b) { b.u8(25, 2); }, false},
                        {"text not closed", [](MessageBuilder& b) { b.u8(598, 'X'); }, false},
                    },
                    isValidContainerContents);
}

TEST(EconomyMessages, NavigationState) {
    MessageBuilder m(MessageType::NavigationState, 109);
    // State 4 is the highest allowed. The time may run slightly over 10 s: 10.1 passes and 10.2
    // does not.
    m.u32(8, 1).u32(12, kFixtureInstance).u8(16, 4).f32(17, 10.1f).text(29, "JUMPING");
    // Unlike in chat, a control byte in this text is accepted. Only the last byte, 108, matters,
    // because the text must end inside its 80 bytes.
    expectMutations(m,
                    {
                        {"state 5", [](MessageBuilder& b) { b.u8(16, 5); }, false},
                        {"seconds 10.2", [](MessageBuilder& b) { b.f32(17, 10.2f); }, false},
                        {"x NaN", [](MessageBuilder& b) { b.f32(21, kNaN); }, false},
                        {"control byte in text", [](MessageBuilder& b) { b.u8(30, 1); }, true},
                        {"text not closed", [](MessageBuilder& b) { b.u8(108, 'X'); }, false},
                    },
                    isValidNavigationState);
}

TEST(EconomyMessages, SensorInspectResult) {
    MessageBuilder m(MessageType::SensorInspectResult, 51);
    m.u32(8, 1).u32(12, kFixtureInstance).u32(16, 9).u8(20, 3).u8(21, 1).u8(22, 7);
    // Current values equal their maximums, 10 of 10 and 1e9 of 1e9, so raising the first to 11 is
    // enough to be refused. Damage may be 0 but not negative, and speeds must be finite.
    m.f32(23, 10).f32(27, 10).f32(31, 1e9f).f32(35, 1e9f).f32(39, 0).f32(43, 5).f32(47, 5);
    expectMutations(m,
                    {
                        {"shields above maximum", [](MessageBuilder& b) { b.f32(23, 11); }, false},
                        {"negative damage", [](MessageBuilder& b) { b.f32(39, -1); }, false},
                        {"speed infinite", [](MessageBuilder& b) { b.f32(43, kInfinity); }, false},
                        {"code 8", [](MessageBuilder& b) { b.u8(22, 8); }, false},
                        {"kind 4", [](MessageBuilder& b) { b.u8(20, 4); }, false},
                        {"target 0", [](MessageBuilder& b) { b.u32(16, 0); }, false},
                        {"sequence 0", [](MessageBuilder& b) { b.u32(8, 0); }, false},
                    },
                    isValidSensorInspectResult);
}

}  // namespace
}  // namespace halcyra
