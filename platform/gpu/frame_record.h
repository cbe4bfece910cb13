#pragma once
// What one frame of a kept window drew, command by command, and where the next frame differs
// from it. Plain data and arithmetic: the device records the commands and replays them, this
// decides which pixels must be drawn again.
//
// A frame that begins by clearing its whole target is a function of its commands alone, so the
// pixels of two such frames can differ only where a command differs: where the differing
// commands of either frame draw, and where a texture written with other pixels is composited.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace halcyra::platform {

// A rectangle of target pixels, x from the left and y from the top.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// The part both rectangles share (empty when they do not meet), and the least rectangle that
// holds both (an empty one adds nothing).
FrameRect intersection(const FrameRect& a, const FrameRect& b);
FrameRect boundingUnion(const FrameRect& a, const FrameRect& b);

enum class FrameOp : uint8_t {
    Clear,      // the whole target set to a colour
    Draw,       // triangles
    Composite,  // a texture's top-left texels onto a rectangle of the target
    Write,      // pixels written into a rectangle of a texture; draws nothing itself
};

// The most vertex streams a recorded draw reads beside the one its positions come from.
inline constexpr size_t kFrameBesideStreams = 3;

// A stream a draw reads beside its positions' stream, vertex for vertex at the same index (what a
// disc or ring needs of its shape, beside its covering triangles): its buffer's contents lie at
// dataOffset in the record's data, dataBytes long, `stride` bytes a vertex.
struct FrameStream {
    const void* buffer = nullptr;
    uint32_t stride = 0;
    size_t dataOffset = 0;
    size_t dataBytes = 0;
};

struct FrameCommand {
    FrameOp op = FrameOp::Clear;
    uint8_t blend = 0;  // the blend state it draws with
    // Draw: what it draws with; the buffer is the one its vertices' positions came from.
    const void* program = nullptr;
    const void* layout = nullptr;
    const void* sampler = nullptr;
    const void* buffer = nullptr;
    // Draw and Composite: the texture read; Write: the texture written. 0 none.
    const void* textureObject = nullptr;
    uint64_t texture = 0;         // the texture's serial, never reused
    uint64_t textureVersion = 0;  // its changes that no recorded write made
    // Draw: vertices first .. first + count - 1 of the buffer's contents, which lie at
    // dataOffset in the record's data, dataBytes long, `stride` bytes a vertex.
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t stride = 0;
    int32_t positionOffset = -1;  // of a vertex's position (two floats); -1 when it has none
    size_t dataOffset = 0;
    size_t dataBytes = 0;
    // Draw: the streams read beside the positions', the same vertices of each.
    uint8_t besideCount = 0;
    FrameStream beside[kFrameBesideStreams];
    uint64_t pixelHash = 0;                      // Write: of the pixels written
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // Clear
    FrameRect rect;    // Composite: the target rectangle; Write: the texture rectangle
    FrameRect bounds;  // the target pixels it can change; empty for a Write
};

struct FrameRecord {
    int width = 0;  // of the target
    int height = 0;
    std::vector<FrameCommand> commands;
    std::vector<uint8_t> data;  // vertex data of the draws

    // Empties it for another frame, keeping the room it has.
    void clear() {
        commands.clear();
        data.clear();
    }
    // The bytes of the vertices a draw draws: of its positions' stream, and of a stream beside it.
    std::span<const uint8_t> drawnVertices(const FrameCommand& draw) const;
    std::span<const uint8_t> drawnBeside(const FrameCommand& draw, size_t stream) const;
};

// The index of the record's last clear of its whole target (0 when it has none): the drawing
// before it shows nowhere.
size_t lastWholeClear(const FrameRecord& record);

// True when both commands draw the same pixels given the same textures: the same kind, state,
// objects and values, and for draws the same bytes of the vertices drawn, in every stream.
bool sameCommand(const FrameRecord& a, const FrameCommand& x, const FrameRecord& b,
                 const FrameCommand& y);
// True when two draws differ at most in their vertices.
bool sameDrawState(const FrameCommand& x, const FrameCommand& y);

// The target pixels that triangles can cover whose positions (two floats in device coordinates,
// x from -1 at the left, y from 1 at the top) lie `positionOffset` bytes into each `stride`-byte
// vertex, with a pixel to spare on every side, within the target. The whole target when a
// position is not a finite number.
FrameRect drawBounds(std::span<const uint8_t> vertices, uint32_t stride, uint32_t positionOffset,
                     int width, int height);

// A hash of the rows of a rectangle of 4-byte pixels, `rowPixels` pixels apart.
uint64_t pixelRowsHash(const uint8_t* first, int width, int height, int rowPixels);

// Where `current` may show other pixels than `previous`, as rectangles that may overlap. The
// whole target when the two cannot be compared: another size, no previous frame, or a frame that
// does not begin by clearing the whole target. Two draws that differ only in some of their
// vertices damage only where the triangles that differ lie: a pixel that no differing triangle
// reaches is covered by the same triangles in the same order in both. A triangle differs where
// any stream's bytes of its three vertices do, and damages where its positions lie (a shape's
// pixels lie within the triangles that carry it).
void frameDamage(const FrameRecord* previous, const FrameRecord& current,
                 std::vector<FrameRect>* damage);

// Rectangles that cover the damage, each made of whole tiles (`tile` pixels square, counted from
// the top left of the target, as the software rasteriser lays its tiles and blocks over a
// window), at most `limit` of them. Empty when nothing is damaged; the whole target alone when they
// would cover half of it or more.
void coverDamage(std::span<const FrameRect> damage, int width, int height, int tile, size_t limit,
                 std::vector<FrameRect>* cover);

}  // namespace halcyra::platform
