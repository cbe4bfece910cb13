/*
 * Turns chart mask encodings into a bitset with one bit per grid cell, and answers whether a cell
 * or a zone position is charted. The layout image decoder reads the layout first, then hands the
 * bytes behind it to decodeChartMask and checks that both describe the same grid. Both decoders
 * build local objects and move them out only after the last check. Lookups choose the grid by the
 * mask's small flag and use the same bit index that decoding writes.
 */
#include "net/messages/chart_mask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "rules/byte_codec.h"

namespace halcyra {

namespace {

constexpr size_t kChartHeadSize = 9;
// The head plus the longest tile list of the large grid: 1269 tiles of 35 bytes (a two-byte index,
// the full flag and a 32-byte bitmap) make 44415, and the 9 bytes of head give 44424.
constexpr size_t kMaxChartEncodingSize = 44424;
constexpr size_t kTileBitmapSize = 32;
constexpr uint32_t kTileCells = 16;
constexpr uint8_t kSmallSizeCode = 3;
constexpr uint8_t kLargeSizeCode = 1;
constexpr uint32_t kMaxLayoutImageMessage = 524288;
constexpr float kChartCellSize = 256;

// Sets one cell, allocating the words at the first charted cell so that an encoding without
// one leaves the mask empty.
void chartCell(ZoneChartMask& mask, const ChartGrid& grid, uint32_t x, uint32_t y) {
    if (mask.words.empty()) {
        mask.words.assign(grid.words, 0);
        mask.small = grid.width == kSmallChartGrid.width ? 1 : 0;
    }
    // Cells are numbered row by row: in the 375-wide grid, x 10 and y 2 give 760, which is bit 56
    // of word 11.
    const uint32_t index = y * grid.width + x;
    uint64_t& word = mask.words[index / 64];
    const uint64_t bit = uint64_t{1} << (index % 64);
    if (!(word & bit)) ++mask.chartedCount;
    word |= bit;
}

}  // namespace

bool ZoneChartMask::cell(int64_t x, int64_t y) const {
    const ChartGrid& grid = small ? kSmallChartGrid : kLargeChartGrid;
    if (x < 0 || y < 0 || x >= grid.width || y >= grid.height || words.empty()) return false;
    const uint64_t bit = static_cast<uint64_t>(x + y * grid.width);
    // A mask whose words were cut short charts nothing past them.
    if (bit / 64 >= words.size()) return false;
    return ((words[bit / 64] >> (bit % 64)) & 1) != 0;
}

bool ZoneChartMask::isSetAt(float x, float y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const ChartGrid& grid = small ? kSmallChartGrid : kLargeChartGrid;
    const float halfX = grid.zoneWidth / 2;
    const float halfY = grid.zoneHeight / 2;
    if (small) {
        if (std::fabs(x) > halfX || std::fabs(y) > halfY) return false;
    } else {
        // The large zone wraps: the remainder brings a finite position to within half a zone of
        // the centre, so x 100000 becomes -92000 and falls in column 15.
        x = std::remainder(x, grid.zoneWidth);
        y = std::remainder(y, grid.zoneHeight);
    }
    // The far edge itself belongs to the last cell.
    const int64_t cx = std::min(static_cast<int64_t>((x + halfX) / kChartCellSize),
                                static_cast<int64_t>(grid.width) - 1);
    const int64_t cy = std::min(static_cast<int64_t>((y + halfY) / kChartCellSize),
                                static_cast<int64_t>(grid.height) - 1);
    return cell(cx, cy);
}

bool decodeChartMask(std::span<const uint8_t> encoding, ZoneChartMask& out, bool* small) {
    if (encoding.size() < kChartHeadSize || encoding.size() > kMaxChartEncodingSize) return false;
    if (std::memcmp(encoding.data(), "ZVC1", 4) != 0) return false;
    ByteReader in(encoding.subspan(4));
    const uint8_t sizeCode = in.u8();
    const uint8_t reserved = in.u8();
    const uint8_t allCharted = in.u8();
    const uint16_t tileCount = in.u16();
    if (sizeCode != kSmallSizeCode && sizeCode != kLargeSizeCode) return false;
    const ChartGrid& grid = sizeCode == kSmallSizeCode ? kSmallChartGrid : kLargeChartGrid;
    if (reserved != 0 || allCharted > 1 || tileCount > grid.tiles) return false;

    ZoneChartMask mask;
    if (allCharted) {
        if (tileCount != 0 || encoding.size() != kChartHeadSize) return false;
        // The small grid has 79125 cells, so 1236 full words are followed by one with only its low
        // 21 bits set.
        const uint32_t cells = grid.width * grid.height;
        mask.words.assign(grid.words, ~uint64_t{0});
        // The bits past the last cell stay clear.
        if (cells % 64 != 0) mask.words.back() = (uint64_t{1} << (cells % 64)) - 1;
        mask.chartedCount = cells;
        mask.small = sizeCode == kSmallSizeCode ? 1 : 0;
    } else {
        // Starting at -1 lets tile 0 pass; after that each index must be greater than the last,
        // which rules out duplicates and unordered tiles.
        int32_t previous = -1;
        for (uint16_t t = 0; t < tileCount; ++t) {
            const uint16_t index = in.u16();
            const uint8_t full = in.u8();
            if (!in.ok() || static_cast<int32_t>(index) <= previous || index >= grid.tiles ||
                full > 1)
                return false;
            previous = index;
            const std::span<const uint8_t> bitmap =
                full ? std::span<const uint8_t>{} : in.view(kTileBitmapSize);
            if (!in.ok()) return false;
            // Tiles run row by row too: in the small grid tile 25 is column 1, row 1, so its cells
            // start at 16, 16.
            const uint32_t baseX = (index % grid.tilesPerRow) * kTileCells;
            const uint32_t baseY = (index / grid.tilesPerRow) * kTileCells;
            for (uint32_t j = 0; j < kTileCells; ++j) {
                for (uint32_t k = 0; k < kTileCells; ++k) {
                    const uint32_t bitIndex = j * kTileCells + k;
                    const bool set = full || (bitmap[bitIndex / 8] >> (bitIndex % 8)) & 1;
                    if (!set) continue;
                    const uint32_t x = baseX + k, y = baseY + j;
                    if (x >= grid.width || y >= grid.height) {
                        // A full tile over the grid's edge only covers what lies inside; a
                        // bitmap that charts a cell outside the grid is damaged.
                        if (full) continue;
                        return false;
                    }
                    chartCell(mask, grid, x, y);
                }
            }
        }
        if (in.remaining() != 0) return false;
    }
    out = std::move(mask);
    // The mask's own small flag is set only along with charted cells, so a caller that needs the
    // grid of an empty mask must take it from here.
    if (small) *small = sizeCode == kSmallSizeCode;
    return true;
}

bool decodeZoneLayoutImage(std::span<const uint8_t> image, ZoneLayout& layout,
                           ZoneChartMask& mask) {
    if (image.size() < 4) return false;
    ByteReader in(image);
    const uint64_t length = in.u32();
    if (length > kMaxLayoutImageMessage || length > image.size() - 4) return false;
    ZoneLayout decoded;
    if (!decodeZoneLayoutUpdate(image.subspan(4, length), decoded)) return false;
    if (!(decoded.flags & kLayoutCharted)) return false;
    ZoneChartMask decodedMask;
    bool small = false;
    if (!decodeChartMask(image.subspan(4 + length), decodedMask, &small)) return false;
    // The grid is the one the encoding declares: a zone with nothing charted yet has an empty
    // mask but still a declared grid.
    if (small != (decoded.zoneClass == 0)) return false;
    const ChartGrid& grid = small ? kSmallChartGrid : kLargeChartGrid;
    // The half sizes are doubled before comparing, so each may be off by half a unit at most: a
    // half width of 48000.5 passes for the small grid, 48001 does not.
    if (std::fabs(2 * decoded.halfWidth - grid.zoneWidth) > 1 ||
        std::fabs(2 * decoded.halfHeight - grid.zoneHeight) > 1)
        return false;
    layout = std::move(decoded);
    mask = std::move(decodedMask);
    return true;
}

}  // namespace halcyra
