#pragma once
// render/pictures/: pictures on the device: the sprite and geometry pipelines, the texture
// catalogue and image loading. May include: client/, the other game folders and the shell's
// services, the lower libraries.
//
// The client's picture pipeline: built on the client's device at start-up and drawn through.
#include <span>

#include "render/kit/sprite_batch.h"

namespace halcyra::platform {
struct GpuTexture;
struct GpuSampler;
}  // namespace halcyra::platform

namespace halcyra {

struct GameClient;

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
