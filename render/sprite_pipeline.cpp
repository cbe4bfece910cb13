/*
 * Compiles the sprite shaders, creates the GPU objects a textured draw needs, keeps them on the
 * client and draws vertex lists with them. Start-up builds the pipeline first, then loads textures
 * and audio; submitSprite needs that build, because it rewrites the client's one sprite vertex
 * buffer and draws from it. The values carried by each vertex choose the pixel shader's path, so
 * one program serves plain and animated pictures. Teardown also covers the geometry pipeline's
 * objects and nulls the pointers, so that a later build does not release them again.
 */
#include "render/sprite_pipeline.h"

#include "platform/gpu/gpu_device.h"
#include "render/graphics_startup.h"
#include "render/texture_catalog.h"
#include "shell/game_client.h"
#include "shell/image_loading.h"

namespace halcyra {

const char* const kGeometryVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
out vec4 vColor;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    vColor = color;
}
)";

const char* const kGeometryPixelShader = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

const char* const kSpriteVertexShader = R"(#version 330 core
layout(location = 0) in vec2 p;
layout(location = 1) in vec2 uv;
layout(location = 2) in float opacity;
layout(location = 3) in vec3 tint;
layout(location = 4) in float glow;
layout(location = 5) in float nexusClock;
out vec2 vUv;
out float vOpacity;
out vec3 vTint;
out float vGlow;
out float vNexusClock;
void main() {
    gl_Position = vec4(p, 0.0, 1.0);
    vUv = uv;
    vOpacity = opacity;
    vTint = tint;
    vGlow = glow;
    vNexusClock = nexusClock;
}
)";

// Positive glow brightens texels whose red or blue stands above green: at glow 0.5 a full match is
// scaled by 0.18 + 1.4 = 1.58, the rest by 0.78. Negative glow carries a clock, offset by 1 so
// that clock 0 differs from plain: -3.5 gives 2.5. There, bright saturated texels blink where red
// is at least green and pulse elsewhere. The nexus effect is full within 0.105 of the picture's
// centre and gone at 0.24. Its angle is multiplied by whole numbers, which hides the jump where
// atan wraps.
const char* const kSpritePixelShader = R"(#version 330 core
uniform sampler2D spriteTexture;
in vec2 vUv;
in float vOpacity;
in vec3 vTint;
in float vGlow;
in float vNexusClock;
out vec4 outColor;
void main() {
    vec4 c = texture(spriteTexture, vUv);
    vec3 colour = c.rgb;
    if (vGlow > 0.0) {
        float brightest = max(c.r, c.b);
        float e = clamp((brightest - c.g) * 5.0, 0.0, 1.0) * smoothstep(0.08, 0.35, brightest);
        colour *= mix(0.78, 0.18 + vGlow * 2.8, e);
    } else if (vGlow < 0.0) {
        float clock = -vGlow - 1.0;
        float hi = max(c.r, max(c.g, c.b));
        float lo = min(c.r, min(c.g, c.b));
        float emit = smoothstep(0.12, 0.45, hi - lo) * smoothstep(0.3, 0.7, hi);
        float pulse = 1.4 + 0.35 * sin(clock * 2.1);
        float blink = mix(0.75, 2.0, step(0.76, fract(clock * 0.47)));
        float scan = 0.85 + 0.15 * sin(vUv.x * 110.0 - clock * 5.0);
        colour *= mix(0.72, mix(pulse * scan, blink, step(c.g, c.r)), emit);
    }
    if (vNexusClock >= 0.0) {
        vec2 q = vUv - vec2(0.5, 0.5);
        float r = length(q);
        float core = 1.0 - smoothstep(0.105, 0.24, r);
        float a = atan(q.y, q.x);
        float phase = vNexusClock * 0.55 + a * 2.0 - r * 16.0;
        vec3 spectrum = 0.5 + 0.5 * cos(phase + vec3(0.0, 2.0944, 4.1888));
        float bands = 0.65 + 0.35 * sin(r * 130.0 - vNexusClock * 2.0 + a * 3.0);
        colour = mix(colour, colour * 0.28 + (0.05 + 0.36 * spectrum) * (0.65 + 0.35 * bands), core);
    }
    outColor = vec4(colour * vTint, c.a * vOpacity);
}
)";

namespace {

// Shader location, float count and byte offset. {3, 3, 20} is the tint, after five floats of 4
// bytes; the last entry ends at 40, the size of SpriteVertex. A change to that struct, these
// entries or the shader's locations needs the other two changed with it.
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

// Can run again on a client that already has a pipeline: an old object is released just before its
// replacement is made. Both shaders compile before that starts, so a compile error leaves the
// previous pipeline in place, while a later failure leaves the failed member null.
bool buildSpritePipeline(GameClient* client) {
    uint32_t code = 0;
    platform::GpuShaderStage* vertex = platform::compileShader(
        client->device, platform::ShaderStage::Vertex, kSpriteVertexShader, &code);
    if (vertex == nullptr)
        return setGraphicsError(client, "Unable to compile the sprite vertex shader.", code);
    platform::GpuShaderStage* pixel = platform::compileShader(
        client->device, platform::ShaderStage::Pixel, kSpritePixelShader, &code);
    if (pixel == nullptr) {
        // No program holds the vertex stage yet, so this exit has to release it.
        platform::releaseShader(vertex);
        return setGraphicsError(client, "Unable to compile the sprite pixel shader.", code);
    }
    platform::releaseProgram(client->spriteProgram);
    client->spriteProgram = platform::createProgram(client->device, vertex, pixel, &code);
    // Released before the result is tested, so that success and failure both let go of the two
    // stages.
    platform::releaseShader(vertex);
    platform::releaseShader(pixel);
    if (client->spriteProgram == nullptr) {
        return setGraphicsError(client, "Unable to create the sprite vertex shader.", code);
    }
    platform::releaseVertexBuffer(client->spriteVertexBuffer);
    // Room for 12288 vertices of 40 bytes, 491520 bytes in all.
    client->spriteVertexBuffer = platform::createDynamicVertexBuffer(
        client->device, kSpriteVertexCapacity * sizeof(SpriteVertex), &code);
    if (client->spriteVertexBuffer == nullptr) {
        return setGraphicsError(client, "Unable to create the sprite buffer.", code);
    }
    // The layout is created against the vertex buffer, so it follows the buffer and is remade
    // whenever the buffer is.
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
    // A list over the capacity is dropped whole, not split; exactly 12288 vertices still pass.
    if (vertices.empty() || vertices.size() > kSpriteVertexCapacity) return;
    // Drawing after a failed write would show buffer contents that do not belong to this list.
    if (!platform::writeVertexBuffer(client->spriteVertexBuffer, vertices.data(),
                                     vertices.size_bytes()))
        return;
    platform::drawTriangles(client->device, client->spriteProgram, client->spriteInputLayout,
                            texture, sampler, 0, static_cast<uint32_t>(vertices.size()));
}

void releaseGraphicsObjects(GameClient* client) {
    client->textures.releaseAll();
    platform::releaseSampler(client->nebulaSampler);
    platform::releaseSampler(client->spriteSampler);
    platform::releaseInputLayout(client->spriteInputLayout);
    platform::releaseVertexBuffer(client->spriteVertexBuffer);
    platform::releaseProgram(client->spriteProgram);
    platform::releaseInputLayout(client->geometryInputLayout);
    platform::releaseVertexBuffer(client->geometryVertexBuffer);
    platform::releaseProgram(client->geometryProgram);
    // buildSpritePipeline releases whatever these members hold, so a pointer left here would be
    // released a second time by a rebuild.
    client->nebulaSampler = nullptr;
    client->spriteSampler = nullptr;
    client->spriteInputLayout = nullptr;
    client->spriteVertexBuffer = nullptr;
    client->spriteProgram = nullptr;
    client->geometryInputLayout = nullptr;
    client->geometryVertexBuffer = nullptr;
    client->geometryProgram = nullptr;
}

}  // namespace halcyra
