// The stand-in's bookmarks: each request is answered with the whole list under the request's id,
// in a message the client takes, and saved, deleted or refused as the game server does.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "net/messages/pilot_messages.h"
#include "rules/byte_codec.h"
#include "tests/e2e/fake_server_bookmarks.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

// The name is copied in at byte 27 with no length check, so it must fit the 33 bytes left of the
// 60.
std::vector<uint8_t> request(uint32_t id, uint8_t operation, uint8_t slot, uint8_t zone,
                             const std::string& name) {
    MessageBuilder m(MessageType::BookmarkRequest, 60);
    m.u32(8, id).u8(12, operation).u8(13, slot).u8(14, zone).f32(19, 300.0f).f32(23, -40.0f);
    std::memcpy(m.bytes.data() + 27, name.data(), name.size());
    return m.bytes;
}

TEST(FakeServerBookmarks, EachRequestIsAnsweredWithTheWholeListUnderItsId) {
    struct Case {
        const char* what;
        uint8_t operation, slot, zone;
        std::string name;
        uint8_t saved;
        uint8_t count;  // records restated after it
        const char* line;
    };
    // The rows share one book, so their order matters: the save into slot 2 leaves one record, the
    // two refused saves and the reload still restate that one, and the delete brings the count to
    // 0.
    const std::vector<Case> cases = {
        {"a save", 1, 2, 2, "DEPOT WEST", 1, 1, "bookmark op=1 slot=2 name=DEPOT WEST"},
        {"a save in the sixth zone", 1, 3, 6, "DEEP", 0, 1, "bookmark op=1 slot=3 name=DEEP"},
        {"a save past the last slot", 1, 32, 2, "FAR", 0, 1, "bookmark op=1 slot=32 name=FAR"},
        {"a reload", 0, 0, 0, "", 1, 1, "bookmark op=0 slot=0 name="},
        {"a delete", 2, 2, 0, "", 1, 0, "bookmark op=2 slot=2 name="},
    };
    BookmarkBook book;
    uint32_t id = 40;
    for (const Case& c : cases) {
        // The id rises before each request, from 41 on, so a reply repeating an earlier id would
        // fail.
        const BookmarkAnswer a =
            answerBookmarkRequest(book, request(++id, c.operation, c.slot, c.zone, c.name));
        EXPECT_EQ(a.line, c.line) << c.what;
        // Stops the test here on a bad reply, before the fixed offsets below are read from it.
        ASSERT_TRUE(isValidPilotBookmarks(a.reply)) << c.what;
        EXPECT_EQ(loadU32At(a.reply, 8), id) << c.what;
        EXPECT_EQ(a.reply[12], c.saved) << c.what;
        EXPECT_EQ(a.reply[13], c.count) << c.what;
    }
    // A request of 20 bytes instead of 60 gets no reply, unlike the refused saves above.
    EXPECT_TRUE(answerBookmarkRequest(book, std::vector<uint8_t>(20, 0)).reply.empty());
}

TEST(FakeServerBookmarks, ASavedBookmarkIsRestatedWhereTheClientReadsIt) {
    BookmarkBook book;
    const BookmarkAnswer a = answerBookmarkRequest(book, request(7, 1, 5, 2, "HOME"));
    // The first record follows the saved flag and the count at bytes 12 and 13. Its fields lie as
    // in the request from byte 13 on: x is at 19 there and at 6 here.
    const std::span<const uint8_t> record = std::span(a.reply).subspan(14);
    EXPECT_EQ(record[0], 5);
    EXPECT_EQ(record[1], 2);
    EXPECT_EQ(loadF32At(record, 6), 300.0f);
    EXPECT_EQ(loadF32At(record, 10), -40.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 14), "HOME");
}

}  // namespace
}  // namespace halcyra::testing
