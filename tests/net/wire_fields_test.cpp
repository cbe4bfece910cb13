// The shared helpers that list decoders read received records through: views that stay inside
// the message, fixed-offset little-endian loads, and the many-at-a-time range tests, each at the
// edges where a word-at-a-time or vector form would go wrong first.

#include "net/wire/wire_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace halcyra {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(WireFields, ViewsStayInsideTheMessage) {
    const std::array<uint8_t, 10> bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ByteReader in(bytes);
    in.u8();
    const std::span<const uint8_t> middle = in.view(4);
    ASSERT_EQ(middle.size(), 4u);
    EXPECT_EQ(middle.data(), bytes.data() + 1);
    EXPECT_EQ(in.remaining(), 5u);
    EXPECT_TRUE(in.view(6).empty()) << "one byte more than remains";
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(in.u8(), 0) << "the error is sticky";

    ByteReader skipping(bytes);
    skipBytes(skipping, 11);
    EXPECT_FALSE(skipping.ok());
    ByteReader exact(bytes);
    skipBytes(exact, 10);
    EXPECT_TRUE(exact.ok());
    EXPECT_EQ(exact.remaining(), 0u);
}

TEST(WireFields, FixedOffsetLoadsAreLittleEndian) {
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(0x10 + i);
    const std::span<const uint8_t, 16> r(bytes);
    EXPECT_EQ(loadU8<15>(r), 0x1F);
    EXPECT_EQ(loadU16<1>(r), 0x1211);
    EXPECT_EQ(loadU32<3>(r), 0x16151413u);  // at an odd offset, as packed records have them
    EXPECT_EQ(loadU64<8>(r), 0x1F1E1D1C1B1A1918ull);
    EXPECT_EQ((fieldBytes<5, 3>(r).data()), bytes.data() + 5);
    // The exact bits of a float survive, a NaN's payload included.
    const uint32_t payloadNaN = 0x7FC01234;
    for (size_t i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(payloadNaN >> (8 * i));
    EXPECT_EQ(std::bit_cast<uint32_t>(loadF32<4>(r)), payloadNaN);
}

TEST(WireFields, FloatRangesRejectNaNAndInfinityWhateverTheBounds) {
    struct Case {
        const char* what;
        float v, low, high;
        bool inside;
    };
    const Case cases[] = {
        {"at the low bound", -1, -1, 5, true},
        {"at the high bound", 5, -1, 5, true},
        {"just above", std::nextafter(5.0f, 6.0f), -1, 5, false},
        {"negative zero from zero", -0.0f, 0, 5, true},
        {"NaN", kNaN, -kInf, kInf, false},
        {"infinity within an infinite bound", kInf, 0, kInf, false},
        {"minus infinity within an infinite bound", -kInf, -kInf, 0, false},
        {"finite within an infinite bound", 1e30f, 0, kInf, true},
        {"within a NaN bound", 1, 0, kNaN, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finiteIn(c.v, c.low, c.high), c.inside) << c.what;
    EXPECT_TRUE(finiteMagnitude(-7, 7));
    EXPECT_FALSE(finiteMagnitude(kInf, kInf));
    EXPECT_FALSE(finiteMagnitude(-kInf, kInf));
    EXPECT_FALSE(finiteMagnitude(kNaN, kInf));
    EXPECT_TRUE(finiteMagnitude(-1e30f, kInf));
}

// Four floats at offset 2 of an 18-byte record, so that the run is not aligned.
constexpr FourFloatBounds kRun = {{-1, 0, 10, -kMaxFinite}, {1, 100, 650, kMaxFinite}};

bool runWithin(std::array<float, 4> values) {
    std::array<uint8_t, 18> bytes{};
    for (size_t lane = 0; lane < 4; ++lane) {
        const uint32_t bits = std::bit_cast<uint32_t>(values[lane]);
        for (size_t i = 0; i < 4; ++i)
            bytes[2 + 4 * lane + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    return fourFloatsWithin<2>(std::span<const uint8_t, 18>(bytes), kRun);
}

TEST(WireFields, FourFloatsEachWithinTheirOwnBounds) {
    EXPECT_TRUE(runWithin({-1, 0, 10, -kMaxFinite})) << "every low bound";
    EXPECT_TRUE(runWithin({1, 100, 650, kMaxFinite})) << "every high bound";
    EXPECT_TRUE(runWithin({0, -0.0f, 300, 0})) << "negative zero from zero";
    const std::array<float, 4> inside = {0, 50, 300, 0};
    const std::array<float, 4> below = {std::nextafter(-1.0f, -2.0f), std::nextafter(0.0f, -1.0f),
                                        std::nextafter(10.0f, 0.0f), -kInf};
    const std::array<float, 4> above = {std::nextafter(1.0f, 2.0f), std::nextafter(100.0f, 200.0f),
                                        std::nextafter(650.0f, 700.0f), kInf};
    // Each lane alone out of its bounds, every other lane inside: no lane may speak for another.
    for (size_t lane = 0; lane < 4; ++lane) {
        for (float bad : {below[lane], above[lane], kNaN, -kNaN}) {
            std::array<float, 4> v = inside;
            v[lane] = bad;
            EXPECT_FALSE(runWithin(v)) << "lane " << lane << " value " << bad;
        }
    }
}

// Every position of fields of 4, 8, 9 and 54 bytes: the word-at-a-time test must see each byte,
// the overlapping tail included, and must not let a byte's top bit or carry go unseen.
template <uint8_t Limit, size_t N>
void expectEveryByteTested() {
    std::array<uint8_t, N> field{};
    field.fill(Limit);
    EXPECT_TRUE(everyByteAtMost<Limit>(std::span<const uint8_t, N>(field))) << N << " at the limit";
    for (size_t at = 0; at < N; ++at) {
        for (uint8_t bad : {static_cast<uint8_t>(Limit + 1), uint8_t{127}, uint8_t{128},
                            uint8_t{0xC0}, uint8_t{255}}) {
            std::array<uint8_t, N> changed = field;
            changed[at] = bad;
            EXPECT_FALSE(everyByteAtMost<Limit>(std::span<const uint8_t, N>(changed)))
                << N << " bytes, byte " << at << " = " << int{bad};
        }
    }
}

TEST(WireFields, EveryByteAtMostSeesEveryByte) {
    expectEveryByteTested<2, 4>();
    expectEveryByteTested<100, 8>();
    expectEveryByteTested<0, 9>();
    expectEveryByteTested<100, 54>();
    expectEveryByteTested<126, 16>();
}

// Every byte value at every position of a word, beside neighbours that a carry or borrow
// would disturb first: a byte equal to the value must be found, any other must not.
TEST(WireFields, BytesEqualIsExactAtEveryPosition) {
    for (unsigned value : {0u, 1u, 0x20u, 0x7Fu, 0x80u, 0xFFu}) {
        for (unsigned neighbour : {0u, 1u, 0x7Fu, 0x80u, 0xFFu, value}) {
            for (size_t at = 0; at < 8; ++at) {
                for (unsigned b = 0; b < 256; ++b) {
                    uint64_t word = 0;
                    for (size_t i = 0; i < 8; ++i)
                        word |= uint64_t{i == at ? b : neighbour} << (8 * i);
                    uint32_t expected = 0;
                    for (size_t i = 0; i < 8; ++i)
                        expected |= static_cast<uint32_t>(((word >> (8 * i)) & 0xFF) == value) << i;
                    ASSERT_EQ(byteFlags(bytesEqual(word, static_cast<uint8_t>(value))), expected)
                        << "value " << value << ", neighbour " << neighbour << ", byte " << at
                        << " = " << b;
                }
            }
        }
    }
}

TEST(WireFields, ByteFlagsKeepEachBytesPlace) {
    for (unsigned flags = 0; flags < 256; ++flags) {
        uint64_t topBits = 0;
        for (size_t i = 0; i < 8; ++i)
            if (flags & (1u << i)) topBits |= uint64_t{0x80} << (8 * i);
        EXPECT_EQ(byteFlags(topBits), flags);
    }
}

using Record3 = std::array<uint8_t, 3>;

TEST(WireFields, RecordListsAreTestedInPlaceAndCopiedWhole) {
    const std::vector<uint8_t> list = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<size_t> seen;
    auto note = [&](std::span<const uint8_t, 3> r) {
        seen.push_back(static_cast<size_t>(r.data() - list.data()));
        return r[0] != 4;
    };
    EXPECT_FALSE(everyRecordPasses<3>(list, note));
    EXPECT_EQ(seen, (std::vector<size_t>{0, 3})) << "stops at the first record that fails";
    seen.clear();
    EXPECT_TRUE(everyRecordPasses<3>(std::span(list).first(8), [&](auto r) {
        seen.push_back(static_cast<size_t>(r.data() - list.data()));
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<size_t>{0, 3})) << "a partial record is not looked at";

    std::vector<Record3> held(5);  // a longer list from before shrinks to the new one
    copyRecordList(list, held);
    EXPECT_EQ(held, (std::vector<Record3>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    copyRecordList(std::span(list).first(0), held);
    EXPECT_TRUE(held.empty());
}

}  // namespace
}  // namespace halcyra
