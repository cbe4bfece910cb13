/*
 * Creates, uses and releases the device objects that sprites are drawn with, kept as raw handles
 * in GameClient. loadSpriteResources is the start-up path: it builds the pipeline, fills the
 * texture catalogue, then starts audio. submitSprite later hands the stored program, layout and
 * buffer to submitSprites, so the pipeline must have been built by then. releaseGraphicsObjects
 * lets go of these handles together with the geometry and shape ones, and nulls them so that a
 * later build or release starts from empty fields.
 */
#include "render/pictures/sprite_pipeline.h"

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/graphics_startup.h"
#include "render/pictures/image_loading.h"
#include "render/pictures/texture_catalog.h"
#include "render/world/shape_pictures.h"

namespace halcyra {

namespace {

// The last number of a row is a byte offset, growing by four bytes per component of the row
// before: two components at 0 put the next row at 8, three at 20 put the next at 32. The offsets
// must follow the field layout of SpriteVertex.
constexpr platform::VertexElement kSpriteElements[] = {
    {0, 2, 0}, {1, 2, 8}, {2, 1, 16}, {3, 3, 20}, {4, 1, 32}, {5, 1, 36},
};

}  // namespace

bool loadSpriteResources(GameClient* client) {
    if (!buildSpritePipeline(client)) return false;
    if (!loadTextureCatalog(client)) return false;
    // A client without sound still plays: the result is not a reason to stop.
    client->audio.initAudio(assetsRoot() / "audio");
    return true;
}

// Can run again on a live client, since the object a field held is released before its replacement
// is stored. A failed create leaves that field null and returns at once; objects made before it
// stay in the client for releaseGraphicsObjects.
bool buildSpritePipeline(GameClient* client) {
    uint32_t code = 0;
    platform::GpuShaderStage* vertex = platform::compileShader(
        client->device, platform::ShaderStage::Vertex, kSpriteVertexShader, &code);
    if (vertex == nullptr)
        return setGraphicsError(client, "Unable to compile the sprite vertex shader.", code);
    platform::GpuShaderStage* pixel = platform::compileShader(
        client->device, platform::ShaderStage::Pixel, kSpritePixelShader, &code);
    if (pixel == nullptr) {
        // Only this function holds the vertex stage so far, so the early return has to free it.
        platform::releaseShader(vertex);
        return setGraphicsError(client, "Unable to compile the sprite pixel shader.", code);
    }
    platform::releaseProgram(client->spriteProgram);
    client->spriteProgram = platform::createProgram(client->device, vertex, pixel, &code);
    // Both stages are released before the program is checked, which frees them whether or not it
    // was created.
    platform::releaseShader(vertex);
    platform::releaseShader(pixel);
    if (client->spriteProgram == nullptr) {
        return setGraphicsError(client, "Unable to create the sprite vertex shader.", code);
    }
    platform::releaseVertexBuffer(client->spriteVertexBuffer);
    client->spriteVertexBuffer = platform::createDynamicVertexBuffer(
        client->device, kSpriteVertexCapacity * sizeof(SpriteVertex), &code);
    if (client->spriteVertexBuffer == nullptr) {
        return setGraphicsError(client, "Unable to create the sprite buffer.", code);
    }
    // The layout is created from the vertex buffer, so it comes after the buffer and is remade
    // along with it.
    platform::releaseInputLayout(client->spriteInputLayout);
    client->spriteInputLayout = platform::createInputLayout(
        client->device, client->spriteVertexBuffer, kSpriteElements, sizeof(SpriteVertex), &code);
    if (client->spriteInputLayout == nullptr) {
        return setGraphicsError(client, "Unable to create the sprite input layout.", code);
    }
    platform::releaseSampler(client->spriteSampler);
    client->spriteSampler = platform::createSampler(client->device, platform::SamplerDesc{}, &code);
    if (client->spriteSampler == nullptr)
        return setGraphicsError(client, "Unable to create the texture sampler.", code);
    platform::releaseSampler(client->nebulaSampler);
    // Every background sample comes from mip level 5, which softens it into a haze.
    client->nebulaSampler =
        platform::createSampler(client->device, platform::SamplerDesc{5.0f, 5.0f}, &code);
    if (client->nebulaSampler == nullptr)
        return setGraphicsError(client, "Unable to create the nebula sampler.", code);
    return true;
}

void submitSprite(GameClient* client, std::span<const SpriteVertex> vertices,
                  const platform::GpuTexture* texture, const platform::GpuSampler* sampler) {
    submitSprites({client->device, client->spriteProgram, client->spriteInputLayout,
                   client->spriteVertexBuffer},
                  vertices, texture, sampler);
}

void releaseGraphicsObjects(GameClient* client) {
    releaseShapePictures(client);
    client->textures.releaseAll();
    platform::releaseSampler(client->nebulaSampler);
    platform::releaseSampler(client->spriteSampler);
    platform::releaseInputLayout(client->spriteInputLayout);
    platform::releaseVertexBuffer(client->spriteVertexBuffer);
    platform::releaseProgram(client->spriteProgram);
    platform::releaseInputLayout(client->geometryInputLayout);
    platform::releaseVertexBuffer(client->geometryVertexBuffer);
    platform::releaseProgram(client->geometryProgram);
    platform::releaseInputLayout(client->shapeInputLayout);
    platform::releaseVertexBuffer(client->shapeVertexBuffer);
    // buildSpritePipeline releases whatever the sprite fields hold, so a stale handle left here
    // would be released a second time.
    client->nebulaSampler = nullptr;
    client->spriteSampler = nullptr;
    client->spriteInputLayout = nullptr;
    client->spriteVertexBuffer = nullptr;
    client->spriteProgram = nullptr;
    client->geometryInputLayout = nullptr;
    client->geometryVertexBuffer = nullptr;
    client->geometryProgram = nullptr;
    client->shapeInputLayout = nullptr;
    client->shapeVertexBuffer = nullptr;
}

}  // namespace halcyra
