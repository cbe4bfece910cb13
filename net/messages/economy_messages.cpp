/*
 * Checks raw chat, market, forge, mission, ship and lobby messages against the ranges and
 * cross-field rules they must keep, and decodes two of them into structures. The usual path is to
 * test the message type and form, read the fields in wire order, test the reader once and only
 * then compare values. Texts and repeated records are taken from the whole message at fixed
 * offsets, which include the 8 bytes ahead of the body, so a changed field width must be carried
 * into those offsets as well. Nothing is kept between calls, and the order of sequence numbers is
 * not judged here.
 */
#include "net/messages/economy_messages.h"

#include <algorithm>
#include <string_view>

#include "net/messages/zone_snapshot.h"
#include "net/wire/wire_fields.h"
#include "rules/item_record.h"

namespace halcyra {

namespace {

// A fixed name followed directly by its NUL.
bool isExactName(std::span<const uint8_t> field, std::string_view name) {
    // The field must be longer than the name to leave room for the NUL: SYSTEM needs a zero at
    // index 6, so SYSTEMS fails.
    if (field.size() <= name.size()) return false;
    return std::equal(name.begin(), name.end(), field.begin()) && field[name.size()] == 0;
}

// Market price rows: hundredths of BURST, 80 to 140 times each resource's base price.
inline constexpr std::array<uint32_t, 4> kResourceBasePrice = {1, 2, 4, 3};
inline constexpr size_t kPriceHistoryRows = 721;

// The id, the price and the item record fill the first 31 bytes of a listing. The reader skips the
// name field behind them, and the last check reads it from the listing itself.
bool isValidMarketListing(std::span<const uint8_t> listing) {
    ByteReader in(listing);
    const uint64_t id = readU64(in);
    const uint64_t price = readU64(in);
    const ItemRecord item = readItemRecord(in);
    skipBytes(in, kPilotNameFieldBytes);
    const uint8_t flag1 = in.u8(), flag2 = in.u8();
    if (!in.ok()) return false;
    if (id == 0 || price < 1 || price > 1000000000) return false;
    if (!item.isValid(true)) return false;
    // The lowest item flag may be set only on kinds 32 to 37; other kinds must have it clear.
    if ((item.flags & 1) && !(item.kind >= 32 && item.kind <= 37)) return false;
    return isValidPilotNameField(listing.subspan(31, kPilotNameFieldBytes)) && flag1 <= 1 &&
           flag2 <= 1;
}

}  // namespace

bool isValidChatText(std::span<const uint8_t> text) {
    return text.size() == kChatTextBytes && isPrintableText(text, false);
}

// A location is either absent, with first byte 0 and nothing but zeros after it, or present, with
// first byte 1 and its fields in range. Another first byte is refused, and the rift depth of a
// present location is not tested.
bool isValidSharedLocation(std::span<const uint8_t> location) {
    if (location.size() != kSharedLocationSize) return false;
    ByteReader in(location);
    const uint8_t valid = in.u8();
    const uint8_t bound = in.u8();
    in.u8();  // rift depth
    const uint32_t zone = in.u32();
    const uint32_t instance = in.u32();
    const float x = in.f32(), y = in.f32();
    if (!in.ok()) return false;
    // All-zero bytes also make both floats exactly +0.0.
    if (valid == 0) return allZero(location.subspan(1));
    if (valid != 1) return false;
    return bound <= 1 && zone <= 6 && instance != 0 && finiteMagnitude(x, 1000000) &&
           finiteMagnitude(y, 1000000) && isPrintableText(location.subspan(19, 48), false);
}

// An id of 0 marks an empty job: allowEmpty alone decides the result and the other fields are not
// looked at. With an id, the done value may reach the duration but not pass it, so 2400 of 2400 is
// valid and 2401 is not.
bool isValidForgeJob(std::span<const uint8_t> job, bool allowEmpty) {
    if (job.size() != kForgeJobSize) return false;
    ByteReader in(job);
    const uint64_t id = readU64(in);
    const uint64_t amount = readU64(in);
    skipBytes(in, 8);
    const uint32_t itemCode = in.u32();
    const uint32_t duration = in.u32();
    const uint32_t done = in.u32();
    const uint8_t kind = in.u8(), second = in.u8(), third = in.u8(), flag = in.u8();
    if (!in.ok()) return false;
    if (id == 0) return allowEmpty;
    return amount >= 1 && amount <= 999999 && itemCode != 0 && duration >= 1 && duration <= 2400 &&
           done <= duration && kind < 6 && second < 4 && third < 3 && flag <= 1;
}

// The channel decides who may be named. Channels 5 and 6 need sender 0 and their own fixed sender
// name, the others a nonzero sender with a valid pilot name. Only channel 4 has a recipient;
// elsewhere both the recipient id and the whole recipient name field must be zero.
bool isValidChatMessage(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ChatMessage)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t sender = in.u32();
    const uint32_t zone = in.u32();
    const uint32_t layer = in.u32();
    const uint8_t channel = in.u8();
    const uint32_t recipient = in.u32();
    // Both names, the text and the location are checked further down at offsets 29, 49, 69 and
    // 166; skipping them here brings the reader to the squad number.
    skipBytes(in, 2 * kPilotNameFieldBytes + kChatTextBytes + kSharedLocationSize);
    const uint16_t squad = in.u16();
    if (!in.ok()) return false;
    if (sequence == 0 || zone > 9999 || !isLayerCode(layer) || channel > 6) return false;
    const bool systemChannel = channel == 5 || channel == 6;
    if (systemChannel ? sender != 0 : sender == 0) return false;
    if (channel == 4 ? recipient == 0 : recipient != 0) return false;
    const auto senderName = message.subspan(29, kPilotNameFieldBytes);
    const auto recipientName = message.subspan(49, kPilotNameFieldBytes);
    if (channel == 5 && !isExactName(senderName, "SYSTEM")) return false;
    if (channel == 6 && !isExactName(senderName, "ANCHOR SECURITY")) return false;
    if (!systemChannel && !isValidPilotNameField(senderName)) return false;
    if (channel == 4 ? !isValidPilotNameField(recipientName) : !allZero(recipientName))
        return false;
    return isValidChatText(message.subspan(69, kChatTextBytes)) &&
           isValidSharedLocation(message.subspan(166, kSharedLocationSize)) && squad <= 9999;
}

bool isValidModeResult(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ModeResult)) return false;
    return message[12] <= 2 && message[13] <= 1 &&
           isPrintableText(message.subspan(14, kResultTextBytes), true);
}

bool isValidEscortMissionStatus(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::EscortMissionStatus)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    const uint8_t phase = in.u8();
    const uint8_t failure = in.u8();
    const uint8_t count = in.u8();
    const uint8_t progress = in.u8();
    const float seconds = in.f32();
    const float fx = in.f32(), fy = in.f32();
    const float fvx = in.f32(), fvy = in.f32();
    const float shields = in.f32(), maxShields = in.f32();
    const float hull = in.f32(), maxHull = in.f32();
    const float timer = in.f32();
    const float fraction = in.f32();
    in.f32();  // value, not tested
    const float value2 = in.f32();
    in.u32();  // value, not tested
    const uint8_t marker = in.u8();
    std::array<uint8_t, 6> flags{};  // offsets 77 to 82; 79 is a level below 3
    in.bytes(flags);
    const float value3 = in.f32();
    const uint8_t slot = in.u8();
    if (!in.ok()) return false;
    if (sequence == 0 || instance == 0 || phase > 3 || failure > 3) return false;
    // A failure code and phase 3 go together: failure 2 in phase 1 is refused, and so is phase 3
    // with failure 0.
    if ((failure != 0) != (phase == 3)) return false;
    if (count < 1 || count > 8 || progress > count) return false;
    if (!finiteIn(seconds, 0, 780.5f)) return false;
    if (!finiteMagnitude(fx, 25100) || !finiteMagnitude(fy, 14100)) return false;
    if (!std::isfinite(fvx) || !std::isfinite(fvy)) return false;
    // The maximum is tested before it serves as the upper bound of the current value, and a
    // maximum of 0 is refused.
    if (!finiteIn(maxShields, 0, 10000) || maxShields <= 0 || !finiteIn(shields, 0, maxShields))
        return false;
    if (!finiteIn(maxHull, 0, 10000) || maxHull <= 0 || !finiteIn(hull, 0, maxHull)) return false;
    if (!finiteIn(timer, 0, 120.5f) || !finiteIn(fraction, 0, 1) || !finiteIn(value2, 0, 15.5f))
        return false;
    if (marker != 0 && marker != 255) return false;
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i] > (i == 2 ? 2 : 1)) return false;
    return finiteIn(value3, 0, 10) && slot <= 177;
}

bool isValidServerPresence(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ServerPresence)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint16_t pilots = in.u16();
    const uint16_t restartSeconds = in.u16();
    if (!in.ok()) return false;
    return sequence != 0 && pilots <= 100 && restartSeconds <= 60;
}

bool isValidJurisdictionStatus(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::JurisdictionStatus)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    const uint32_t layer = in.u32();
    const float seconds = in.f32();
    const float x = in.f32(), y = in.f32();
    const float radius = in.f32();
    const float fraction = in.f32();
    const uint8_t active = in.u8();
    if (!in.ok()) return false;
    return sequence != 0 && instance != 0 && isLayerCode(layer) && finiteIn(seconds, 0, 300.5f) &&
           isWorldPosition(x, y) && finiteIn(radius, 0, 2600.5f) && finiteIn(fraction, 0, 1.001f) &&
           active <= 1;
}

// The 22 states come first and the 22 timers after them, paired by index. A timer must be 0 while
// its state is 0, so state 0 with timer 1.5 is refused. The text starts at 192, behind 8 bytes
// ahead of the body, 8 of sequence and instance and two arrays of 88.
bool isValidModuleStateUpdate(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ModuleStateUpdate)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    std::array<uint32_t, 22> states{};
    for (uint32_t& s : states)
        s = in.u32();
    std::array<float, 22> timers{};
    for (float& t : timers)
        t = in.f32();
    if (!in.ok()) return false;
    if (sequence == 0 || instance == 0) return false;
    for (size_t i = 0; i < states.size(); ++i) {
        if (!finiteIn(timers[i], 0, 20)) return false;
        if (states[i] == 0 && timers[i] != 0.0f) return false;
    }
    return isPrintableText(message.subspan(192, 64), true);
}

bool isValidMarketUpdate(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::MarketUpdate)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    in.u32();  // reference
    const uint32_t instance = in.u32();
    const uint8_t kind = in.u8();
    const uint8_t flag = in.u8();
    const uint8_t listingCount = in.u8();
    in.u32();  // listing count shown
    in.u32();  // listing total
    const uint64_t span = readU64(in);
    const uint64_t position = readU64(in);
    readU64(in);        // BURST balance
    skipBytes(in, 16);  // outpost stock
    // A bad price is noted rather than returned at once, so the reader is tested before any value
    // is judged. The read stands outside the && so that it still advances through the rows after a
    // bad price.
    bool pricesValid = true;
    for (size_t row = 0; row < kPriceHistoryRows; ++row) {
        for (uint32_t base : kResourceBasePrice) {
            const uint32_t price = in.u16();
            // For base price 4 the range is 320 to 560, which is 3.20 to 5.60 BURST.
            pricesValid = pricesValid && price >= 80 * base && price <= 140 * base;
        }
    }
    if (!in.ok()) return false;
    if (sequence == 0 || instance == 0 || kind >= 7 || flag > 1 || listingCount > 12) return false;
    if (span < 720 || position < 1 || position > span || !pricesValid) return false;
    // Listings start at 5839 because the price rows fill 721 * 4 * 2 = 5768 bytes from offset 71.
    // Only the first listingCount of them are checked, so users of the message must not go past
    // that count.
    for (size_t i = 0; i < listingCount; ++i)
        if (!isValidMarketListing(
                message.subspan(5839 + i * kMarketListingSize, kMarketListingSize)))
            return false;
    return message[6570] == 0;
}

// The balance must cover the amount credited: a credit of 500 with a balance of 400 is refused.
// The credit itself runs from 1 to 1000000000.
bool isValidSaleResult(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::SaleResult)) return false;
    ByteReader in = messageBodyReader(message);
    in.u32();  // sequence: gated by the dispatcher
    const uint64_t balance = readU64(in);
    const uint64_t credited = readU64(in);
    if (!in.ok()) return false;
    return credited >= 1 && credited <= 1000000000 && credited <= balance;
}

// Up to three jobs start at 42 in steps of 40 bytes, and a counted job may not be empty. The
// separate job at 162, right behind the third, may be.
bool isValidForgeJobStatus(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ForgeJobStatus)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    in.u32();  // reference
    const uint32_t instance = in.u32();
    const uint32_t secondReference = in.u32();
    const uint64_t owner = readU64(in);
    readU64(in);  // BURST balance
    const uint8_t flag = in.u8();
    const uint8_t jobCount = in.u8();
    if (!in.ok()) return false;
    if (sequence == 0 || instance == 0 || secondReference == 0 || owner == 0) return false;
    if (flag > 1 || jobCount > 3) return false;
    for (size_t i = 0; i < jobCount; ++i)
        if (!isValidForgeJob(message.subspan(42 + i * kForgeJobSize, kForgeJobSize), false))
            return false;
    return isValidForgeJob(message.subspan(162, kForgeJobSize), true) && message[297] == 0;
}

bool isValidWeaponSlotStatus(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::WeaponSlotStatus)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    bool slotsValid = true;
    for (int i = 0; i < 22; ++i) {
        const uint32_t target = in.u32();
        const uint8_t kind = in.u8();
        in.f32();  // engagement stamp: only its changes matter
        const uint8_t reason = in.u8();
        // A slot with a target must have reason 0; reasons 1 to 11 are accepted only when the
        // target is 0. The result is gathered so that all 22 slots are read before the reader is
        // tested.
        slotsValid = slotsValid && kind <= 3 && reason <= 11 && (target == 0 || reason == 0);
    }
    if (!in.ok()) return false;
    return sequence != 0 && instance != 0 && slotsValid;
}

// The row count is held to 12 before it is used to form row offsets. Rows beyond the count are not
// examined, so their content must not be relied on.
bool isValidContainerContents(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ContainerContents)) return false;
    const uint8_t rowCount = message[24];
    if (rowCount > 12 || message[25] > 1 || message[26] > 1) return false;
    for (size_t i = 0; i < rowCount; ++i) {
        const auto row = message.subspan(27 + i * kZonePickupSize, kZonePickupSize);
        // A supply find is never a container row.
        if (!isValidZonePickup(row) || row[12] == 12) return false;
    }
    return message[598] == 0;
}

bool isValidNavigationState(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::NavigationState)) return false;
    ByteReader in = messageBodyReader(message);
    // Sequence and instance are read only to bring the reader to the state byte at offset 16;
    // their values play no part in the result.
    in.u32();  // sequence
    in.u32();  // instance
    const uint8_t state = in.u8();
    const float seconds = in.f32();
    const float x = in.f32(), y = in.f32();
    if (!in.ok()) return false;
    return state <= 4 && finiteIn(seconds, 0, 10.1f) && isWorldPosition(x, y) && message[108] == 0;
}

bool isValidSensorInspectResult(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::SensorInspectResult)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    const uint32_t target = in.u32();
    const uint8_t kind = in.u8();
    const uint8_t flag = in.u8();
    const uint8_t code = in.u8();
    std::array<float, 7> values{};
    for (float& v : values)
        v = in.f32();
    if (!in.ok()) return false;
    if (sequence == 0 || instance == 0 || target == 0 || kind > 3 || flag > 1 || code > 7)
        return false;
    for (float v : values)
        if (!finiteIn(v, 0, 1e9f)) return false;
    // By the order in readSensorInspectResult these pairs are hull and shields with their
    // maximums, so hull 80 of 100 passes and 120 of 100 does not.
    return values[0] <= values[1] && values[2] <= values[3];
}

// Copies the fields in wire order without testing their ranges, so a caller that needs them in
// range must run isValidSensorInspectResult as well. A message of another type or a short read
// gives a default reading.
SensorInspectReading readSensorInspectResult(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::SensorInspectResult)) return {};
    ByteReader in = messageBodyReader(message);
    SensorInspectReading r;
    r.sequence = in.u32();
    r.zoneInstance = in.u32();
    r.targetId = in.u32();
    r.targetKind = in.u8();
    r.valid = in.u8();
    r.available = in.u8();
    for (float* v : {&r.hull, &r.hullMax, &r.shields, &r.shieldsMax, &r.damagePerSecond,
                     &r.cruiseSpeed, &r.largestShot})
        *v = in.f32();
    return in.ok() ? r : SensorInspectReading{};
}

// Checks and copies the lobby in one pass. The head and the members are written to out before the
// member checks are finished, so the caller must discard out when this returns false. Each pilot
// id must be nonzero and appear only once.
bool decodeEscortLobbyStatus(std::span<const uint8_t> message, EscortLobbyContent& out) {
    if (!isWholeMessage(message, MessageType::EscortLobbyStatus)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint16_t count = in.u16();
    const uint8_t readyCount = in.u8();
    const uint8_t capacity = in.u8();
    const uint8_t choice = in.u8();
    if (!in.ok()) return false;
    if (sequence == 0 || capacity != kMaxEscortMembers || choice >= 3) return false;

    std::copy_n(message.begin(), out.head.size(), out.head.begin());
    out.members.resize(count);
    size_t ready = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto bytes = message.subspan(17 + i * kEscortMemberSize, kEscortMemberSize);
        std::copy(bytes.begin(), bytes.end(), out.members[i].begin());
        ByteReader m(bytes);
        const uint32_t pilot = m.u32();
        const uint8_t memberReady = m.u8();
        skipBytes(m, kPilotNameFieldBytes);
        const uint8_t memberChoice = m.u8();
        if (!m.ok()) return false;
        if (pilot == 0 || memberReady > 1 || memberChoice >= 3) return false;
        if (!isValidPilotNameField(bytes.subspan(5, kPilotNameFieldBytes))) return false;
        for (size_t j = 0; j < i; ++j) {
            ByteReader other(out.members[j]);
            if (other.u32() == pilot) return false;
        }
        ready += memberReady != 0 ? 1 : 0;
    }
    // The ready count in the head must agree with the members: with two of three marked ready,
    // only 2 passes.
    return ready == readyCount;
}

}  // namespace halcyra
