// Where a kept window's frame differs from the last one: the pixels a draw can reach, the damage of
// two recorded frames (only the triangles that moved or whose shape stream changed, the texels
// written anew where they are composited, whole when the frames cannot be compared), and the
// tiles that cover it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "platform/gpu/frame_record.h"

namespace halcyra::platform {

// gtest finds this printer through the namespace of FrameRect, so it must stay outside the unnamed
// namespace below. It makes a failed comparison readable.
void PrintTo(const FrameRect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr FrameRect kWhole{0, 0, kW, kH};

// What both frames' draws draw with.
const int kProgram = 0;

// A vertex as the triangle pipeline has it: the position first, then a colour.
struct Vertex {
    float x, y;
    float r, g, b, a;
};
// Six floats, 24 bytes with 4-byte floats. Draws and bounds step through the vertex bytes by this
// amount, with the position at offset 0.
constexpr uint32_t kStride = sizeof(Vertex);

// What a disc or ring carries beside each vertex of its covering triangles, in a stream of its own.
struct Shape {
    float radius, thickness;
};
constexpr uint32_t kShapeStride = sizeof(Shape);
const int kShapeBuffer = 0;

// Pixels to device coordinates.
Vertex at(float px, float py, float shade = 1.0f) {
    // The y axis is flipped, as pixel rows count downwards and device coordinates upwards. Pixel
    // (320, 240) becomes (0, 0), and (10, 15) becomes (-0.96875, 0.9375).
    return {px / kW * 2.0f - 1.0f, 1.0f - py / kH * 2.0f, shade, shade, shade, 1.0f};
}

// Builds a frame record by hand. Each helper appends one command in drawing order and returns the
// frame, so calls can be chained.
struct Frame {
    FrameRecord record;
    Frame() {
        record.width = kW;
        record.height = kH;
        // Every frame starts with a clear of the whole target, because a frame without one depends
        // on what was there before and is damaged whole.
        FrameCommand& clear = record.commands.emplace_back();
        clear.op = FrameOp::Clear;
        clear.bounds = kWhole;
    }
    Frame& draw(std::initializer_list<Vertex> vertices, uint64_t texture = 0) {
        FrameCommand c;
        c.op = FrameOp::Draw;
        c.program = &kProgram;
        c.texture = texture;
        c.count = static_cast<uint32_t>(vertices.size());
        c.stride = kStride;
        c.positionOffset = 0;
        // The offset must be read before the vertices are appended, while the end of the data is
        // still where they will begin.
        c.dataOffset = record.data.size();
        c.dataBytes = vertices.size() * kStride;
        for (const Vertex& v : vertices) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&v);
            record.data.insert(record.data.end(), bytes, bytes + kStride);
        }
        // The bounds come last, since drawnVertices reads the bytes back from the record and they
        // have to be there already.
        c.bounds = drawBounds(record.drawnVertices(c), kStride, 0, kW, kH);
        record.commands.push_back(c);
        return *this;
    }
    // A draw whose vertices are read with a shape stream beside them, one shape a vertex.
    Frame& drawShapes(std::initializer_list<Vertex> vertices, std::initializer_list<Shape> shapes) {
        // The plain draw adds the command and its vertices, and the command is then amended in
        // place. The reference stays valid because only the data grows after it, not the command
        // list.
        draw(vertices);
        FrameCommand& c = record.commands.back();
        c.besideCount = 1;
        // At this point the data ends with the vertices, so the shape stream starts directly
        // behind them.
        c.beside[0] = {&kShapeBuffer, kShapeStride, record.data.size(),
                       shapes.size() * kShapeStride};
        for (const Shape& s : shapes) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
            record.data.insert(record.data.end(), bytes, bytes + kShapeStride);
        }
        return *this;
    }
    // A write changes a texture and no pixel of the target by itself, so no bounds are given; it
    // shows only where the texture is composited. The hash stands for the pixels written.
    Frame& write(uint64_t texture, FrameRect texels, uint64_t pixels) {
        FrameCommand& c = record.commands.emplace_back();
        c.op = FrameOp::Write;
        c.texture = texture;
        c.rect = texels;
        c.pixelHash = pixels;
        return *this;
    }
    Frame& composite(uint64_t texture, FrameRect place, uint64_t version = 0) {
        FrameCommand& c = record.commands.emplace_back();
        c.op = FrameOp::Composite;
        c.texture = texture;
        // The version tells of texture changes that no recorded write accounts for.
        c.textureVersion = version;
        c.rect = place;
        // The place may reach beyond the target, but the bounds hold only the part that is on it.
        c.bounds = intersection(place, kWhole);
        return *this;
    }
};

// Two triangles: a quad of pixels (x, y, w, h) in one shade.
Frame& quad(Frame& f, float x, float y, float w, float h, float shade = 1.0f) {
    // Both triangles share the diagonal from the top left to the bottom right, and both must be
    // damaged for the whole quad to be covered.
    return f.draw({at(x, y, shade), at(x + w, y, shade), at(x + w, y + h, shade), at(x, y, shade),
                   at(x + w, y + h, shade), at(x, y + h, shade)});
}

// The union of what is damaged, for tests that care where, not in how many pieces.
FrameRect damageOf(const Frame& before, const Frame& now) {
    std::vector<FrameRect> damage;
    frameDamage(&before.record, now.record, &damage);
    // Starts empty, so two equal frames return an empty rectangle, which is what a case with {}
    // expects.
    FrameRect all;
    for (const FrameRect& r : damage)
        all = boundingUnion(all, r);
    return all;
}

// Two frames and the union of the damage between them.
struct DamageCase {
    // Both frames are built in place and begin with their clear, so a case adds only what it draws
    // after that.
    const char* name;
    Frame before, now;
    FrameRect expected;
};

// Bounds are rounded outwards and widened by one pixel. For the first case x runs from 10 to 42.5,
// which gives 9 to 44, a width of 35; y runs from 15 to 45, which gives 14 to 46, a height of 32.
TEST(DrawBounds, ThePixelsATriangleCanReachWithAPixelToSpare) {
    // Pixel coordinates whose device coordinates are exact binary fractions.
    const Vertex inside[] = {at(10, 15), at(42.5f, 15), at(10, 45)};
    // Reaches past all four sides, so the result must be cut to the target.
    const Vertex past[] = {at(-50, -50), at(700, 10), at(10, 500)};
    // Comparisons with NaN are false, so a plain minimum and maximum could drop this vertex
    // unnoticed. The whole target is expected instead.
    const Vertex broken[] = {at(10, 20), {NAN, 0, 0, 0, 0, 0}, at(10, 41)};
    struct Case {
        const char* name;
        const Vertex* vertices;
        size_t count;
        FrameRect expected;
    } cases[] = {
        {"inside", inside, 3, {9, 14, 35, 32}},
        {"beyond the target", past, 3, kWhole},
        {"not a number", broken, 3, kWhole},
        {"no vertices", inside, 0, {}},
    };
    for (const Case& c : cases) {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(c.vertices),
                                             c.count * kStride);
        EXPECT_EQ(drawBounds(bytes, kStride, 0, kW, kH), c.expected) << c.name;
    }
}

TEST(FrameDamage, FramesThatCannotBeComparedAreDamagedWhole) {
    Frame before, now;
    quad(before, 10, 10, 20, 20);
    quad(now, 10, 10, 20, 20);
    // The same vector serves every call, so frameDamage must replace its contents. The last check
    // shows it: the vector still holds the whole target and has to come back empty.
    std::vector<FrameRect> damage;

    frameDamage(nullptr, now.record, &damage);
    EXPECT_EQ(damage, std::vector<FrameRect>{kWhole}) << "no last frame";

    Frame smaller = before;
    // The commands stay the same and only the recorded width differs, so the size alone must rule
    // out a comparison.
    smaller.record.width = kW / 2;
    frameDamage(&smaller.record, now.record, &damage);
    EXPECT_EQ(damage, std::vector<FrameRect>{kWhole}) << "another size";

    Frame uncleared = now;
    // The first command is the clear from the constructor; the quad remains and now lies over
    // unknown content.
    uncleared.record.commands.erase(uncleared.record.commands.begin());
    frameDamage(&before.record, uncleared.record, &damage);
    EXPECT_EQ(damage, std::vector<FrameRect>{kWhole}) << "drawn over what was there";

    frameDamage(&before.record, now.record, &damage);
    EXPECT_TRUE(damage.empty()) << "the same frame";
}

TEST(FrameDamage, OnlyTheTrianglesThatDifferAreDamaged) {
    // One batch of a quad and a triangle far apart; in the next frame the quad moves right by 5
    // pixels, and the triangle takes another shade.
    Frame before, now;
    // The 15 vertices make five triangles in a single draw: a quad that stays, a quad that moves
    // and a lone triangle. Differences must therefore be found inside one command.
    before.draw({at(10, 10), at(30, 10), at(30, 30), at(10, 10), at(30, 30), at(10, 30),
                 at(200, 105), at(220, 105), at(220, 120), at(200, 105), at(220, 120), at(200, 120),
                 at(400, 300), at(420, 300), at(420, 315)});
    now.draw({at(10, 10), at(30, 10), at(30, 30), at(10, 10), at(30, 30), at(10, 30), at(205, 105),
              at(225, 105), at(225, 120), at(205, 105), at(225, 120), at(205, 120),
              at(400, 300, 0.5f), at(420, 300, 0.5f), at(420, 315, 0.5f)});
    std::vector<FrameRect> damage;
    frameDamage(&before.record, now.record, &damage);
    FrameRect middle, last;
    // The number of rectangles is left open, so they are gathered into two unions, split at y =
    // 200 between the moved quad and the triangle.
    for (const FrameRect& r : damage) {
        EXPECT_TRUE(intersection(r, {0, 0, 40, 40}).empty()) << "the first quad did not change";
        (r.y < 200 ? middle : last) = boundingUnion(r.y < 200 ? middle : last, r);
    }
    // Both the old and the new place count: x from 200 to 220 and from 205 to 225 gives 199 to 226
    // with the spare pixel, a width of 27.
    EXPECT_EQ(middle, (FrameRect{199, 104, 27, 17}));
    // Only the shade changed here, so the triangle is damaged where it stands, from 399 to 421
    // across.
    EXPECT_EQ(last, (FrameRect{399, 299, 22, 17}));
}

TEST(FrameDamage, ATriangleWhoseShapeStreamAloneDiffersIsDamagedWhereItLies) {
    // Two covering triangles far apart whose positions stay; what changes is read beside them.
    const auto covers = [](Frame& f, std::initializer_list<Shape> shapes) {
        // Both triangles go into one draw with six shapes, one a vertex, so a change in the last
        // three shapes must touch the second triangle alone.
        f.drawShapes({at(10, 15), at(30, 15), at(10, 45), at(200, 105), at(220, 105), at(220, 120)},
                     shapes);
    };
    const Shape o{8, 3}, thin{8, 1};
    std::vector<DamageCase> cases(4);
    cases[0].name = "the same shapes";
    covers(cases[0].before, {o, o, o, o, o, o});
    covers(cases[0].now, {o, o, o, o, o, o});
    cases[0].expected = {};
    cases[1].name = "the second ring thinner";
    covers(cases[1].before, {o, o, o, o, o, o});
    covers(cases[1].now, {o, o, o, thin, thin, thin});
    cases[1].expected = {199, 104, 22, 17};
    cases[2].name = "one vertex of the first shape";
    covers(cases[2].before, {o, o, o, o, o, o});
    covers(cases[2].now, {o, thin, o, o, o, o});
    // One differing vertex is enough to damage its whole triangle, because the value is spread
    // across it: x from 10 to 30 gives 9 to 31, and y from 15 to 45 gives 14 to 46.
    cases[2].expected = {9, 14, 22, 32};
    cases[3].name = "read with and without the stream";
    covers(cases[3].before, {o, o, o, o, o, o});
    covers(cases[3].now, {o, o, o, o, o, o});
    // The shape bytes stay in the record and only the draw stops reading them. That makes it a
    // draw of another state, so both triangles are damaged: x from 9 to 221, y from 14 to 121.
    cases[3].now.record.commands.back().besideCount = 0;
    cases[3].expected = {9, 14, 212, 107};
    for (const DamageCase& c : cases)
        EXPECT_EQ(damageOf(c.before, c.now), c.expected) << c.name;
}

TEST(FrameDamage, DrawsOfAnotherStateOrWithoutCounterpartDamageWhereTheyDraw) {
    std::vector<DamageCase> cases(3);
    cases[0].name = "another texture";
    quad(cases[0].before, 10, 10, 20, 20).draw({at(100, 105), at(140, 105), at(100, 150)}, 7);
    quad(cases[0].now, 10, 10, 20, 20).draw({at(100, 105), at(140, 105), at(100, 150)}, 8);
    // The texture number differs while the vertices are equal, so the triangle is damaged and the
    // quad before it is not.
    cases[0].expected = {99, 104, 42, 47};
    cases[1].name = "a draw more in the middle";
    quad(cases[1].before, 10, 10, 20, 20);
    quad(cases[1].before, 300, 300, 20, 15);
    quad(cases[1].now, 10, 10, 20, 20);
    // The extra draw shifts the last quad from second to third place. That quad must still be
    // matched with its counterpart, or the damage would reach down to it.
    quad(cases[1].now, 100, 195, 10, 15);
    quad(cases[1].now, 300, 300, 20, 15);
    cases[1].expected = {99, 194, 12, 17};
    cases[2].name = "a draw less at the end";
    quad(cases[2].before, 10, 10, 20, 20);
    quad(cases[2].before, 300, 300, 20, 15);
    quad(cases[2].now, 10, 10, 20, 20);
    // The missing draw exists only in the earlier frame, so the damage lies where it used to be
    // and must now be painted over.
    cases[2].expected = {299, 299, 22, 17};
    for (const DamageCase& c : cases)
        EXPECT_EQ(damageOf(c.before, c.now), c.expected) << c.name;
}

TEST(FrameDamage, DrawingBeforeALaterClearOfTheWholeTargetShowsNowhere) {
    // A screen that covers the frame clears it again: what changed under it damages nothing,
    // while a texture written under it is still read after it.
    const auto wipe = [](Frame& f) {
        FrameCommand& c = f.record.commands.emplace_back();
        c.op = FrameOp::Clear;
        c.bounds = kWhole;
        // A lambda that returned the frame by plain auto would return a copy, and a composite
        // chained to it would be lost. The reference wrapper keeps the chain on the real frame.
        return std::ref(f);
    };
    const FrameRect place{100, 50, 300, 200};
    std::vector<DamageCase> cases(4);
    cases[0].name = "the drawing under the clear moved";
    quad(cases[0].before, 10, 10, 20, 20);
    quad(cases[0].now, 50, 10, 20, 20);
    wipe(cases[0].before);
    wipe(cases[0].now);
    quad(cases[0].before, 300, 300, 20, 15);
    quad(cases[0].now, 300, 300, 20, 15);
    // The quad moved by 40 pixels, but the later clear hides it in both frames.
    cases[0].expected = {};
    cases[1].name = "one draw more under the clear, the drawing over it moved";
    quad(cases[1].before, 10, 10, 20, 20);
    quad(cases[1].now, 10, 10, 20, 20);
    quad(cases[1].now, 200, 200, 20, 20);
    wipe(cases[1].before);
    wipe(cases[1].now);
    quad(cases[1].before, 300, 300, 20, 15);
    quad(cases[1].now, 305, 300, 20, 15);
    // The frames differ in their number of draws below the clear, yet the quads above it must
    // still be paired: x from 300 to 325 gives 299 to 326.
    cases[1].expected = {299, 299, 27, 17};
    cases[2].name = "a texture written under the clear with other pixels";
    cases[2].before.write(5, {10, 10, 40, 20}, 111);
    cases[2].now.write(5, {10, 10, 40, 20}, 222);
    wipe(cases[2].before).get().composite(5, place);
    wipe(cases[2].now).get().composite(5, place);
    // The write happens before the clear but is read after it, so it still counts. Texel (10, 10)
    // lands at the place plus 10 each way, which is (110, 60), with no spare pixel added.
    cases[2].expected = {110, 60, 40, 20};
    cases[3].name = "cleared again in one frame only";
    quad(cases[3].before, 10, 10, 20, 20);
    quad(cases[3].now, 10, 10, 20, 20);
    wipe(cases[3].now);
    // The last clear wipes the quad in the new frame only. It was visible before, so the damage is
    // its old place, 10 to 30 widened to 9 to 31.
    cases[3].expected = {9, 9, 22, 22};
    for (const DamageCase& c : cases)
        EXPECT_EQ(damageOf(c.before, c.now), c.expected) << c.name;
}

TEST(FrameDamage, TexelsWrittenAnewAreDamagedWhereTheTextureIsComposited) {
    const FrameRect place{100, 50, 300, 200};
    std::vector<DamageCase> cases(5);
    cases[0].name = "the same pixels written again";
    cases[0].before.write(5, {10, 10, 40, 20}, 111).composite(5, place);
    cases[0].now.write(5, {10, 10, 40, 20}, 111).composite(5, place);
    cases[0].expected = {};
    cases[1].name = "other pixels";
    cases[1].before.write(5, {10, 10, 40, 20}, 111).composite(5, place);
    cases[1].now.write(5, {10, 10, 40, 20}, 222).composite(5, place);
    cases[1].expected = {110, 60, 40, 20};
    cases[2].name = "written in this frame only, the drawing after it in step";
    quad(cases[2].before, 500, 400, 10, 10).composite(5, place);
    quad(cases[2].now, 500, 400, 10, 10).write(5, {0, 190, 300, 30}, 333).composite(5, place);
    // Texel rows 190 to 220 are written but only 200 are composited, so 10 rows remain, from y =
    // 50 + 190 = 240. The quad drawn before the write is equal in both frames and adds nothing.
    cases[2].expected = {100, 240, 300, 10};
    cases[3].name = "written twice";
    cases[3].before.write(5, {10, 10, 40, 20}, 111).composite(5, place);
    cases[3].now.write(5, {10, 10, 40, 20}, 111).write(5, {0, 0, 4, 4}, 444).composite(5, place);
    // The first write matches, but the second has no counterpart. The whole place is damaged, and
    // not just the 4 by 4 texels.
    cases[3].expected = place;
    cases[4].name = "changed where no recorded write did";
    cases[4].before.composite(5, place, 1);
    cases[4].now.composite(5, place, 2);
    // Only the version differs, and nothing tells which texels changed, so the whole place has to
    // be drawn again.
    cases[4].expected = place;
    for (const DamageCase& c : cases)
        EXPECT_EQ(damageOf(c.before, c.now), c.expected) << c.name;
}

TEST(CoverDamage, WholeTilesFromTheTopLeftAtMostTheLimitAndWholeFromHalf) {
    // Tiles are 64 pixels wide and high, so the target has 10 columns and 7.5 rows, and the bottom
    // row is only 32 high. The L touches three tiles above and one below, which makes two
    // rectangles. With a limit of 2, tiles in columns 0, 3 and 6 become 0 to 256 and 384 to 448,
    // joining the first two across the gap.
    struct Case {
        const char* name;
        std::vector<FrameRect> damage;
        size_t limit;
        std::vector<FrameRect> expected;
    } cases[] = {
        {"nothing", {}, 8, {}},
        {"inside one tile", {{70, 5, 3, 3}}, 8, {{64, 0, 64, 64}}},
        {"two in one tile", {{70, 5, 3, 3}, {100, 50, 3, 3}}, 8, {{64, 0, 64, 64}}},
        {"the bottom right, cut at the edges", {{630, 470, 20, 20}}, 8, {{576, 448, 64, 32}}},
        {"across two tiles", {{60, 10, 10, 10}}, 8, {{0, 0, 128, 64}}},
        {"an L of tiles",
         {{10, 10, 120, 10}, {10, 70, 10, 10}},
         8,
         {{0, 0, 192, 64}, {0, 64, 64, 64}}},
        {"too many apart",
         {{0, 0, 1, 1}, {200, 0, 1, 1}, {400, 0, 1, 1}},
         2,
         {{0, 0, 256, 64}, {384, 0, 64, 64}}},
        {"half the target", {{0, 0, 640, 240}}, 8, {kWhole}},
    };
    for (const Case& c : cases) {
        std::vector<FrameRect> cover;
        coverDamage(c.damage, kW, kH, 64, c.limit, &cover);
        // The order of the rectangles is compared as well, so the cover must come out from the top
        // left in every case.
        EXPECT_EQ(cover, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace halcyra::platform
