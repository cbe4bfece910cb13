/*
 * Applies one bookmark request to a pilot's book and answers with the list as it stands
 * afterwards. answerBookmarkRequest logs the request, has saveInto check and store an entry or
 * empties the slot itself, and then restated packs the filled slots into a message of constant
 * size. The book is the state shared by these steps, and it has to be changed before the reply is
 * built, since the reply is read from it.
 */
#include "tests/e2e/fake_server_bookmarks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "rules/byte_codec.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

// BookmarkRequest: the id, the operation, then {slot, zone, 4 spare, x, y, name[32]}.
constexpr size_t kRequestSize = 60;
constexpr size_t kSequenceOffset = 8;
constexpr size_t kOperationOffset = 12;
constexpr size_t kEntryOffset = 13;
constexpr size_t kEntryXOffset = 6;
constexpr size_t kEntryYOffset = 10;
constexpr size_t kEntryNameOffset = 14;
constexpr size_t kRequestNameBytes = 32;
// PilotBookmarks: the answered id, the saved flag, the count, then 47-byte records.
constexpr size_t kReplySize = 1518;
constexpr size_t kResultOffset = 12;
constexpr size_t kCountOffset = 13;
constexpr size_t kFirstRecordOffset = 14;
constexpr size_t kRecordBytes = 47;
constexpr uint8_t kReload = 0;
constexpr uint8_t kSave = 1;
constexpr uint8_t kDelete = 2;
constexpr uint8_t kZoneKinds = 6;
constexpr float kCoordinateLimit = 1e6f;

bool isPrintableName(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c <= 126; });
}

// Checks the whole entry before touching the book, so a refused save leaves the slot's previous
// bookmark in place. The slot must already be in range.
bool saveInto(BookmarkBook& book, uint8_t slot, std::span<const uint8_t> entry) {
    StoredBookmark b;
    b.zone = entry[1];
    b.x = loadF32At(entry, kEntryXOffset);
    b.y = loadF32At(entry, kEntryYOffset);
    const auto* name = reinterpret_cast<const char*>(entry.data() + kEntryNameOffset);
    // A name that fills all 32 bytes has no NUL, so the search for its end is bounded.
    b.name.assign(name, strnlen(name, kRequestNameBytes));
    // The negated comparisons also refuse NaN, for which <= is false; a plain > test would let it
    // through.
    if (b.zone >= kZoneKinds || !(std::fabs(b.x) <= kCoordinateLimit) ||
        !(std::fabs(b.y) <= kCoordinateLimit) || !isPrintableName(b.name))
        return false;
    book.slots[slot] = b;
    return true;
}

std::vector<uint8_t> restated(const BookmarkBook& book, uint32_t sequence, bool saved) {
    MessageBuilder m(MessageType::PilotBookmarks, kReplySize);
    m.u32(kSequenceOffset, sequence).u8(kResultOffset, saved ? 1 : 0);
    uint8_t count = 0;
    for (size_t slot = 0; slot < book.slots.size(); ++slot) {
        if (!book.slots[slot]) continue;
        const StoredBookmark& b = *book.slots[slot];
        // Records are packed by count, not by slot: with slots 3 and 9 filled they start at 14 and
        // 61. All 32 take 14 + 32 * 47 = 1518 bytes, exactly kReplySize.
        const size_t at = kFirstRecordOffset + count * kRecordBytes;
        m.u8(at, static_cast<uint8_t>(slot)).u8(at + 1, b.zone);
        m.f32(at + kEntryXOffset, b.x).f32(at + kEntryYOffset, b.y);
        std::memcpy(m.bytes.data() + at + kEntryNameOffset, b.name.data(), b.name.size());
        ++count;
    }
    m.u8(kCountOffset, count);
    return m.bytes;
}

}  // namespace

BookmarkAnswer answerBookmarkRequest(BookmarkBook& book, std::span<const uint8_t> request) {
    BookmarkAnswer answer;
    if (request.size() < kRequestSize) {
        answer.line = "bookmark unreadable";
        return answer;
    }
    const uint8_t operation = request[kOperationOffset];
    const std::span<const uint8_t> entry = request.subspan(kEntryOffset);
    const uint8_t slot = entry[0];
    const auto* name = reinterpret_cast<const char*>(entry.data() + kEntryNameOffset);
    char line[96];
    std::snprintf(line, sizeof line, "bookmark op=%u slot=%u name=%.*s",
                  static_cast<unsigned>(operation), static_cast<unsigned>(slot),
                  static_cast<int>(strnlen(name, kRequestNameBytes)), name);
    answer.line = line;
    // An unknown operation or a slot of 32 and above passes both tests below and stays not saved.
    bool saved = operation == kReload;
    if (operation == kSave && slot < book.slots.size()) saved = saveInto(book, slot, entry);
    if (operation == kDelete && slot < book.slots.size()) {
        book.slots[slot].reset();
        saved = true;
    }
    answer.reply = restated(book, loadU32At(request, kSequenceOffset), saved);
    return answer;
}

}  // namespace halcyra::testing
