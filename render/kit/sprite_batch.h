#pragma once
// Textured quads with opacity, tint, glow and the nexus effect: the vertex format, the shaders
// and the draw call of the picture pipeline, over objects the caller owns.
#include <cstdint>
#include <span>

namespace halcyra::platform {
struct GpuDevice;
struct GpuProgram;
struct GpuInputLayout;
struct GpuVertexBuffer;
struct GpuTexture;
struct GpuSampler;
}  // namespace halcyra::platform

namespace halcyra {

struct SpriteVertex {
    float x, y;        // normalized device coordinates
    float u, v;        // (0, 0) the top-left texel corner
    float opacity;     // multiplies the texel's alpha
    float r, g, b;     // tint
    float glow;        // 0 plain, > 0 emissive glow, < 0 clock mode carrying -(clock + 1)
    float nexusClock;  // >= 0 the nexus core effect at that clock; negative off
};
static_assert(sizeof(SpriteVertex) == 40);

inline constexpr uint32_t kSpriteVertexCapacity = 12288;

// The objects sprites are drawn with.
struct SpritePipeline {
    platform::GpuDevice* device;
    platform::GpuProgram* program;
    platform::GpuInputLayout* inputLayout;
    platform::GpuVertexBuffer* vertexBuffer;
};

extern const char* const kSpriteVertexShader;
extern const char* const kSpritePixelShader;

// Draws a few vertices with one texture (null draws nothing visible), with the blend state the
// caller has bound. Nothing is drawn when the list is empty, longer than the buffer, or the
// buffer cannot be written.
void submitSprites(const SpritePipeline& pipeline, std::span<const SpriteVertex> vertices,
                   const platform::GpuTexture* texture, const platform::GpuSampler* sampler);

}  // namespace halcyra
