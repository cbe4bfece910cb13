/*
 * Judges server messages about the own pilot one at a time and answers only yes or no, storing
 * nothing. The whole-message checks begin with isFixedMessage, and nearly all then read the body
 * in wire order and test the reader before relying on the values. Texts and nested records are
 * checked separately at absolute offsets from the start of the message, so those offsets and the
 * reads before them have to change together.
 */
#include "net/messages/pilot_messages.h"

#include <array>
#include <memory>

#include "net/messages/zone_snapshot.h"
#include "net/wire/wire_fields.h"
#include "rules/ship_record.h"

namespace halcyra {

namespace {

// The record has to decode and then meet its own rules. The message must reach offset +
// kShipRecordSize, since subspan does not check its bounds; callers get that from the fixed-length
// test.
bool isValidShipRecordAt(std::span<const uint8_t> message, size_t offset) {
    ShipRecord ship;
    return decodeShipRecord(message.subspan(offset, kShipRecordSize), ship) && ship.isValid();
}

// Looks at the first `count` entries and ignores what lies behind them. The count must not exceed
// kMaxPilotKnowledge, the size of both arrays, which the caller tests beforehand.
bool areValidKnowledgeEntries(std::span<const uint8_t> entries, size_t count) {
    std::array<uint8_t, kMaxPilotKnowledge> kinds{};
    std::array<uint32_t, kMaxPilotKnowledge> values{};
    ByteReader in(entries);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t kind = in.u8();
        const uint32_t value = in.u32();
        const uint8_t flags = in.u8();
        if (!in.ok()) return false;
        if (kind < 1 || kind > 4 || flags < 1 || flags > 3) return false;
        // Kind 2 needs a layer code as its value and may carry flags 1 to 3. For the other kinds
        // bit 2 is refused, which leaves 1 as their only flag value.
        if (kind == 2 ? !isLayerCode(value) : (flags & 2) != 0) return false;
        if (kind == 1 && value > 17) return false;
        // A duplicate is the same kind with the same value. One value under two kinds is accepted.
        for (size_t j = 0; j < i; ++j)
            if (kinds[j] == kind && values[j] == value) return false;
        kinds[i] = kind;
        values[i] = value;
    }
    return true;
}

}  // namespace

bool isValidOwnShipHit(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::OwnShipHit)) return false;
    ByteReader in = messageBodyReader(message);
    // These three are read only to bring the reader to the source field; a zero in them does not
    // fail the message here.
    in.u32();  // sequence: gated by the dispatcher
    in.u32();  // pilot id: the own one
    in.u32();  // instance: the current one
    const uint32_t source = in.u32();
    const float amount = in.f32();
    if (!in.ok()) return false;
    return source != 0 && finiteIn(amount, 0, 500) && amount > 0;
}

bool isValidResourceAward(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ResourceAward)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t pilot = in.u32();
    const uint32_t instance = in.u32();
    const uint32_t source = in.u32();
    const uint8_t effect = in.u8();
    const uint8_t kind = in.u8();
    const uint32_t amount = in.u32();
    const ItemRecord item = readPresentItemBytes(in);
    if (!in.ok()) return false;
    if (sequence == 0 || pilot == 0 || instance == 0 || source == 0 || effect > 1) return false;
    // A supply find and BURST are never handed over as an award.
    if (!isPickupKind(kind) || kind == 12 || kind == 13) return false;
    if (amount < 1 || amount > 250000) return false;
    // These kinds narrow the general range of 1 to 250000: kind 8 comes as exactly 100, so 50
    // fails, and kinds 9 to 11 come one at a time.
    if (kind == 8 && amount != 100) return false;
    if ((kind == 9 || kind == 10 || kind == 11) && amount != 1) return false;
    return isValidPickupItem(kind, item);
}

bool isValidBurstAward(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::BurstAward)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t pilot = in.u32();
    const uint64_t balance = readU64(in);
    const uint32_t award = in.u32();
    if (!in.ok()) return false;
    // The balance already includes the award: 500 after an award of 200 passes, 100 after the same
    // award fails. An award of 0 passes.
    return sequence != 0 && pilot != 0 && balance >= award;
}

bool isValidOwnShipRelocation(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::OwnShipRelocation)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t pilot = in.u32();
    const uint32_t instance = in.u32();
    const uint32_t tick = in.u32();
    const uint32_t zone = in.u32();
    const float x = in.f32(), y = in.f32();
    const float heading = in.f32();
    const uint8_t kind = in.u8();
    if (!in.ok()) return false;
    // The heading has to be finite but may lie outside one turn. The name starts at 41: 8 header
    // bytes, five 4-byte integers, three floats and the kind byte.
    return sequence != 0 && pilot != 0 && instance != 0 && tick != 0 && zone <= 9999 &&
           isWorldPosition(x, y) && std::isfinite(heading) && kind <= 5 &&
           isPrintableText(message.subspan(41, kPilotNameFieldBytes), true);
}

bool isValidHangarStoreResult(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::HangarStoreResult)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t request = in.u32();
    const uint64_t token = readU64(in);
    const uint8_t code = in.u8();
    if (!in.ok()) return false;
    // The result and the token have to agree both ways: code 0 without a token fails, and so does
    // code 2 with one. The text follows the 8-byte header, request, token and code, hence offset
    // 21.
    return request != 0 && code <= 3 && (code == 0) == (token != 0) &&
           isPrintableText(message.subspan(21, kResultTextBytes), true);
}

bool isValidShipRecordUpdate(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ShipRecordUpdate)) return false;
    ByteReader in = messageBodyReader(message);
    const uint64_t token = readU64(in);
    if (!in.ok()) return false;
    return token != 0 && isValidShipRecordAt(message, 16);
}

bool isValidActiveShipUpdate(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ActiveShipUpdate)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    const uint32_t reference = in.u32();
    const uint32_t pilot = in.u32();
    // The reader steps over the ship record so that the fields behind it line up. The record is
    // decoded last, from offset 24, once the simpler fields have passed.
    skipBytes(in, kShipRecordSize);
    const float value = in.f32();
    const uint8_t firstFlag = in.u8();
    const uint8_t secondFlag = in.u8();
    const uint8_t cargoFlag = in.u8();
    const uint8_t thirdFlag = in.u8();
    if (!in.ok()) return false;
    if (sequence == 0 || instance == 0 || pilot == 0) return false;
    // With the cargo flag set, the reference must be 0 and the third flag 1. With it clear,
    // neither is tied to it.
    if (cargoFlag > 1 || (cargoFlag == 1 && (reference != 0 || thirdFlag == 0))) return false;
    if (!finiteIn(value, 0, 8.01f) || firstFlag > 1 || secondFlag > 1 || thirdFlag > 1)
        return false;
    return isValidShipRecordAt(message, 24);
}

bool isValidPilotStorageUpdate(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::PilotStorageUpdate)) return false;
    ByteReader in = messageBodyReader(message);
    in.u32();  // reference
    const uint64_t owner = readU64(in);
    // About 40 KiB: kept off the stack.
    auto storage = std::make_unique<PilotStorage>();
    // The outcome is kept and tested together with the reader's state below, so isValid never
    // judges a storage that was only partly read.
    const bool storageRead = readPilotStorage(in, *storage);
    const uint16_t knowledgeCount = in.u16();
    // The entry block takes its full 128 * 6 = 768 bytes whatever the count, so the standing byte
    // has a fixed place.
    skipBytes(in, kMaxPilotKnowledge * kPilotKnowledgeEntrySize);
    const uint8_t standing = in.u8();
    const uint8_t shortNotice = in.u8();
    if (!in.ok() || !storageRead) return false;
    if (owner == 0 || !storage->isValid()) return false;
    if (knowledgeCount > kMaxPilotKnowledge) return false;
    if (!areValidKnowledgeEntries(
            message.subspan(37616, kMaxPilotKnowledge * kPilotKnowledgeEntrySize), knowledgeCount))
        return false;
    // The text offset follows from the entry block: 37616 + 768 = 38384, plus the standing and
    // notice bytes.
    return standing <= 5 && shortNotice <= 1 &&
           isPrintableText(message.subspan(38386, kResultTextBytes), true);
}

bool isValidPilotFlagsState(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::PilotFlagsState)) return false;
    // The flags are bytes 12 to 17. The four bytes between the 8-byte header and them are not
    // examined.
    for (size_t i = 12; i < 18; ++i)
        if (message[i] > 1) return false;
    return true;
}

bool isValidBookmark(std::span<const uint8_t> record) {
    if (record.size() != kBookmarkSize) return false;
    ByteReader in(record);
    const uint8_t slot = in.u8();
    const uint8_t kind = in.u8();
    in.u32();  // reference
    const float x = in.f32(), y = in.f32();
    if (!in.ok()) return false;
    // The slot limit also protects the bookmark list, which shifts a 32-bit one by this number.
    // The text fills the rest of the record: 14 + 33 = 47.
    return slot < 32 && kind < 6 && finiteMagnitude(x, 1000000) && finiteMagnitude(y, 1000000) &&
           isPrintableTextNulPadded(record.subspan(14, 33), false);
}

bool isValidPilotBookmarks(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::PilotBookmarks)) return false;
    ByteReader in = messageBodyReader(message);
    in.u32();  // sequence: the id of the answered request
    const uint8_t accepted = in.u8();
    const uint8_t count = in.u8();
    if (!in.ok() || accepted > 1 || count > kMaxBookmarks) return false;
    // One bit per slot finds repeats without a second loop: slots 3 and 5 leave 0x28, and another
    // slot 3 meets its bit 0x08 and fails. A count of 0 passes as an empty list.
    uint32_t slotsSeen = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::span<const uint8_t> record =
            message.subspan(14 + i * kBookmarkSize, kBookmarkSize);
        if (!isValidBookmark(record)) return false;
        // Valid only after isValidBookmark, which keeps the slot below 32; a larger shift would be
        // undefined.
        const uint32_t bit = 1u << record[0];
        if (slotsSeen & bit) return false;
        slotsSeen |= bit;
    }
    return true;
}

// Reads the complete body before judging any of it, so a single reader test covers all the fields.
// The reads must keep their wire order, including those whose values are dropped.
bool isValidOwnShipState(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::OwnShipState)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    const float rate1 = in.f32(), rate2 = in.f32();
    const uint8_t logout = in.u8();
    const uint8_t flag = in.u8();
    const uint8_t autopilot = in.u8();
    const uint8_t subMode = in.u8();
    const uint8_t option = in.u8();
    const uint8_t navMode = in.u8();
    in.u32();  // target id
    const uint8_t targetKind = in.u8();
    const float destX = in.f32(), destY = in.f32();
    const float steering = in.f32();
    const float throttle = in.f32();
    const float range = in.f32();
    const float cruise = in.f32();
    const float startDistance = in.f32();
    // The byte is signed: 0xFF reads as -1, so the accepted bytes are 0xFF, 0 and 1.
    const int8_t orbit = static_cast<int8_t>(in.u8());
    // The verdict on the five locks is collected here and used after the reader test. Empty slots
    // are held to the same kind and progress limits as filled ones.
    bool locksValid = true;
    for (int i = 0; i < 5; ++i) {
        in.u32();  // target id, 0 = empty
        const uint8_t kind = in.u8();
        const float progress = in.f32();
        locksValid = locksValid && kind <= 3 && finiteIn(progress, 0, 30);
    }
    in.u32();  // lock revision
    const float value1 = in.f32();
    const uint8_t level1 = in.u8(), level2 = in.u8();
    const float fraction1 = in.f32(), fraction2 = in.f32();
    const float value2 = in.f32();
    const uint8_t calibration = in.u8();
    const float calibrationSeconds = in.f32();
    const uint32_t calibrationLayer = in.u32();
    const uint32_t calibrationToken = in.u32();
    if (!in.ok()) return false;

    if (sequence == 0 || instance == 0) return false;
    if (!finiteIn(rate1, 0, 2) || !finiteIn(rate2, 0, 10)) return false;
    if (logout > 4 || flag > 1 || autopilot > 1 || subMode > 2 || option > 3) return false;
    // The option is non-zero exactly in sub mode 2: mode 2 with option 0 fails, and so does mode 1
    // with option 3.
    if ((option != 0) != (subMode == 2)) return false;
    if (navMode > 6 || targetKind > 3 || !isWorldPosition(destX, destY)) return false;
    if (!std::isfinite(steering) || !(std::fabs(steering) < 100)) return false;
    if (!finiteIn(throttle, 0, 1) || !finiteIn(range, 0, kMaxWorldCoordinate)) return false;
    if (!finiteIn(cruise, 0, 5000) || !finiteIn(startDistance, 0, kMaxWorldCoordinate))
        return false;
    if (orbit < -1 || orbit > 1 || !locksValid) return false;
    if (!finiteIn(value1, 0, 5) || level1 > 5 || level2 > 5) return false;
    if (!finiteIn(fraction1, 0, 1) || !finiteIn(fraction2, 0, 1) || !finiteIn(value2, 0, 15))
        return false;
    if (calibration > 4 || !finiteIn(calibrationSeconds, 0, 20)) return false;
    // Only calibration states 1 and 2 need a usable layer, 0 to 6 without 5, and a token. In
    // states 0, 3 and 4 both fields may hold anything.
    if (calibration == 1 || calibration == 2)
        return calibrationLayer <= 6 && calibrationLayer != 5 && calibrationToken != 0;
    return true;
}

bool isValidRiftEntryResult(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::RiftEntryResult)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t request = in.u32();
    const uint32_t target = in.u32();
    const uint32_t instance = in.u32();
    const uint32_t destination = in.u32();
    const uint8_t result = in.u8();
    if (!in.ok()) return false;
    // Result 0 must name a destination. The other results may carry one or leave it 0.
    return request != 0 && target != 0 && instance != 0 && result <= 4 &&
           (result != 0 || destination != 0);
}

}  // namespace halcyra
