/*
 * Tests the decoders for zone layouts, chart masks and the image that joins the two, plus lookups
 * on the decoded results. Layout tests take the valid fixture, change it, encode it with
 * zoneLayoutMessage and compare the decoder's verdict. Mask tests build encodings by hand:
 * chartHead writes the head with its tile count, then one addTile call per counted tile appends
 * the body in rising index order. maskWith skips the encoding and sets bits directly, so cell and
 * isSetAt are tested apart from the decoder. A refused message or encoding must leave the caller's
 * output as it was.
 */
#include "net/messages/zone_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "net/messages/chart_mask.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Encodes the layout and returns the decoder's verdict on the bytes. The decoded layout is
// dropped, so this suits tests that ask whether a layout is accepted, not what was read.
bool decodes(const ZoneLayout& l) {
    ZoneLayout out;
    return decodeZoneLayoutUpdate(zoneLayoutMessage(l), out);
}

TEST(ZoneLayoutDecode, ReadsEveryFieldAndList) {
    const ZoneLayout in = fixtureLayout();
    ZoneLayout out;
    ASSERT_TRUE(decodeZoneLayoutUpdate(zoneLayoutMessage(in), out));
    EXPECT_EQ(out.layoutId, in.layoutId);
    EXPECT_EQ(out.instanceId, in.instanceId);
    EXPECT_EQ(out.zoneId, in.zoneId);
    EXPECT_EQ(out.halfWidth, 3000);
    ASSERT_EQ(out.rasters.size(), 1u);
    EXPECT_EQ(out.rasters[0].cells, in.rasters[0].cells);
    ASSERT_EQ(out.sites.size(), 2u);
    EXPECT_EQ(out.sites[1].x, 1500);
    ASSERT_EQ(out.areas.size(), 1u);
    EXPECT_EQ(out.areas[0].strength, 30);
    ASSERT_EQ(out.obstacles.size(), 1u);
    EXPECT_EQ(out.obstacles[0].radius, 40);
}

TEST(ZoneLayoutDecode, AFailedDecodeLeavesTheLayoutAsItWas) {
    ZoneLayout held = fixtureLayout();
    auto message = zoneLayoutMessage(fixtureLayout());
    // One byte short, the lists no longer fill the length their counts call for. The id and raster
    // count checked below would show a decoder that had reset the held layout before finding this
    // out.
    message.pop_back();
    EXPECT_FALSE(decodeZoneLayoutUpdate(message, held));
    EXPECT_EQ(held.layoutId, kFixtureLayoutId);
    EXPECT_EQ(held.rasters.size(), 1u);
}

// The layout checks, each a change of the valid fixture.
TEST(ZoneLayoutDecode, LayoutChecks) {
    struct Case {
        const char* what;
        std::function<void(ZoneLayout&)> change;
        bool valid;
    };
    // The fixture's blocking cell spans x 200 to 300, so an arrival site at 350 is 50 units from
    // its edge and one at 356 is 56; the required clearance lies between the two. For circular
    // sites, flags 3 sets both side bits (0 and 1), while 5 sets bits 0 and 2 and so just one side
    // bit. The bounds case uses 3001 because the fixture's half width is 3000. Cases with new
    // levels also set both classes, since the classes are checked as a pair.
    const Case cases[] = {
        {"arrival site 50 units from a blocking cell",
         [](ZoneLayout& l) { l.sites[0].x = 350, l.sites[0].y = 150; }, false},
        {"arrival site 56 units from a blocking cell",
         [](ZoneLayout& l) { l.sites[0].x = 356, l.sites[0].y = 150; }, true},
        {"arrival site on a blocking cell",
         [](ZoneLayout& l) { l.sites[0].x = 250, l.sites[0].y = 150; }, false},
        {"only the first arrival site is tested",
         [](ZoneLayout& l) {
             // Uses the point 250, 150 that is refused above for the first arrival site; here the
             // fixture's own first site stays valid and decides the result.
             l.sites.push_back({9, 0, 0, 250, 150, 1});
         },
         true},
        {"no arrival site, charted",
         [](ZoneLayout& l) { l.sites.erase(l.sites.begin()), l.flags = 4; }, true},
        {"no arrival site, not charted", [](ZoneLayout& l) { l.sites.erase(l.sites.begin()); },
         false},
        {"raster cell byte 2", [](ZoneLayout& l) { l.rasters[0].cells[5] = 2; }, false},
        {"raster with no columns",
         [](ZoneLayout& l) { l.rasters[0].columns = 0, l.rasters[0].cells.clear(); }, false},
        {"cell size above 4096", [](ZoneLayout& l) { l.rasters[0].cellSize = 5000; }, false},
        {"levels 3 and 2",
         [](ZoneLayout& l) { l.levelLow = 3, l.levelHigh = 2, l.classA = 0, l.classB = 0; }, false},
        {"levels 1 and 10, classes 0 and 5",
         [](ZoneLayout& l) { l.levelLow = 1, l.levelHigh = 10, l.classA = 0, l.classB = 5; }, true},
        {"levels 1 and 10 in zone class 1",
         [](ZoneLayout& l) {
             // Repeats the levels and classes accepted in the case before, so the zone class alone
             // causes the refusal.
             l.zoneClass = 1, l.levelLow = 1, l.levelHigh = 10, l.classA = 0, l.classB = 5;
         },
         false},
        {"class A 255 with class B 4", [](ZoneLayout& l) { l.classB = 4; }, false},
        {"zone class 2 without classes", [](ZoneLayout& l) { l.zoneClass = 2; }, false},
        {"charted zone class 1", [](ZoneLayout& l) { l.zoneClass = 1, l.flags = 4; }, false},
        {"duplicate site id", [](ZoneLayout& l) { l.sites[1].id = 1; }, false},
        {"site outside the zone", [](ZoneLayout& l) { l.sites[1].x = 3001; }, false},
        {"circular site with both side bits",
         [](ZoneLayout& l) { l.sites[1].kind = 2, l.sites[1].flags = 3; }, false},
        {"circular site with one side bit",
         [](ZoneLayout& l) { l.sites[1].kind = 2, l.sites[1].flags = 5; }, true},
        {"area of another type", [](ZoneLayout& l) { l.areas[0].areaType = 14; }, false},
        {"area radius below 64", [](ZoneLayout& l) { l.areas[0].radiusX = 63; }, false},
        {"obstacle of radius 0", [](ZoneLayout& l) { l.obstacles[0].radius = 0; }, false},
        {"321 obstacles",
         [](ZoneLayout& l) {
             l.obstacles.assign(321, {0, 0, 10});
         },
         false},
        {"half width below 500",
         [](ZoneLayout& l) {
             // Shrinking the zone would also push fixture objects outside it. Dropping them and
             // moving the remaining site to -400, inside 499, leaves the half width as the one
             // fault.
             l.halfWidth = 499, l.sites.resize(1), l.areas.clear(), l.obstacles.clear(),
             l.sites[0].x = -400;
         },
         false},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps one change from leaking into the next.
        ZoneLayout l = fixtureLayout();
        c.change(l);
        EXPECT_EQ(decodes(l), c.valid) << c.what;
    }
}

// Counts from outside that overflow 32 bits in a length formula are refused, not wrapped
// into a small length that the message happens to have.
TEST(ZoneLayoutDecode, CountsThatOverflow32BitsAreRefused) {
    // A charted layout with no lists, and four spare bytes: exactly what a count whose length
    // product wraps to 4 in 32 bits would ask for.
    ZoneLayout l = fixtureLayout();
    // A charted layout may lack an arrival site, so the emptied message is still valid. The decode
    // below proves this before the counts are tampered with.
    l.flags = kLayoutCharted;
    l.rasters.clear();
    l.sites.clear();
    l.areas.clear();
    l.obstacles.clear();
    ZoneLayout out;
    ASSERT_TRUE(decodeZoneLayoutUpdate(zoneLayoutMessage(l), out));
    struct Case {
        const char* what;
        size_t offset;
        uint32_t count;
    };
    // Offsets 50, 54 and 58 hold the raster, site and area counts. For sites, 20 * 214748365 =
    // 4294967300, which is 2^32 + 4 and would become 4 in 32-bit arithmetic. The length must
    // therefore be computed in a wider type or the count bounded first.
    const Case cases[] = {
        {"sites: 20 x 0x0CCCCCCD", 54, 0x0CCCCCCDu},
        {"areas: 28 x 0x24924925", 58, 0x24924925u},
        {"rasters: 0xFFFFFFFF heads", 50, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // The builder serves here just to patch a field by offset; its bytes are replaced by the
        // encoded layout.
        MessageBuilder m(MessageType::ZoneLayoutUpdate, 0);
        m.bytes = zoneLayoutMessage(l);
        m.bytes.resize(m.bytes.size() + 4);
        m.u32(c.offset, c.count);
        EXPECT_FALSE(decodeZoneLayoutUpdate(m.bytes, out)) << c.what;
    }
}

TEST(ZoneLayoutRaster, TouchesAcrossTheWrapSeam) {
    ZoneLayout l = fixtureLayout();
    l.rasters[0].x0 = 2900;  // columns 0-3 cover 2900-3300, past the seam at 3000
    const ZoneRaster& r = l.rasters[0];
    // The blocking cell (column 2) covers 3100-3200, which wraps to -2900..-2800.
    l.flags = kLayoutWrapX;
    // The zone is 6000 wide, so 3100 - 6000 = -2900 gives the wrapped edge. The point -2950 is 50
    // units from it: a radius of 60 reaches the cell and 40 does not. Without the wrap flag the
    // same cell is found at its unwrapped place, 3150, and no longer at -2850.
    EXPECT_TRUE(l.touchesRaster(r, -2850, 150, 5));
    EXPECT_TRUE(l.touchesRaster(r, -2950, 150, 60));
    EXPECT_FALSE(l.touchesRaster(r, -2950, 150, 40));
    l.flags = 0;
    EXPECT_FALSE(l.touchesRaster(r, -2850, 150, 5));
    EXPECT_TRUE(l.touchesRaster(r, 3150, 150, 5));
}

// Builds the nine-byte head: magic, size code, a reserved zero, the all-charted flag and the tile
// count, low byte first. Size code 3 selects the 375 x 211 grid and 1 the 750 x 422 grid. The
// count is written as given, so callers can make it disagree with the tiles that follow.
std::vector<uint8_t> chartHead(uint8_t sizeCode, uint8_t allCharted, uint16_t tiles) {
    std::vector<uint8_t> e = {'Z',
                              'V',
                              'C',
                              '1',
                              sizeCode,
                              0,
                              allCharted,
                              static_cast<uint8_t>(tiles),
                              static_cast<uint8_t>(tiles >> 8)};
    return e;
}

// Appends one tile of 16 x 16 cells: index, full flag and, unless full, a 32-byte bitmap. Bits run
// row by row from the lowest, so bit 53 is row 3, column 5, stored in byte 6 as bit 5. The default
// SIZE_MAX leaves the bitmap empty, and a full tile ignores bitToSet.
void addTile(std::vector<uint8_t>& e, uint16_t index, bool full, size_t bitToSet = SIZE_MAX) {
    e.push_back(static_cast<uint8_t>(index));
    e.push_back(static_cast<uint8_t>(index >> 8));
    e.push_back(full ? 1 : 0);
    if (full) return;
    std::array<uint8_t, 32> bitmap{};
    if (bitToSet != SIZE_MAX) bitmap[bitToSet / 8] = static_cast<uint8_t>(1u << (bitToSet % 8));
    e.insert(e.end(), bitmap.begin(), bitmap.end());
}

TEST(ChartMask, AllChartedSetsEveryCellAndNoBitPastTheLast) {
    ZoneChartMask m;
    ASSERT_TRUE(decodeChartMask(chartHead(3, 1, 0), m));
    // 375 * 211 = 79125 cells need 1237 words of 64 bits. The last word holds 79125 % 64 = 21
    // cells, so its upper 43 bits must stay clear or they would count as cells outside the grid.
    EXPECT_EQ(m.chartedCount, 79125u);
    EXPECT_EQ(m.small, 1);
    ASSERT_EQ(m.words.size(), 1237u);
    EXPECT_EQ(m.words.back(), (uint64_t{1} << (79125 % 64)) - 1);
    ASSERT_TRUE(decodeChartMask(chartHead(1, 1, 0), m));
    EXPECT_EQ(m.chartedCount, 316500u);
    EXPECT_EQ(m.words.size(), 4946u);
}

TEST(ChartMask, TilesChartTheirCells) {
    // Tile 25 of the small grid is the second tile of the second row: cells x 16-31, y 16-31.
    auto e = chartHead(3, 0, 2);
    addTile(e, 1, true);
    // The small grid is 24 tiles wide, so 25 = 1 * 24 + 1. Its origin is cell (16, 16), which puts
    // this bit at cell (21, 19).
    addTile(e, 25, false, 3 * 16 + 5);  // row 3, column 5
    ZoneChartMask m;
    ASSERT_TRUE(decodeChartMask(e, m));
    EXPECT_EQ(m.chartedCount, 256u + 1u);
    EXPECT_TRUE(m.cell(16, 0));
    EXPECT_TRUE(m.cell(31, 15));
    EXPECT_TRUE(m.cell(21, 19));
    EXPECT_FALSE(m.cell(22, 19));
}

// A mask of the given grid with exactly the listed cells charted.
ZoneChartMask maskWith(bool small, std::initializer_list<std::pair<int64_t, int64_t>> cells) {
    const int64_t width = small ? 375 : 750;
    ZoneChartMask m;
    m.small = small ? 1 : 0;
    m.words.assign(small ? 1237 : 4946, 0);
    for (const auto& [x, y] : cells) {
        // Row-major bit index, as the lookups expect: cell (374, 210) of the small grid is 374 +
        // 210 * 375 = 79124, bit 20 of word 1236.
        const int64_t bit = x + y * width;
        m.words[static_cast<size_t>(bit / 64)] |= uint64_t{1} << (bit % 64);
        // Counts list items rather than bits, so the list must not name a cell twice.
        ++m.chartedCount;
    }
    return m;
}

TEST(ChartMask, CellsByGridPosition) {
    const ZoneChartMask wrapping = maskWith(false, {{749, 10}, {0, 421}});
    const ZoneChartMask bounded = maskWith(true, {{374, 210}});
    const ZoneChartMask empty;
    // The mask's small flag decides the limits. Column 375 exists in the wide grid, but in the
    // small one its bit index, 375, would be that of cell (0, 1), so each axis needs its own range
    // check. An empty mask has no words to index and must answer false first.
    struct Case {
        const char* about;
        const ZoneChartMask* mask;
        int64_t x, y;
        bool charted;
    } const cases[] = {
        {"the last column of the wide grid", &wrapping, 749, 10, true},
        {"its neighbour", &wrapping, 748, 10, false},
        {"one column past the wide grid, not the next row's first cell", &wrapping, 750, 10, false},
        {"the last row of the wide grid", &wrapping, 0, 421, true},
        {"below the wide grid", &wrapping, 0, 422, false},
        {"a negative column", &wrapping, -1, 10, false},
        {"a negative row", &wrapping, 0, -1, false},
        {"the last cell of the small grid", &bounded, 374, 210, true},
        {"past the small grid's width, though inside the wide one", &bounded, 375, 0, false},
        {"an empty mask", &empty, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mask->cell(c.x, c.y), c.charted) << c.about;
}

TEST(ChartMask, CellsUnderWorldPoints) {
    const ZoneChartMask wrapping = maskWith(false, {{749, 10}, {0, 10}, {375, 210}});
    const ZoneChartMask bounded = maskWith(true, {{374, 100}, {0, 0}});
    const ZoneChartMask empty;
    // Cells are 256 units wide and rows count up from the bottom edge, -54000 or -27000. The added
    // half cell aims at the middle of rows 10 and 100, away from rounding at a border.
    const float y10 = -54000 + 10.5f * 256;
    const float y100 = -27000 + 100.5f * 256;
    // Wide masks wrap in x: 96100 folds to -95900, which is 100 units into column 0. At the
    // centre, (1 + 96000) / 256 gives column 375 and (1 + 54000) / 256 row 210, while x = -1 falls
    // in column 374. Small masks do not wrap: exactly 48000 still counts as the last column, and
    // half a unit more is outside. Values that are not finite must be turned away before
    // conversion to an integer, which is undefined for them.
    struct Case {
        const char* about;
        const ZoneChartMask* mask;
        float x, y;
        bool charted;
    } const cases[] = {
        {"x = 96000 in a wrapping zone uses the last column", &wrapping, 96000, y10, true},
        {"wrapping x just inside the far edge", &wrapping, 95990, y10, true},
        {"wrapping x past the far edge folds to the first column", &wrapping, 96100, y10, true},
        {"wrapping x one whole zone over", &wrapping, 95990 - 192000, y10, true},
        {"the wrapping zone's centre", &wrapping, 1, 1, true},
        {"beside the centre", &wrapping, -1, 1, false},
        {"bounded last column", &bounded, 47990, y100, true},
        {"bounded exactly at the edge uses the last column", &bounded, 48000, y100, true},
        {"bounded just past the edge", &bounded, 48000.5f, y100, false},
        {"bounded far corner", &bounded, -48000, -27000, true},
        {"bounded below the bottom edge", &bounded, -48000, -27000.5f, false},
        {"not a number", &bounded, NAN, y100, false},
        {"infinite", &wrapping, INFINITY, y10, false},
        {"an empty mask", &empty, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mask->isSetAt(c.x, c.y), c.charted) << c.about;
}

TEST(ChartMask, EncodingsRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> encoding;
        bool valid;
    };
    // Takes the head's tile count from the list, so the count agrees with the body and a refusal
    // comes from the tiles themselves. The bit applies to tiles that are not full.
    auto withTiles = [](std::vector<std::pair<uint16_t, bool>> tiles, size_t bit = SIZE_MAX) {
        auto e = chartHead(3, 0, static_cast<uint16_t>(tiles.size()));
        for (auto [index, full] : tiles)
            addTile(e, index, full, bit);
        return e;
    };
    auto extra = chartHead(3, 0, 0);
    extra.push_back(0);
    auto badMagic = chartHead(3, 1, 0);
    badMagic[3] = '2';
    auto badReserved = chartHead(3, 1, 0);
    badReserved[5] = 1;
    // Tile 23 is the last of the first row: its columns 7-15 lie past column 374.
    const Case cases[] = {
        {"all charted with a tile count of 1", chartHead(3, 1, 1), false},
        {"size code 2", chartHead(2, 1, 0), false},
        {"wrong magic", badMagic, false},
        {"reserved byte set", badReserved, false},
        {"bytes after the last tile", extra, false},
        {"no tiles", chartHead(3, 0, 0), true},
        {"tile indices not increasing", withTiles({{5, true}, {5, true}}), false},
        {"tile index 336 of the small grid", withTiles({{336, true}}), false},
        {"tile count above 336", chartHead(3, 0, 337), false},
        {"bitmap bit beyond column 374", withTiles({{23, false}}, 7), false},
        {"bitmap bit at column 374", withTiles({{23, false}}, 6), true},
        {"full tile over the edge", withTiles({{23, true}}), true},
        {"full flag 2",
         [] {
             // Writes the three tile bytes by hand because addTile can produce no flag but 0 or 1.
             auto e = chartHead(3, 0, 1);
             e.insert(e.end(), {0, 0, 2});
             return e;
         }(),
         false},
        {"bitmap cut short",
         [] {
             auto e = chartHead(3, 0, 1);
             addTile(e, 0, false, 0);
             e.pop_back();
             return e;
         }(),
         false},
    };
    for (const Case& c : cases) {
        ZoneChartMask m;
        // A marker value: a decoder that wrote to the mask before checking the whole encoding
        // would change it.
        m.chartedCount = 99;
        const bool ok = decodeChartMask(c.encoding, m);
        EXPECT_EQ(ok, c.valid) << c.what;
        if (!ok) {
            EXPECT_EQ(m.chartedCount, 99u) << c.what << ": left as it was";
        }
    }
    ZoneChartMask edge;
    ASSERT_TRUE(decodeChartMask(withTiles({{23, true}}), edge));
    EXPECT_EQ(edge.chartedCount, 7u * 16u);  // columns 368-374 of rows 0-15
}

TEST(ChartMask, NoChartedCellLeavesAnEmptyMask) {
    auto e = chartHead(3, 0, 1);
    addTile(e, 0, false);
    ZoneChartMask m;
    // Starts false so that true must come from the decoder. With no words kept, this output still
    // tells the caller which grid the encoding declared.
    bool small = false;
    ASSERT_TRUE(decodeChartMask(e, m, &small));
    EXPECT_TRUE(m.words.empty());
    EXPECT_EQ(m.chartedCount, 0u);
    EXPECT_TRUE(small);
}

// Joins the parts in image order: a 4-byte message length, the layout message, then the mask
// encoding. The length tells the decoder where the mask begins.
std::vector<uint8_t> layoutImage(const ZoneLayout& l, std::span<const uint8_t> mask) {
    const auto message = zoneLayoutMessage(l);
    MessageBuilder image(MessageType::ZoneLayoutUpdate, 0);
    image.bytes.assign(4 + message.size() + mask.size(), 0);
    image.u32(0, static_cast<uint32_t>(message.size()));
    image.raw(4, message).raw(4 + message.size(), mask);
    return image.bytes;
}

ZoneLayout chartedLayout() {
    ZoneLayout l = fixtureLayout();
    l.flags = kLayoutCharted;
    // These halves match the small grid: 2 * 48000 = 96000 = 375 * 256, and 54000 needs 211 rows
    // of 256. The zone only grows, so the fixture's objects stay inside it.
    l.halfWidth = 48000;
    l.halfHeight = 27000;
    return l;
}

TEST(ZoneLayoutImage, DecodesTheLayoutAndItsMask) {
    ZoneLayout layout;
    ZoneChartMask mask;
    ASSERT_TRUE(
        decodeZoneLayoutImage(layoutImage(chartedLayout(), chartHead(3, 1, 0)), layout, mask));
    EXPECT_EQ(layout.halfWidth, 48000);
    EXPECT_EQ(mask.chartedCount, 79125u);

    struct Case {
        const char* what;
        std::function<void(ZoneLayout&)> change;
        uint8_t sizeCode;
    };
    // Each half of these images is built in a readable form; the refusal is about how they fit
    // together. A half width of 47000, for instance, gives 94000 units, short of the 96000 that
    // 375 columns span.
    const Case refused[] = {
        {"uncharted layout", [](ZoneLayout& l) { l.flags = 0; }, 3},
        {"large mask for zone class 0", [](ZoneLayout&) {}, 1},
        {"mask grid not the zone's size", [](ZoneLayout& l) { l.halfWidth = 47000; }, 3},
    };
    for (const Case& c : refused) {
        ZoneLayout l = chartedLayout();
        c.change(l);
        EXPECT_FALSE(
            decodeZoneLayoutImage(layoutImage(l, chartHead(c.sizeCode, 1, 0)), layout, mask))
            << c.what;
    }
    // A zone with nothing charted yet: the mask is empty, and the grid the encoding declares
    // still has to fit the zone.
    ASSERT_TRUE(
        decodeZoneLayoutImage(layoutImage(chartedLayout(), chartHead(3, 0, 0)), layout, mask));
    EXPECT_TRUE(mask.words.empty());
    EXPECT_FALSE(
        decodeZoneLayoutImage(layoutImage(chartedLayout(), chartHead(1, 0, 0)), layout, mask));

    auto cut = layoutImage(chartedLayout(), chartHead(3, 1, 0));
    cut[0] = 0xFF;  // a length past the image
    EXPECT_FALSE(decodeZoneLayoutImage(cut, layout, mask));
}

}  // namespace
}  // namespace halcyra
