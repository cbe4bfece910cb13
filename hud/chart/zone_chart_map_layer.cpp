/*
 * Paints the chart's ground: uncharted cells, terrain region, raster cells and blobs. walkMapLayer
 * alone decides what is drawn and in which order, and hands the shapes to callbacks.
 * drawChartMapLayer offers queueMapLayer to drawShapePicture under a key made from the content and
 * the map's size, and falls back to drawDirectly when that returns false. Anything new that
 * changes the look of the walk must also enter the key, or two different looks would share one.
 */
#include "hud/chart/zone_chart_map_layer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "client/game_client.h"
#include "hud/chart/zone_chart_style.h"
#include "net/messages/zone_layout.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/world/shape_pictures.h"
#include "render/world/world_markers.h"

namespace halcyra {

namespace {

using namespace chart_style;

// Bits are packed 64 to a word, lowest first: bit 70 is bit 6 of word 1. A bit past the end reads
// as uncharted, so an empty mask covers the whole grid.
bool maskBit(const ZoneChartMask& mask, uint32_t bit) {
    const size_t word = bit / 64;
    return word < mask.words.size() && ((mask.words[word] >> (bit % 64)) & 1u);
}

// Walks the layer's shapes in drawing order. `rect`, `triangle`, `line` and `disc` take them in
// client pixels, so the picture and the direct drawing show the same cells.
template <typename Rect, typename Triangle, typename Line, typename Disc>
void walkMapLayer(const GameClient* client, const ChartMapRect& m, const ZoneLayout& layout,
                  bool charted, Rect rect, Triangle triangle, Line line, Disc disc) {
    if (charted) {
        const ZoneChartMask& mask = client->network.zoneChartMask();
        // The flag selects the grid and the world size together; reading the words with the other
        // column count would scramble the rows.
        const bool bounded = mask.small != 0;
        const uint32_t columns = bounded ? kBoundedColumns : kWrappingColumns;
        const uint32_t rows = bounded ? kBoundedRows : kWrappingRows;
        const float W = bounded ? kBoundedWorldWidth : kWrappingWorldWidth;
        const float H = bounded ? kBoundedWorldHeight : kWrappingWorldHeight;
        for (uint32_t row = 0; row < rows; ++row) {
            const float y0 = row * kMaskCell - 0.5f * H;
            // The last row is cut at the world's edge. With cells of 100 and H 250, row 2 runs
            // from 200 to 250, which is 75 to 125 once centred on the origin.
            const float y1 = std::min(row * kMaskCell + kMaskCell, H) - 0.5f * H;
            uint32_t c = 0;
            while (c < columns) {
                if (maskBit(mask, c + row * columns)) {
                    ++c;
                    continue;
                }
                // Neighbouring uncharted cells merge into one rectangle, which saves shapes. For
                // bits 1, 0, 0, 1 the run starts at c0 = 1 and stops at c = 3, covering columns 1
                // and 2.
                const uint32_t c0 = c;
                while (c < columns && !maskBit(mask, c + row * columns))
                    ++c;
                const Vec2 a = chartWorldToScreen(m, {c0 * kMaskCell - 0.5f * W, y0});
                const Vec2 b = chartWorldToScreen(m, {std::min(c * kMaskCell, W) - 0.5f * W, y1});
                rect(a, b, kUncharted);
            }
        }
    }
    const float u = uiScale(client);
    // The region data carries the zone it was made for. Without this test, the terrain of another
    // zone could be drawn over the current one.
    if (client->zoneRegionKey.zoneId == currentZoneId(client)) {
        for (const ZoneRegionTriangle& t : client->zoneRegionTriangles)
            triangle(chartWorldToScreen(m, t[0]), chartWorldToScreen(m, t[1]),
                     chartWorldToScreen(m, t[2]), kTerrainFill);
        for (const ZoneRegionSegment& s : client->zoneRegionOutline)
            line(chartWorldToScreen(m, s[0]), chartWorldToScreen(m, s[1]), kTerrainLineWidth * u,
                 kTerrain);
    }
    for (const ZoneRaster& r : layout.rasters) {
        const float side = r.cellSize * m.s;
        for (uint32_t row = 0; row < r.rows; ++row) {
            for (uint32_t col = 0; col < r.columns; ++col) {
                const size_t index = static_cast<size_t>(row) * r.columns + col;
                // A raster with fewer cells than rows times columns reads as empty past its end.
                // The index is computed as size_t so that a large raster does not wrap.
                if (index >= r.cells.size() || r.cells[index] == 0) continue;
                const Vec2 p =
                    chartWorldToScreen(m, {r.x0 + r.cellSize * col, r.y0 + r.cellSize * row});
                rect(p, {p.x + side, p.y + side}, kText);
            }
        }
    }
    // The blobs stand over the raster cells, as the overlay's circles stand over the batch.
    if (client->zoneRegionKey.zoneId == currentZoneId(client)) {
        for (const ZoneObstacle& blob : client->zoneRegionBlobs)
            disc(chartWorldToScreen(m, {blob.x, blob.y}),
                 std::max(blob.radius * m.s, kMarkerMinRadius * u), kText);
    }
}

// Draws the walk at its own client pixel positions, with no shift. The rectangle callback turns
// the two corners into a corner and a size.
void drawDirectly(GameClient* client, const ChartMapRect& m, const ZoneLayout& layout,
                  bool charted) {
    walkMapLayer(
        client, m, layout, charted,
        [client](Vec2 a, Vec2 b, const Color& c) {
            drawFilledRect(client, a, b.x - a.x, b.y - a.y, c);
        },
        [client](Vec2 a, Vec2 b, Vec2 c, const Color& k) { drawTriangle(client, a, b, c, k); },
        [client](Vec2 a, Vec2 b, float w, const Color& k) { drawLine2D(client, a, b, w, k); },
        [client](Vec2 c, float r, const Color& k) { drawCircle2D(client, c, r, k, 0.0f); });
}

// What queueMapLayer needs, passed through an untyped pointer. It refers to the caller's objects,
// so it is usable only while the drawShapePicture call runs.
struct PictureContext {
    const GameClient* client;
    ChartMapRect map;
    const ZoneLayout* layout;
    bool charted;
};

// Cells of one colour are filled as one polygon set; a run of the walk changes colour at most
// three times (uncharted, region, raster), so a set is closed whenever the colour changes.
void queueMapLayer(TextOverlay& painter, Vec2 anchor, const void* context) {
    const auto& p = *static_cast<const PictureContext*>(context);
    // The walk computes positions for the map's place on screen; this offset moves them to the
    // anchor. A map at (100, 50) with its anchor at (0, 0) shifts everything by (-100, -50).
    const float dx = anchor.x - p.map.x, dy = anchor.y - p.map.y;
    thread_local std::vector<ShapePoint> points;  // keeps its capacity between pictures
    // The buffer survives from the previous picture, so leftover points would otherwise join the
    // first set.
    points.clear();
    size_t corners = 0;
    Color colour{};
    // Hands over the collected points with the current corner count and colour, then empties the
    // buffer. With nothing collected it does nothing, so it can be called freely.
    auto close = [&] {
        if (!points.empty()) painter.addPolygonSet(points.data(), points.size(), corners, colour);
        points.clear();
    };
    auto open = [&](size_t n, const Color& c) {
        // A set has one corner count and one colour, so a change in either ends it. close must run
        // before the two are overwritten, because it still describes the old set.
        if (n != corners || c.r != colour.r || c.g != colour.g || c.b != colour.b ||
            c.a != colour.a)
            close();
        corners = n;
        colour = c;
    };
    walkMapLayer(
        p.client, p.map, *p.layout, p.charted,
        [&](Vec2 a, Vec2 b, const Color& c) {
            open(4, c);
            points.insert(points.end(), {{a.x + dx, a.y + dy},
                                         {b.x + dx, a.y + dy},
                                         {b.x + dx, b.y + dy},
                                         {a.x + dx, b.y + dy}});
        },
        [&](Vec2 a, Vec2 b, Vec2 c, const Color& k) {
            open(3, k);
            points.insert(points.end(),
                          {{a.x + dx, a.y + dy}, {b.x + dx, b.y + dy}, {c.x + dx, c.y + dy}});
        },
        [&](Vec2 a, Vec2 b, float w, const Color& k) {
            // Pending polygons go out before the line, and likewise before a circle below;
            // otherwise they would be queued later and cover it.
            close();
            painter.addLine(a.x + dx, a.y + dy, b.x + dx, b.y + dy, w, k);
        },
        [&](Vec2 c, float r, const Color& k) {
            close();
            painter.addCircle(c.x + dx, c.y + dy, r, 0.0f, k);
        });
    // Sends the last set. Without it, raster cells would be lost whenever no blob follows them.
    close();
}

// Folds one value into the running key. The result depends on the order, so the same values mixed
// in another sequence generally give a different key.
uint64_t mixKey(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Everything the layer's look depends on but the map's place, which the picture key adds.
uint64_t layerContentKey(const GameClient* client, const ZoneLayout& layout, bool charted) {
    uint64_t h = mixKey(0x6d61706c61796572ull, charted ? 1 : 0);
    if (charted) {
        const ZoneChartMask& mask = client->network.zoneChartMask();
        // The grid size is mixed in because the same words stand for different cells in the other
        // grid. Mixing every word means each newly charted cell changes the key.
        h = mixKey(h, mask.small);
        for (uint64_t w : mask.words)
            h = mixKey(h, w);
    }
    // The same test as in the walk, so the key also changes when the region of the current zone
    // arrives or goes stale.
    const bool region = client->zoneRegionKey.zoneId == currentZoneId(client);
    h = mixKey(h, region ? 1 : 0);
    if (region) {
        const ZoneRegionKey& k = client->zoneRegionKey;
        h = mixKey(mixKey(mixKey(h, k.layoutId), static_cast<uint32_t>(k.zoneId)), k.revision);
    }
    h = mixKey(mixKey(h, layout.layoutId), layout.instanceId);
    // Raster cells are not hashed themselves; the layout's id, instance and revision stand for
    // them.
    h = mixKey(h, client->network.zoneLayoutRevision());
    return h;
}

}  // namespace

void drawChartMapLayer(GameClient* client, const ChartMapRect& map, const ZoneLayout& layout,
                       bool charted) {
    const PictureContext context{client, map, &layout, charted};
    // The map's width, height, scale and half extents shape the picture, and uiScale sets line
    // widths and the smallest blob. The position is left out and given as the anchor, so a map
    // that only moves keeps its key.
    const uint64_t key = pictureKey(layerContentKey(client, layout, charted),
                                    {map.w, map.h, map.s, map.hx, map.hy, uiScale(client)});
    if (drawShapePicture(client, key, {map.x, map.y}, queueMapLayer, &context)) return;
    drawDirectly(client, map, layout, charted);
}

}  // namespace halcyra
