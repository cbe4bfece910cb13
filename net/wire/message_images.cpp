/*
 * Builds the starting bytes of a message image: zeroes it, writes an eight-byte header, then
 * patches in the values that are not zero for that message type. fillDefaultMessageImage is the
 * entry point, and its switch either writes a few fields itself or hands the image to a fill
 * helper. All of them write through one ImageWriter, whose offsets count from the start of the
 * message, header included. The zeroing has to come first, since the helpers leave every zero
 * field unwritten.
 */
#include "net/wire/message_images.h"

#include <algorithm>
#include <bit>

#include "rules/item_record.h"
#include "rules/ship_record.h"

namespace halcyra {

namespace {

// Little-endian writes at message offsets; a write that would leave the image is dropped.
struct ImageWriter {
    std::span<uint8_t> image;

    void u8(size_t at, uint8_t v) {
        if (at < image.size()) image[at] = v;
    }
    // The bounds check is made per byte, so a value that straddles the end keeps the bytes that
    // fit. Shifting also makes the byte order independent of the host and allows odd offsets such
    // as 943.
    void u16(size_t at, uint16_t v) {
        for (size_t i = 0; i < 2; ++i)
            u8(at + i, static_cast<uint8_t>(v >> (8 * i)));
    }
    // Lowest byte first: 11840 is 0x2E40 and is stored as 40 2E 00 00.
    void u32(size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            u8(at + i, static_cast<uint8_t>(v >> (8 * i)));
    }
    void f32(size_t at, float v) { u32(at, std::bit_cast<uint32_t>(v)); }
    // `to` is included: fill(55, 62, 0xFF) sets eight bytes.
    void fill(size_t from, size_t to, uint8_t v) {
        for (size_t at = from; at <= to; ++at)
            u8(at, v);
    }
    // Every later offset is a message offset; the writer shares the image's bounds.
    ByteWriter writerAt(size_t at) {
        // An offset equal to the size gives an empty writer; a larger one must not reach subspan,
        // where it would be undefined behaviour.
        return ByteWriter(at <= image.size() ? image.subspan(at) : std::span<uint8_t>{});
    }
};

constexpr uint32_t kDefaultLayerValue = 11840;

// The casino table: ten 83-byte hold'em seats from 54, each with no card shown (-1) at 52.
constexpr size_t kCasinoSeatsOffset = 54;
constexpr size_t kCasinoSeatSize = 83;
constexpr size_t kCasinoSeatCount = 10;

// The container window: twelve 41-byte rows from 27.
constexpr size_t kContainerRowsOffset = 27;
constexpr size_t kContainerRowSize = 41;
constexpr size_t kContainerRowCount = 12;

// The market: twelve 53-byte listings from 5839, each with its item record at 16.
constexpr size_t kMarketListingsOffset = 5839;
constexpr size_t kMarketListingBytes = 53;
constexpr size_t kMarketListingCount = 12;
constexpr size_t kMarketListingItemOffset = 16;

void fillCasinoTable(ImageWriter& w) {
    // Stored low byte first, so byte 40 becomes 0x00 and byte 41 0xFF.
    w.u16(40, 0xFF00);
    for (size_t seat = 0; seat < kCasinoSeatCount; ++seat)
        w.u16(kCasinoSeatsOffset + seat * kCasinoSeatSize + 52, 0xFFFF);
    // The first byte after the seats: 54 + 10 * 83 = 884.
    w.u32(884, 0xFFFFFFFF);
    w.u8(888, 255);
    w.u8(929, 0x00);
    w.u8(930, 0xFF);
    w.u8(931, 0x00);
    w.u8(932, 0xFF);
    w.u16(943, 255);
    w.f32(945, 80.0f);
    w.u32(949, 1);
    w.fill(1309, 1324, 0xFF);
    w.u16(1386, 2);
}

void fillCasinoGameOutcome(ImageWriter& w) {
    w.u8(12, 0x00);
    w.u8(13, 0xFF);
    w.f32(15, 80.0f);
    w.u32(19, 1);
    // The eight values add up to 100.
    constexpr uint8_t kWeights[8] = {40, 18, 13, 10, 8, 6, 3, 2};
    // Four parallel arrays of eight entries lie back to back: bytes from 23, u16 values from 31
    // (0, 29, 58 up to 203), the entry's own index from 47, and 0xFF from 55, set after the loop.
    for (size_t i = 0; i < 8; ++i) {
        w.u8(23 + i, kWeights[i]);
        w.u16(31 + 2 * i, static_cast<uint16_t>(29 * i));
        w.u8(47 + i, static_cast<uint8_t>(i));
    }
    w.fill(55, 62, 0xFF);
}

void fillContainerContents(ImageWriter& w) {
    for (size_t row = 0; row < kContainerRowCount; ++row) {
        const size_t at = kContainerRowsOffset + row * kContainerRowSize;
        w.u8(at + 12, 0x00);
        w.u8(at + 13, 0x01);
        w.u8(at + 14, 0xFF);
        w.u32(at + 28, 1);
        w.f32(at + 32, -1.0f);
        w.f32(at + 36, 100.0f);
    }
}

// Three message types carry the same default record and differ only in the offset passed as `at`.
void fillShipRecord(ImageWriter& w, size_t at) {
    ByteWriter out = w.writerAt(at);
    writeShipRecord(out, ShipRecord());
}

void fillPilotStorageUpdate(ImageWriter& w) {
    ByteWriter out = w.writerAt(kPilotStorageUpdateStorageOffset);
    writePilotStorage(out, PilotStorage());
    w.u8(37614, 1);
    w.u8(37616, 2);
    w.u32(37617, kDefaultLayerValue);
    w.u16(37621, 3);
}

// Sets one byte per listing, the first of its item record: 5855 for listing 0, 6438 for listing
// 11.
void fillMarketUpdate(ImageWriter& w) {
    for (size_t i = 0; i < kMarketListingCount; ++i)
        w.u8(kMarketListingsOffset + i * kMarketListingBytes + kMarketListingItemOffset,
             kind::Empty);
}

}  // namespace

void fillDefaultMessageImage(MessageType type, std::span<uint8_t> image) {
    std::fill(image.begin(), image.end(), uint8_t{0});
    ImageWriter w{image};
    w.u32(0, kMessageMagic);
    w.u16(4, kProtocolVersion);
    w.u16(6, static_cast<uint16_t>(type));
    using T = MessageType;
    switch (type) {
        case T::JurisdictionStatus:
            w.u32(16, kDefaultLayerValue);
            break;
        case T::CasinoTableState:
            fillCasinoTable(w);
            break;
        case T::CasinoGameOutcome:
            fillCasinoGameOutcome(w);
            break;
        case T::EscortLobbyStatus:
            w.u8(15, 8);
            break;
        case T::EscortMissionStatus:
            w.f32(20, 780.0f);
            w.u8(76, 255);
            break;
        case T::PilotBookmarks:
            w.u16(12, 1);
            break;
        case T::PilotFlagsState:
            w.u8(16, 1);
            w.u8(17, 1);
            break;
        case T::OwnShipState:
            w.f32(55, 40.0f);
            w.u32(136, 0xFFFFFFFF);
            break;
        case T::ZoneFeature:
            w.u32(8, 1);
            break;
        case T::ContainerContents:
            fillContainerContents(w);
            break;
        case T::HangarStoreResult:
            w.u8(20, 3);
            break;
        case T::ShipRecordUpdate:
            fillShipRecord(w, kShipRecordUpdateShipOffset);
            break;
        case T::HangarStoreShip:
            fillShipRecord(w, kHangarStoreShipShipOffset);
            break;
        case T::ActiveShipUpdate:
            fillShipRecord(w, kActiveShipUpdateShipOffset);
            break;
        case T::PilotStorageUpdate:
            fillPilotStorageUpdate(w);
            break;
        case T::MarketUpdate:
            fillMarketUpdate(w);
            break;
        // Other types keep just the header over zeros, so a type needs a case only when it has a
        // non-zero default.
        default:
            break;
    }
}

}  // namespace halcyra
