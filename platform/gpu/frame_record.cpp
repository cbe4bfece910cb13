/*
 * Compares the recorded commands of two frames and reduces their differences to a short list of
 * rectangles to repaint. frameDamage splits each record into writes and drawing, pairs the
 * commands of both frames and collects bounds where a pair differs, triangle by triangle for draws
 * of equal state. A changed texture write reaches the target through the drawing that reads that
 * texture. coverDamage then rounds such rectangles out to tiles and merges them down to a limit.
 * Vertex bytes are looked up in a command's own record, so the two must stay together.
 */
#include "platform/gpu/frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace halcyra::platform {

namespace {

bool sameBytes(const void* a, const void* b, size_t bytes) {
    return std::memcmp(a, b, bytes) == 0;
}

bool isWholeClear(const FrameCommand& command, int width, int height) {
    return command.op == FrameOp::Clear && command.bounds == FrameRect{0, 0, width, height};
}

FrameRect translated(const FrameRect& r, int dx, int dy) {
    return {r.x + dx, r.y + dy, r.width, r.height};
}

// Empty rectangles are dropped here, so callers may pass bounds that came out empty without
// checking them, and an empty list means no damage.
void add(std::vector<FrameRect>* damage, const FrameRect& r) {
    if (!r.empty()) damage->push_back(r);
}

// The writes and the drawing commands of a frame, each in order. Drawing before the frame's last
// clear of its whole target shows nowhere, so only the drawing from that clear on counts; writes
// count wherever they lie, for a texture written before the clear may be read after it.
void split(const FrameRecord& r, std::vector<const FrameCommand*>* writes,
           std::vector<const FrameCommand*>* draws) {
    writes->clear();
    draws->clear();
    // The clear at this index is itself kept among the draws, so a changed clear colour is found
    // like other differing drawing and damages the whole target.
    const size_t shown = lastWholeClear(r);
    for (size_t i = 0; i < r.commands.size(); ++i) {
        const FrameCommand& c = r.commands[i];
        if (c.op == FrameOp::Write)
            writes->push_back(&c);
        else if (i >= shown)
            draws->push_back(&c);
    }
}

// For each command of `now`, the index of its counterpart in `before`, or -1. Lists as long pair
// by place; otherwise the commands they begin and end with alike pair, and the rest between have
// no counterpart (one command more or less does not put the rest out of step).
template <typename Same>
void pairCommands(const std::vector<const FrameCommand*>& now,
                  const std::vector<const FrameCommand*>& before, Same same,
                  std::vector<ptrdiff_t>* pairs) {
    // Equal lengths pair by place without calling same, so a pair is no promise of equality and
    // callers must compare its two commands again.
    pairs->assign(now.size(), -1);
    if (now.size() == before.size()) {
        for (size_t i = 0; i < now.size(); ++i)
            (*pairs)[i] = static_cast<ptrdiff_t>(i);
        return;
    }
    const size_t shorter = std::min(now.size(), before.size());
    size_t head = 0;
    while (head < shorter && same(now[head], before[head])) {
        (*pairs)[head] = static_cast<ptrdiff_t>(head);
        ++head;
    }
    // The bound shorter - head keeps the tail from pairing a command the head already took. With A
    // X B C now and A B C before, the head pairs A, the tail pairs C and B, and X keeps -1.
    for (size_t tail = 1; tail <= shorter - head; ++tail) {
        const size_t i = now.size() - tail, j = before.size() - tail;
        if (!same(now[i], before[j])) break;
        (*pairs)[i] = static_cast<ptrdiff_t>(j);
    }
}

// Vertices first .. first + count - 1 of a stream's contents held at `offset` in the data, `bytes`
// long; empty when they do not lie within them.
std::span<const uint8_t> streamVertices(const std::vector<uint8_t>& data, const FrameCommand& draw,
                                        uint32_t stride, size_t offset, size_t bytes) {
    const size_t start = static_cast<size_t>(draw.first) * stride;
    const size_t drawn = static_cast<size_t>(draw.count) * stride;
    // The order of these tests matters: each subtraction runs only once the test before it has
    // shown that it cannot wrap below zero.
    if (offset > data.size() || bytes > data.size() - offset || start > bytes ||
        drawn > bytes - start) {
        return {};
    }
    return {data.data() + offset + start, drawn};
}

// The bytes of triangle `t` of a stream's vertices, `triangle` bytes each; empty past its end.
std::span<const uint8_t> triangleBytes(std::span<const uint8_t> vertices, size_t t,
                                       size_t triangle) {
    // Past the end the span is empty, which never equals a triangle that has bytes, so surplus
    // triangles of the longer draw count as different.
    const size_t at = t * triangle;
    if (at >= vertices.size()) return {};
    return vertices.subspan(at, std::min(triangle, vertices.size() - at));
}

bool sameSpans(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}

// The triangles of two draws of the same state compared one by one, in every stream: where one
// differs from its counterpart, or has none, both of them damage where their positions lie.
void addDifferingTriangles(const FrameRecord& current, const FrameCommand& c,
                           const FrameRecord& previous, const FrameCommand& p,
                           std::vector<FrameRect>* damage) {
    const std::span<const uint8_t> u = current.drawnVertices(c), v = previous.drawnVertices(p);
    const size_t triangle = static_cast<size_t>(c.stride) * 3;
    // Without a position the triangles cannot be located, so both draws are damaged whole. Leaving
    // here also keeps a zero triangle size out of the division below.
    if (c.positionOffset < 0 || triangle == 0) {
        add(damage, c.bounds);
        add(damage, p.bounds);
        return;
    }
    std::span<const uint8_t> besideNow[kFrameBesideStreams], besideBefore[kFrameBesideStreams];
    size_t besideTriangle[kFrameBesideStreams] = {};
    for (size_t s = 0; s < c.besideCount; ++s) {
        besideNow[s] = current.drawnBeside(c, s);
        besideBefore[s] = previous.drawnBeside(p, s);
        besideTriangle[s] = static_cast<size_t>(c.beside[s].stride) * 3;
    }
    const auto offset = static_cast<uint32_t>(c.positionOffset);
    // Rounds up and takes the longer draw, so a trailing partial triangle is compared too: at
    // stride 12 a triangle is 36 bytes, and 96 bytes against 72 give 3 rounds.
    const size_t triangles = (std::max(u.size(), v.size()) + triangle - 1) / triangle;
    for (size_t t = 0; t < triangles; ++t) {
        const std::span<const uint8_t> a = triangleBytes(u, t, triangle);
        const std::span<const uint8_t> b = triangleBytes(v, t, triangle);
        bool same = sameSpans(a, b);
        for (size_t s = 0; same && s < c.besideCount; ++s) {
            same = sameSpans(triangleBytes(besideNow[s], t, besideTriangle[s]),
                             triangleBytes(besideBefore[s], t, besideTriangle[s]));
        }
        if (same) continue;
        // The old and the new place are both damaged, since a moved triangle must be erased where
        // it was and drawn where it is. A missing counterpart has no vertices and adds nothing
        // when the position fits the stride.
        add(damage, drawBounds(a, c.stride, offset, current.width, current.height));
        add(damage, drawBounds(b, p.stride, offset, previous.width, previous.height));
    }
}

// Folds one word into the running hash; the rotation and multiplication make the result depend on
// the order of the words as well as their values.
uint64_t mixWord(uint64_t h, uint64_t word) {
    constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
    constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
    h ^= word * kPrime2;
    h = (h << 31) | (h >> 33);
    return h * kPrime1;
}

}  // namespace

FrameRect intersection(const FrameRect& a, const FrameRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch share no pixel: one ending at x = 10 and one starting there give
    // x1 == x0, hence the empty rectangle.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

FrameRect boundingUnion(const FrameRect& a, const FrameRect& b) {
    // An empty rectangle must not take part in the minimum, or a default one at 0,0 would stretch
    // the union to the target's corner.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

size_t lastWholeClear(const FrameRecord& record) {
    // Searches backwards, with i-- > 0 testing before it decrements, so index 0 is visited and an
    // unsigned i never wraps within the loop.
    for (size_t i = record.commands.size(); i-- > 0;)
        if (isWholeClear(record.commands[i], record.width, record.height)) return i;
    return 0;
}

std::span<const uint8_t> FrameRecord::drawnVertices(const FrameCommand& draw) const {
    return streamVertices(data, draw, draw.stride, draw.dataOffset, draw.dataBytes);
}

std::span<const uint8_t> FrameRecord::drawnBeside(const FrameCommand& draw, size_t stream) const {
    // Checks the stream against the array's size as well as besideCount, because the count is data
    // in the record and could exceed the array.
    if (stream >= draw.besideCount || stream >= kFrameBesideStreams) return {};
    const FrameStream& s = draw.beside[stream];
    return streamVertices(data, draw, s.stride, s.dataOffset, s.dataBytes);
}

// Vertex ranges, buffer, data offsets and bounds are left out on purpose: frameDamage compares
// those draws by triangle. The limit on besideCount keeps the loop below, and those of callers
// that rely on a true result, inside the beside array.
bool sameDrawState(const FrameCommand& x, const FrameCommand& y) {
    if (!(x.op == FrameOp::Draw && y.op == FrameOp::Draw && x.blend == y.blend &&
          x.program == y.program && x.layout == y.layout && x.sampler == y.sampler &&
          x.texture == y.texture && x.textureVersion == y.textureVersion && x.stride == y.stride &&
          x.positionOffset == y.positionOffset && x.besideCount == y.besideCount &&
          x.besideCount <= kFrameBesideStreams)) {
        return false;
    }
    for (size_t s = 0; s < x.besideCount; ++s)
        if (x.beside[s].stride != y.beside[s].stride) return false;
    return true;
}

bool sameCommand(const FrameRecord& a, const FrameCommand& x, const FrameRecord& b,
                 const FrameCommand& y) {
    if (x.op != y.op) return false;
    switch (x.op) {
        case FrameOp::Clear:
            // Compares the colour's bits, not its values, so 0.0 and -0.0 count as different; that
            // can only cause extra repainting.
            return sameBytes(x.colour, y.colour, sizeof(x.colour)) && x.bounds == y.bounds;
        case FrameOp::Draw: {
            if (!sameDrawState(x, y) || x.count != y.count) return false;
            // Compares the vertex contents, each read from its own record, so equal draws match
            // even when their data lies at different offsets.
            if (!sameSpans(a.drawnVertices(x), b.drawnVertices(y))) return false;
            for (size_t s = 0; s < x.besideCount; ++s)
                if (!sameSpans(a.drawnBeside(x, s), b.drawnBeside(y, s))) return false;
            return true;
        }
        case FrameOp::Composite:
            // Pixels put into the texture by recorded writes are not seen here; frameDamage
            // follows those through its dirty list.
            return x.texture == y.texture && x.textureVersion == y.textureVersion &&
                   x.rect == y.rect && x.bounds == y.bounds;
        case FrameOp::Write:
            return x.texture == y.texture && x.rect == y.rect && x.pixelHash == y.pixelHash;
    }
    return false;
}

FrameRect drawBounds(std::span<const uint8_t> vertices, uint32_t stride, uint32_t positionOffset,
                     int width, int height) {
    const FrameRect whole{0, 0, width, height};
    // A position that does not fit inside a vertex would be read from its neighbour or past the
    // end, so the answer falls back to the whole target.
    if (stride == 0 || positionOffset + 2 * sizeof(float) > stride) return whole;
    const size_t count = vertices.size() / stride;
    if (count == 0) return {};
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = 0; i < count; ++i) {
        float p[2];
        // Copied out because a float at an arbitrary byte offset may be misaligned.
        std::memcpy(p, vertices.data() + i * stride + positionOffset, sizeof(p));
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return whole;
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
        y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
    }
    // Device coordinates to pixels; y grows downwards on the target.
    const double w = width, h = height;
    // For a width of 200, x from -0.5 to 0.5 gives pixels 50 to 150, widened to 49 and 151.
    const double left = std::floor((x0 + 1.0) * 0.5 * w) - 1.0;
    const double right = std::ceil((x1 + 1.0) * 0.5 * w) + 1.0;
    const double top = std::floor((1.0 - y1) * 0.5 * h) - 1.0;
    const double bottom = std::ceil((1.0 - y0) * 0.5 * h) + 1.0;
    // Clamping happens while the values are still doubles, because converting a huge coordinate to
    // int would be undefined. Triangles wholly outside end with l == r or t == b, an empty
    // rectangle.
    const double l = std::clamp(left, 0.0, w), r = std::clamp(right, 0.0, w);
    const double t = std::clamp(top, 0.0, h), b = std::clamp(bottom, 0.0, h);
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
            static_cast<int>(b - t)};
}

uint64_t pixelRowsHash(const uint8_t* first, int width, int height, int rowPixels) {
    // The size seeds the hash, so the same bytes laid out as 2 by 8 and as 4 by 4 pixels start
    // from different states.
    uint64_t h = mixWord(0x27D4EB2F165667C5ull,
                         (static_cast<uint64_t>(width) << 32) | static_cast<uint32_t>(height));
    if (first == nullptr || width <= 0 || height <= 0) return h;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int r = 0; r < height; ++r) {
        // Steps by rowPixels but hashes only width pixels, so whatever lies between the rows has
        // no influence.
        const uint8_t* row = first + static_cast<size_t>(r) * rowPixels * 4;
        size_t i = 0;
        for (; i + 8 <= rowBytes; i += 8) {
            uint64_t word;
            std::memcpy(&word, row + i, 8);
            h = mixWord(h, word);
        }
        // A row is a multiple of 4 bytes, so the rest is either nothing or exactly one pixel:
        // width 3 is 12 bytes, one 8-byte word and this 4-byte tail.
        if (i < rowBytes) {
            uint32_t tail;
            std::memcpy(&tail, row + i, 4);
            h = mixWord(h, tail);
        }
    }
    return h ^ (h >> 32);
}

void frameDamage(const FrameRecord* previous, const FrameRecord& current,
                 std::vector<FrameRect>* damage) {
    damage->clear();
    const int w = current.width, h = current.height;
    const FrameRect whole{0, 0, w, h};
    // The tests for empty command lists must come before the calls to front(), which need an
    // element.
    if (previous == nullptr || previous->width != w || previous->height != h ||
        previous->commands.empty() || current.commands.empty() ||
        !isWholeClear(previous->commands.front(), w, h) ||
        !isWholeClear(current.commands.front(), w, h)) {
        add(damage, whole);
        return;
    }
    // Writes and drawing are paired apart, so that a texture written in one frame and not in the
    // other does not put every later drawing out of step.
    thread_local std::vector<const FrameCommand*> nowWrites, beforeWrites, nowDraws, beforeDraws;
    // The thread_local lists keep their capacity between calls but also pointers from the last
    // call, so split clears them before they are read.
    split(current, &nowWrites, &nowDraws);
    split(*previous, &beforeWrites, &beforeDraws);
    // The first argument must belong to current and the second to previous; swapped, vertex bytes
    // would be looked up in the wrong record.
    const auto same = [&](const FrameCommand* c, const FrameCommand* p) {
        return sameCommand(current, *c, *previous, *p);
    };

    // Textures this frame writes other pixels into than the last frame did, with the texels
    // written; a texture written twice counts as changed everywhere it is read.
    thread_local std::vector<std::pair<uint64_t, FrameRect>> dirty;
    thread_local std::vector<uint64_t> written;
    thread_local std::vector<ptrdiff_t> pairs;
    dirty.clear();
    written.clear();
    pairCommands(nowWrites, beforeWrites, same, &pairs);
    for (size_t i = 0; i < nowWrites.size(); ++i) {
        const FrameCommand& c = *nowWrites[i];
        written.push_back(c.texture);
        // Pairs made by place may still differ, hence the second comparison.
        if (pairs[i] < 0 || !same(&c, beforeWrites[static_cast<size_t>(pairs[i])]))
            dirty.emplace_back(c.texture, c.rect);
    }
    // Sorted for equal_range below, which counts how often a texture was written.
    std::sort(written.begin(), written.end());

    // Drawing that differs, or has no counterpart, damages where it draws in either frame.
    pairCommands(nowDraws, beforeDraws, same, &pairs);
    thread_local std::vector<uint8_t> pairedBefore;
    pairedBefore.assign(beforeDraws.size(), 0);
    for (size_t i = 0; i < nowDraws.size(); ++i) {
        const FrameCommand& c = *nowDraws[i];
        if (pairs[i] < 0) {
            add(damage, c.bounds);
        } else {
            const FrameCommand& p = *beforeDraws[static_cast<size_t>(pairs[i])];
            pairedBefore[static_cast<size_t>(pairs[i])] = 1;
            // Identical draws take this branch too and add nothing, as no triangle differs.
            // Clears, composites and draws of unequal state fall to the next branch, which damages
            // both bounds.
            if (sameDrawState(c, p)) {
                addDifferingTriangles(current, c, *previous, p, damage);
            } else if (!same(&c, &p)) {
                add(damage, c.bounds);
                add(damage, p.bounds);
            }
        }
        if (c.texture == 0) continue;
        // This check runs even for drawing whose command is unchanged, since its texture may hold
        // other pixels now.
        const auto twice = std::equal_range(written.begin(), written.end(), c.texture);
        if (twice.second - twice.first > 1) {
            add(damage, c.bounds);
            continue;
        }
        for (const auto& [texture, texels] : dirty) {
            if (texture != c.texture) continue;
            // A composite puts texel 0,0 at its rectangle's corner, so texels at 10,5 land at
            // 110,55 for a rectangle at 100,50. A draw may sample any texel anywhere, so its whole
            // bounds are damaged.
            if (c.op == FrameOp::Composite)
                add(damage, intersection(translated(texels, c.rect.x, c.rect.y), c.bounds));
            else
                add(damage, c.bounds);
        }
    }
    // Drawing of the last frame that no current command paired with has vanished, and what it
    // covered must be repainted.
    for (size_t j = 0; j < beforeDraws.size(); ++j)
        if (!pairedBefore[j]) add(damage, beforeDraws[j]->bounds);
}

void coverDamage(std::span<const FrameRect> damage, int width, int height, int tile, size_t limit,
                 std::vector<FrameRect>* cover) {
    cover->clear();
    if (width <= 0 || height <= 0) return;
    tile = std::max(tile, 1);
    // Rounds up so that a partial tile at the edge counts: width 100 with tiles of 32 gives 4
    // columns, the last 4 pixels wide.
    const int columns = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
    thread_local std::vector<uint8_t> tiles;
    tiles.assign(static_cast<size_t>(columns) * rows, 0);
    bool any = false;
    for (const FrameRect& r : damage) {
        const FrameRect c = intersection(r, {0, 0, width, height});
        if (c.empty()) continue;
        // The last tile is that of the last pixel inside, hence the -1: x 30 and width 10 end at
        // pixel 39, so tiles 0 and 1 are marked.
        const int c0 = c.x / tile, c1 = (c.x + c.width - 1) / tile;
        const int r0 = c.y / tile, r1 = (c.y + c.height - 1) / tile;
        for (int row = r0; row <= r1; ++row)
            std::fill_n(tiles.begin() + static_cast<std::ptrdiff_t>(row) * columns + c0,
                        c1 - c0 + 1, 1);
        any = true;
    }
    if (!any) return;
    // Runs of damaged tiles along each row; a run below one of the same columns in the row above
    // lengthens that rectangle downwards.
    const auto toPixels = [&](int c0, int c1, int r0, int r1) {
        // Tile indices are inclusive, and the far edges are cut to the target because the last
        // column or row may be partial.
        const int x1 = std::min((c1 + 1) * tile, width), y1 = std::min((r1 + 1) * tile, height);
        return FrameRect{c0 * tile, r0 * tile, x1 - c0 * tile, y1 - r0 * tile};
    };
    struct Run {
        int c0, c1, r0, r1;
    };
    thread_local std::vector<Run> runs;
    runs.clear();
    size_t open = 0;  // runs from here on may still grow
    for (int row = 0; row < rows; ++row) {
        const size_t grown = runs.size();
        for (int col = 0; col < columns;) {
            if (!tiles[static_cast<size_t>(row) * columns + col]) {
                ++col;
                continue;
            }
            int last = col;
            while (last + 1 < columns && tiles[static_cast<size_t>(row) * columns + last + 1])
                ++last;
            bool extended = false;
            // Only runs from earlier rows are searched, and the columns must match exactly: tiles
            // 1-2 in two rows and 1-3 in a third give two rectangles.
            for (size_t i = open; i < grown; ++i) {
                if (runs[i].r1 == row - 1 && runs[i].c0 == col && runs[i].c1 == last) {
                    runs[i].r1 = row;
                    extended = true;
                    break;
                }
            }
            if (!extended) runs.push_back({col, last, row, row});
            col = last + 1;
        }
        // Runs that did not reach this row are finished.
        size_t kept = open;
        // Swaps finished runs to the front of the open part, so that later rows search only the
        // runs that reached this one.
        for (size_t i = open; i < runs.size(); ++i) {
            if (runs[i].r1 == row) continue;
            std::swap(runs[i], runs[kept++]);
        }
        open = kept;
    }
    for (const Run& r : runs)
        cover->push_back(toPixels(r.c0, r.c1, r.r0, r.r1));
    // Too many: the two whose common rectangle adds the fewest pixels become that rectangle.
    const auto area = [](const FrameRect& r) { return static_cast<int64_t>(r.width) * r.height; };
    while (cover->size() > std::max<size_t>(limit, 1)) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < cover->size(); ++i) {
            for (size_t j = i + 1; j < cover->size(); ++j) {
                const FrameRect u = boundingUnion((*cover)[i], (*cover)[j]);
                // Pixels the union covers beyond both areas: two 32 by 32 squares with a gap of 32
                // between them add 3072 - 2048 = 1024. It can be negative once merged rectangles
                // overlap.
                const int64_t added = area(u) - area((*cover)[i]) - area((*cover)[j]);
                if (added < best) best = added, bi = i, bj = j;
            }
        }
        (*cover)[bi] = boundingUnion((*cover)[bi], (*cover)[bj]);
        // bj is greater than bi, so erasing it does not move the merged rectangle.
        cover->erase(cover->begin() + static_cast<std::ptrdiff_t>(bj));
    }
    int64_t total = 0;
    for (const FrameRect& r : *cover)
        total += area(r);
    // Overlapping rectangles are counted twice in total, so the whole target may be chosen a
    // little early, which costs drawing but misses no damage.
    if (total * 2 >= static_cast<int64_t>(width) * height) cover->assign(1, {0, 0, width, height});
}

}  // namespace halcyra::platform
