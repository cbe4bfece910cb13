/*
 * Draws textured triangles whose effects travel in the vertices, so sprites with different
 * opacity, tint or glow can share one draw call as long as they share a texture. submitSprites
 * uploads the list and draws it; the vertex shader passes the values through, and the pixel shader
 * chooses its effects by their signs.
 */
#include "render/kit/sprite_batch.h"

#include "platform/gpu/gpu_device.h"

namespace halcyra {

// Locations 0 to 5 follow the fields of SpriteVertex, at byte offsets 0, 8, 16, 20, 32 and 36 of
// its 40.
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

void submitSprites(const SpritePipeline& pipeline, std::span<const SpriteVertex> vertices,
                   const platform::GpuTexture* texture, const platform::GpuSampler* sampler) {
    // 12288 vertices make 2048 quads of six; a longer list must be split by the caller.
    if (vertices.empty() || vertices.size() > kSpriteVertexCapacity) return;
    if (!platform::writeVertexBuffer(pipeline.vertexBuffer, vertices.data(), vertices.size_bytes()))
        return;
    platform::drawTriangles(pipeline.device, pipeline.program, pipeline.inputLayout, texture,
                            sampler, 0, static_cast<uint32_t>(vertices.size()));
}

}  // namespace halcyra
