/*
 * Checks how received bytes are judged before their fields are used: first the header, with magic,
 * version and type, then the length, which is either a fixed size from the type table or one
 * worked out from counts inside the message. Zone binding and sequence order are tested as
 * separate questions with functions of their own. The tests share no state. They build frames with
 * MessageBuilder, which writes a valid header, and then change single fields by byte offset.
 */
#include "net/wire/message_framing.h"

#include <gtest/gtest.h>

#include "tests/support/message_builder.h"

namespace halcyra {
namespace {

using testing::MessageBuilder;

TEST(MessageFraming, TypeTable) {
    // The number comes straight off the wire, so gaps in the table and values far beyond its end
    // must both give null.
    for (uint16_t unused : {0, 5, 39, 48, 49, 63, 79, 80, 65535})
        EXPECT_EQ(messageTypeInfo(unused), nullptr) << unused;
    ASSERT_NE(messageTypeInfo(19), nullptr);
    EXPECT_EQ(messageTypeInfo(19)->name, "LoginRequest");
    EXPECT_EQ(messageTypeInfo(46)->name, "ZoneAction");
    EXPECT_EQ(messageTypeInfo(46)->size, 33u);
    EXPECT_EQ(messageTypeInfo(1)->direction, MessageDirection::Local);
    EXPECT_EQ(messageTypeInfo(57)->size, 6571u);
}

TEST(MessageFraming, HeaderCheckIgnoresLength) {
    // Eight bytes is a bare header: it passes here although a whole ServerPresence has 16 bytes.
    // Seven bytes fail because the header itself is cut.
    MessageBuilder m(MessageType::ServerPresence, 8);
    EXPECT_TRUE(hasMessageHeader(m.span(), MessageType::ServerPresence));
    EXPECT_FALSE(hasMessageHeader(m.span(), MessageType::ZoneEvent));
    EXPECT_FALSE(hasMessageHeader(m.span().first(7), MessageType::ServerPresence));
    m.u16(4, 138);
    EXPECT_FALSE(hasMessageHeader(m.span(), MessageType::ServerPresence));
}

// The order of the checks shows in the cases. A short frame or wrong magic is dropped before the
// version is looked at, and a different version asks for an update before the type is looked up,
// so type 200 with version 140 still gives UpdateRequired.
TEST(MessageFraming, ReceivedFrameVerdicts) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        FrameVerdict verdict;
    };
    auto msg = [](uint16_t type, size_t length) {
        return MessageBuilder(static_cast<MessageType>(type), length).bytes;
    };
    // Writes the version low byte first: 138 becomes 0x8A, 0x00.
    auto withVersion = [](std::vector<uint8_t> b, uint16_t version) {
        b[4] = static_cast<uint8_t>(version);
        b[5] = static_cast<uint8_t>(version >> 8);
        return b;
    };
    std::vector<uint8_t> wrongMagicOldVersion = withVersion(msg(37, 16), 138);
    wrongMagicOldVersion[0] = 'X';
    std::vector<uint8_t> sevenBytes = msg(37, 16);
    sevenBytes.resize(7);
    const Case cases[] = {
        {"seven bytes", sevenBytes, FrameVerdict::Drop},
        {"header only of a known server type", msg(37, 8), FrameVerdict::Drop},
        {"presence of the right size", msg(37, 16), FrameVerdict::Accept},
        {"presence one byte long", msg(37, 17), FrameVerdict::Drop},
        {"another version", withVersion(msg(37, 16), 138), FrameVerdict::UpdateRequired},
        {"another version, any type", withVersion(msg(200, 16), 140), FrameVerdict::UpdateRequired},
        {"wrong magic and version", wrongMagicOldVersion, FrameVerdict::Drop},
        {"client type", msg(19, 246), FrameVerdict::Drop},
        {"local type", msg(1, 162), FrameVerdict::Drop},
        {"unused 5", msg(5, 16), FrameVerdict::Drop},
        {"unused 39", msg(39, 16), FrameVerdict::Drop},
        {"unused 48", msg(48, 16), FrameVerdict::Drop},
        {"unused 49", msg(49, 16), FrameVerdict::Drop},
        {"unused 63", msg(63, 16), FrameVerdict::Drop},
        {"type 0", msg(0, 16), FrameVerdict::Drop},
        {"type 79", msg(79, 16), FrameVerdict::Drop},
        {"largest type", msg(52, 38451), FrameVerdict::Accept},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkReceivedFrame(c.bytes).verdict, c.verdict) << c.what;
    EXPECT_EQ(checkReceivedFrame(msg(37, 16)).type, MessageType::ServerPresence);
}

TEST(MessageFraming, VariableLengthFormulas) {
    struct Case {
        const char* what;
        MessageType type;
        size_t countOffset;
        uint16_t count;
        size_t length;
        bool accepted;
    };
    // The lengths of the over-limit cases match their counts, so it is the limit that refuses
    // them. Contacts take 18 bytes plus 20 each: 277 give 5558 and 278 give 5578. An empty chunk
    // is refused although its 52 bytes add up.
    const Case cases[] = {
        {"roster of 100", MessageType::PilotRoster, 12, 100, 14 + 35 * 100, true},
        {"roster of 101", MessageType::PilotRoster, 12, 101, 14 + 35 * 101, false},
        {"roster short by one", MessageType::PilotRoster, 12, 2, 14 + 70 - 1, false},
        {"277 contacts", MessageType::SensorContacts, 16, 277, 5558, true},
        {"278 contacts", MessageType::SensorContacts, 16, 278, 5578, false},
        {"lobby of 8", MessageType::EscortLobbyStatus, 12, 8, 17 + 26 * 8, true},
        {"lobby of 9", MessageType::EscortLobbyStatus, 12, 9, 17 + 26 * 9, false},
        {"chunk of 1024", MessageType::StateTransferChunk, 48, 1024, 52 + 1024, true},
        {"chunk of 1025", MessageType::StateTransferChunk, 48, 1025, 52 + 1025, false},
        {"chunk of 0", MessageType::StateTransferChunk, 48, 0, 52, false},
        {"casino with 2 bets", MessageType::CasinoTableState, 38, 2, 1489 + 22, true},
    };
    for (const Case& c : cases) {
        MessageBuilder m(c.type, c.length);
        m.u16(c.countOffset, c.count);
        EXPECT_EQ(checkReceivedFrame(m.span()).verdict == FrameVerdict::Accept, c.accepted)
            << c.what;
    }
}

TEST(MessageFraming, SnapshotLengthFromAllSixCounts) {
    // The sum is 938 bytes. The counts differ from one another, so reading a count from a
    // neighbour's offset would give another length.
    const size_t length = 28 + 174 * 1 + 50 * 2 + 47 * 3 + 35 * 4 + 41 * 5 + 25 * 6;
    MessageBuilder m(MessageType::ZoneSnapshot, length);
    m.u16(16, 1).u16(18, 2).u16(20, 3).u16(22, 4).u16(24, 5).u16(26, 6);
    EXPECT_EQ(expectedMessageLength(m.span()), length);
    EXPECT_EQ(checkReceivedFrame(m.span()).verdict, FrameVerdict::Accept);
    m.bytes.push_back(0);
    EXPECT_EQ(checkReceivedFrame(m.span()).verdict, FrameVerdict::Drop);
    // Shrinks from 939 bytes to 937, one below the right length.
    m.bytes.resize(length - 1);
    EXPECT_EQ(checkReceivedFrame(m.span()).verdict, FrameVerdict::Drop);
    // Each count one above its limit.
    const uint16_t over[] = {101, 178, 513, 321, 1025, 17};
    for (size_t i = 0; i < 6; ++i) {
        // The bare 28 bytes are enough, since the length follows from the counts alone; 0 stands
        // for a count that is refused.
        MessageBuilder big(MessageType::ZoneSnapshot, 28);
        big.u16(16 + 2 * i, over[i]);
        EXPECT_EQ(expectedMessageLength(big.span()), 0u) << i;
    }
}

// A raster is a 20-byte head with its cell count at offset 16, followed by one byte for each cell,
// so the second one can be found only after reading the first. Here they start at 62 and 88, and
// the whole message has 170 bytes.
TEST(MessageFraming, ZoneLayoutLengthWalksRasters) {
    // Two rasters of 6 and 2 cells, one site, one area, one obstacle.
    const size_t length = 62 + (20 + 6) + (20 + 2) + 20 + 28 + 12;
    MessageBuilder m(MessageType::ZoneLayoutUpdate, length);
    m.u32(46, 1).u32(50, 2).u32(54, 1).u32(58, 1);
    m.u32(62 + 16, 6);
    m.u32(62 + 26 + 16, 2);
    EXPECT_EQ(expectedMessageLength(m.span()), length);
    EXPECT_EQ(checkReceivedFrame(m.span()).verdict, FrameVerdict::Accept);
    // A raster count far beyond the bytes ends the walk at the message's end.
    m.u32(50, 0xFFFFFFFF);
    EXPECT_EQ(expectedMessageLength(m.span()), 0u);
    // A cell count that points past the end.
    MessageBuilder huge(MessageType::ZoneLayoutUpdate, 62 + 20);
    // The addition must not wrap: 82 plus 0xFFFFFFFF cut to 32 bits is 81, which would seem to fit
    // in the 82 bytes.
    huge.u32(50, 1).u32(62 + 16, 0xFFFFFFFF);
    EXPECT_EQ(expectedMessageLength(huge.span()), 0u);
    // The length fits 321 obstacles exactly, so the refusal comes from the count itself.
    MessageBuilder tooManyObstacles(MessageType::ZoneLayoutUpdate, 62 + 12 * 321);
    tooManyObstacles.u32(46, 321);
    EXPECT_EQ(checkReceivedFrame(tooManyObstacles.span()).verdict, FrameVerdict::Drop);
}

// The instance sits at a different offset in different types, and the types differ in which zone
// they accept: a snapshot needs the current one, an entry grant the pending one.
TEST(MessageFraming, ZoneInstanceBinding) {
    constexpr uint32_t current = 50, pending = 60;
    struct Case {
        const char* what;
        MessageType type;
        size_t length;
        size_t offset;
        uint32_t instance;
        bool accepted;
    } cases[] = {
        {"snapshot of the current zone", MessageType::ZoneSnapshot, 28, 12, current, true},
        {"snapshot of the pending zone", MessageType::ZoneSnapshot, 28, 12, pending, false},
        {"shot carries it in its record", MessageType::ShotFired, 63, 44, current, true},
        {"shot of another zone", MessageType::ShotFired, 63, 44, 7, false},
        {"feature of the pending zone", MessageType::ZoneFeature, 29, 12, pending, true},
        {"relocation into the pending zone", MessageType::OwnShipRelocation, 61, 16, pending, true},
        {"relocation elsewhere", MessageType::OwnShipRelocation, 61, 16, 7, false},
        {"entry grant of the pending zone", MessageType::ZoneEntryGranted, 24, 12, pending, true},
        {"entry grant of the current zone", MessageType::ZoneEntryGranted, 24, 12, current, false},
        {"market of another zone", MessageType::MarketUpdate, 6571, 16, 7, false},
        {"rift result echoes any instance", MessageType::RiftEntryResult, 25, 16, 7, true},
        {"presence is not zone-bound", MessageType::ServerPresence, 16, 12, 7, true},
    };
    for (const Case& c : cases) {
        MessageBuilder m(c.type, c.length);
        m.u32(c.offset, c.instance);
        EXPECT_EQ(isZoneInstanceAccepted(m.span(), c.type, current, pending), c.accepted) << c.what;
    }
    // Outside a zone nothing zone-bound passes, whatever instance it names.
    MessageBuilder m(MessageType::NavigationState, 109);
    m.u32(12, 9);
    EXPECT_FALSE(isZoneInstanceAccepted(m.span(), MessageType::NavigationState, 0, 0));
}

// A sequence counts as after another when the 32-bit difference lies between 1 and 2147483647. So
// 1 follows 0xFFFFFFF0 across the wrap, being 17 ahead, while a distance of 2147483648 is refused.
TEST(MessageFraming, SequenceGate) {
    EXPECT_TRUE(isSequenceAfter(1, 0));
    EXPECT_TRUE(isSequenceAfter(2147483647u, 0));
    EXPECT_FALSE(isSequenceAfter(2147483648u, 0));
    EXPECT_FALSE(isSequenceAfter(0x80000001u, 1));
    EXPECT_TRUE(isSequenceAfter(1, 0xFFFFFFFFu));
    EXPECT_FALSE(isSequenceAfter(5, 5));
    EXPECT_TRUE(isSameOrNewerSequence(5, 5));
    EXPECT_TRUE(isSequenceAfter(1, 0xFFFFFFF0u));
    // Flags compare unsigned and take an equal sequence.
    EXPECT_TRUE(isPilotFlagsSequenceAccepted(7, 7));
    EXPECT_FALSE(isPilotFlagsSequenceAccepted(1, 0xFFFFFFFFu));
    // With a floor: newer than the last applied value and not behind the floor.
    EXPECT_TRUE(isNewerSequence(10, 5, 10));
    // 9 is newer than 5 but behind the floor of 10, so it is refused.
    EXPECT_FALSE(isNewerSequence(9, 5, 10));
    EXPECT_FALSE(isNewerSequence(5, 5, 0));
    EXPECT_TRUE(isNewerSequence(11, 5, 10));
}

}  // namespace
}  // namespace halcyra
