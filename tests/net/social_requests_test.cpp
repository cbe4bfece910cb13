// Chat lines, pilot flags and bookmark requests as the game server receives them: exact bytes,
// the text, name and location rules, and which counters move for a refused request.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "net/requests/station_requests.h"
#include "tests/support/sender_link.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using T = MessageType;

using SocialSenders = SenderLink;

// The builder counts offsets from the start of a whole message, so each field is written eight
// bytes further on than its place in the location: x goes to 19 here and ends up at byte 11, the
// name goes to 27 and ends up at 19. Copying from kMessageHeaderSize onwards drops the head again.
SharedLocation waypointLocation() {
    SharedLocation l{};
    // Valid byte, instance-bound byte, depth, zone, instance, x, y, then the name at 19.
    MessageBuilder m(T::ChatSend, kMessageHeaderSize + kSharedLocationSize);
    m.u8(8, 1).u8(9, 1).u32(11, 2).u32(15, 44).f32(19, 100.0f).f32(23, -50.0f).text(27, "GATE");
    std::copy(m.bytes.begin() + kMessageHeaderSize, m.bytes.end(), l.begin());
    return l;
}

// A refused line still uses up a sequence number, so the lines that arrive have gaps between their
// numbers. Of the 14 cases the first three and the last are sent, and they carry sequences 1, 2, 3
// and 14.
TEST_F(SocialSenders, ChatTextsNamesAndLocationsFollowTheirRules) {
    ASSERT_TRUE(isValidSharedLocation(waypointLocation()));
    SharedLocation badLocation = waypointLocation();
    badLocation[0] = 2;
    // The valid byte stays 0 while a later byte is set. A line without a location must carry an
    // all-zero one, which is why this is refused and `none` is accepted.
    SharedLocation stray{};
    stray[40] = 1;
    const SharedLocation none{};
    const std::string longText(120, 'x');
    struct Case {
        const char* what;
        std::string text;
        uint8_t channel;
        std::string recipient;
        SharedLocation location;
        bool sent;
    };
    // The two texts with a NUL inside are built with an explicit length. Without it the string
    // would end at the NUL, and the forbidden byte would never reach the check.
    const std::vector<Case> cases = {
        {"local line", "HELLO", 0, "", none, true},
        {"squad line with a location", "HERE", 2, "", waypointLocation(), true},
        {"direct line", "PSST", 4, "ORIN VALE", none, true},
        {"direct line to a bad name", "PSST", 4, "orin", none, false},
        {"direct line without a name", "PSST", 4, "", none, false},
        {"direct line to a name with a NUL inside", "PSST", 4, std::string("ORIN\0X", 6), none,
         false},
        {"a name on another channel", "HI", 1, "ORIN VALE", none, false},
        {"receive-only channel 5", "HI", 5, "", none, false},
        {"a control byte", "HI\tTHERE", 0, "", none, false},
        {"a NUL inside the text", std::string("HI\0X", 4), 0, "", none, false},
        {"a byte above 126", "HI\x7F", 0, "", none, false},
        {"a broken location", "HI", 0, "", badLocation, false},
        {"stray location bytes", "HI", 0, "", stray, false},
        {"a long text is cut to 96", longText, 3, "", none, true},
    };
    std::vector<std::vector<uint8_t>> expected;
    for (const Case& c : cases) {
        const uint32_t before = counter(T::ChatSend);
        EXPECT_EQ(client.sendChat(c.text, c.channel, c.recipient, c.location) != 0, c.sent)
            << c.what;
        EXPECT_EQ(counter(T::ChatSend), before + 1) << c.what;
        if (!c.sent) continue;
        MessageBuilder m(T::ChatSend, 197);
        m.u32(8, before + 1).u8(12, c.channel).text(13, c.recipient);
        // The text field starts at 33 and the location at 130, which leaves 97 bytes: 96
        // characters and a closing zero. The 120-character case is therefore expected as its first
        // 96 characters.
        m.text(33, c.text.substr(0, 96)).raw(130, c.location);
        expected.push_back(m.bytes);
    }
    EXPECT_EQ(client.sendChat("", 0, "", none), 0u);
    EXPECT_EQ(counter(T::ChatSend), cases.size()) << "an empty text takes no sequence";
    net.connectionState = ConnectionState::LoginRequired;
    EXPECT_EQ(client.sendChat("HI", 0, "", none), 0u);
    EXPECT_EQ(counter(T::ChatSend), cases.size() + 1) << "offline the counter still moves";
    EXPECT_EQ(receivedOf(T::ChatSend), expected);
}

// Here a refused request costs no sequence number, unlike a chat line: neither the flag value 2
// nor the session that is still authenticating moves the counter. An inactive zone does not
// matter, so the second message that goes out has id 2.
TEST_F(SocialSenders, PilotFlagsAreBitsAndNeedOnlyTheSession) {
    EXPECT_EQ(client.sendPilotFlagsUpdate({1, 0, 1, 1, 0}), 1u);
    EXPECT_EQ(client.sendPilotFlagsUpdate({1, 0, 2, 1, 0}), 0u);
    EXPECT_EQ(counter(T::PilotFlagsUpdate), 1u);
    net.zoneActive = 0;
    EXPECT_EQ(client.sendPilotFlagsUpdate({0, 0, 0, 0, 1}), 2u);
    net.connectionState = ConnectionState::Authenticating;
    EXPECT_EQ(client.sendPilotFlagsUpdate({0, 0, 0, 0, 1}), 0u);
    EXPECT_EQ(counter(T::PilotFlagsUpdate), 2u);

    MessageBuilder first(T::PilotFlagsUpdate, 17);
    // The five flags lie one per byte from 12 to 16. The builder leaves unset bytes at zero, so
    // only the flags that are 1 are written: {1, 0, 1, 1, 0} fills 12, 14 and 15.
    first.u32(8, 1).u8(12, 1).u8(14, 1).u8(15, 1);
    MessageBuilder second(T::PilotFlagsUpdate, 17);
    second.u32(8, 2).u8(16, 1);
    EXPECT_EQ(receivedOf(T::PilotFlagsUpdate),
              (std::vector<std::vector<uint8_t>>{first.bytes, second.bytes}));
}

TEST(PilotFlags, WithoutAConnectionTheTransportRefusesAndTheIdIsZero) {
    NetworkClient client;
    auto& net = NetworkClientAccess::state(client);
    // The state says online but no connection was opened, so the request passes its own checks and
    // takes sequence 1 before the transport turns it down. The result is 0 although the counter
    // moved.
    net.connectionState = ConnectionState::NetOnline;
    EXPECT_EQ(client.sendPilotFlagsUpdate({0, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(*net.requestCounter(MessageType::PilotFlagsUpdate), 1u);
}

// Builds a save that passes every check, with both coordinates exactly on the allowed edge, so
// that a case can spoil one byte and be refused for that alone. The name field runs from 27 to 59,
// which is 32 characters and a closing zero.
BookmarkRequestImage bookmarkSave(uint8_t slot, std::string_view name) {
    MessageBuilder m(T::BookmarkRequest, 60);
    m.u8(12, 1).u8(13, slot).u8(14, 5).u32(15, 7).f32(19, -1000000.0f).f32(23, 1000000.0f);
    m.text(27, name);
    BookmarkRequestImage image{};
    std::copy(m.bytes.begin(), m.bytes.end(), image.begin());
    return image;
}

TEST_F(SocialSenders, BookmarkRequestsCheckTheEntryTheirOperationNeeds) {
    const std::string name32(32, 'N');
    struct Case {
        const char* what;
        std::function<void(BookmarkRequestImage&)> change;
        bool sent;
    };
    const auto none = [](BookmarkRequestImage&) {};
    // The returned functions capture by value because `at` and `v` are gone by the time the loop
    // calls them.
    const auto byte = [](size_t at, uint8_t v) {
        return [=](BookmarkRequestImage& r) { r[at] = v; };
    };
    const auto coordinate = [](size_t at, float v) {
        return [=](BookmarkRequestImage& r) { std::memcpy(r.data() + at, &v, 4); };
    };
    // How much of the entry is checked depends on the operation in byte 12. A save (1) needs a
    // slot below 32, a valid zone kind, coordinates in range and a name followed only by zeros; a
    // delete (2) looks at the slot; a fetch (0) looks at none of it.
    const std::vector<Case> cases = {
        {"save", none, true},
        {"save in slot 31", byte(13, 31), true},
        {"save in slot 32", byte(13, 32), false},
        {"save for zone kind 6", byte(14, 6), false},
        {"save past the edge", coordinate(19, 1000001.0f), false},
        {"save at no place", coordinate(23, std::numeric_limits<float>::quiet_NaN()), false},
        {"save without a name", byte(27, 0), false},
        {"save with a character after the name", byte(27 + 20, 'X'), false},
        {"save with a character in the last byte", byte(59, 'X'), false},
        {"delete slot 31 whatever the rest",
         [](BookmarkRequestImage& r) {
             r[12] = 2;
             r[13] = 31;
             r[14] = 99;
         },
         true},
        {"delete slot 32",
         [](BookmarkRequestImage& r) {
             r[12] = 2;
             r[13] = 32;
         },
         false},
        {"fetch with anything in the entry",
         [](BookmarkRequestImage& r) {
             r[12] = 0;
             r[13] = 200;
         },
         true},
        {"operation 3", byte(12, 3), false},
        {"a foreign head is not looked at", byte(6, 99), true},
    };
    std::vector<std::vector<uint8_t>> expected;
    for (const Case& c : cases) {
        BookmarkRequestImage request = bookmarkSave(4, "HOME BASE");
        c.change(request);
        const uint32_t before = counter(T::BookmarkRequest);
        EXPECT_EQ(client.sendBookmarkRequest(request), c.sent ? before + 1 : 0u) << c.what;
        EXPECT_EQ(counter(T::BookmarkRequest), before + 1) << c.what;
        EXPECT_EQ(request[8], static_cast<uint8_t>(before + 1)) << "written into the image";
        // The image goes out with the head it was given, so the case that changes byte 6 travels
        // under another type and does not appear among the received bookmark requests.
        if (c.sent && request[6] == 66) expected.push_back({request.begin(), request.end()});
    }
    BookmarkRequestImage longest = bookmarkSave(0, name32);
    EXPECT_NE(client.sendBookmarkRequest(longest), 0u) << "a name of 32 characters";
    expected.push_back({longest.begin(), longest.end()});
    net.zoneActive = 0;
    // bookmarkSave writes operation 1, so this image is a save as well, and it is accepted while
    // no zone is active.
    BookmarkRequestImage fetch = bookmarkSave(0, "A");
    EXPECT_NE(client.sendBookmarkRequest(fetch), 0u) << "no zone needed";
    expected.push_back({fetch.begin(), fetch.end()});
    EXPECT_EQ(receivedOf(T::BookmarkRequest), expected);
}

}  // namespace
}  // namespace halcyra
