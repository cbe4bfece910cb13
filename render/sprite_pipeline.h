#pragma once
// The pipeline that draws pictures: textured quads with opacity, tint, glow and the nexus effect.
#include <cstdint>
#include <span>

namespace halcyra::platform {
struct GpuTexture;
struct GpuSampler;
}  // namespace halcyra::platform

namespace halcyra {

struct GameClient;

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

// The geometry pipeline's shader source (position and colour passed through).
extern const char* const kGeometryVertexShader;
extern const char* const kGeometryPixelShader;
// The sprite pipeline's shader source.
extern const char* const kSpriteVertexShader;
extern const char* const kSpritePixelShader;

// Builds the sprite pipeline, then loads the texture catalogue and starts the audio engine; false
// at the first failing step, with the start-up error text set.
bool loadSpriteResources(GameClient* client);
// The pipeline alone: shaders, input layout, vertex buffer and both samplers.
bool buildSpritePipeline(GameClient* client);

// Draws a few vertices with one texture (null draws nothing visible) through the sprite pipeline,
// with the blend state the caller has bound. Not drawn when the buffer cannot be written.
void submitSprite(GameClient* client, std::span<const SpriteVertex> vertices,
                  const platform::GpuTexture* texture, const platform::GpuSampler* sampler);

// Releases both pipelines and the catalogue (the device stays).
void releaseGraphicsObjects(GameClient* client);

}  // namespace halcyra
