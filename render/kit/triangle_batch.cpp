#include "render/kit/triangle_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/gpu/gpu_device.h"

namespace halcyra {
namespace {

constexpr float kPi = 3.1415927f;

void append(const TriangleTarget& target, Vec2 p, const Color& c) {
    target.batch->push_back(GeometryVertex{p.x / target.width * 2.0f - 1.0f,
                                           1.0f - p.y / target.height * 2.0f, c.r, c.g, c.b, c.a});
}

Vec2 add(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 sub(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2 scale(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}

float segmentAngle(int k, int n) {
    return static_cast<float>(k) * 2.0f * kPi / static_cast<float>(n);
}

Vec2 onCircle(Vec2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

}  // namespace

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

Vec2 normalize2(Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= 0.001f) return {0.0f, 0.0f};
    return {v.x / length, v.y / length};
}

void drawTriangle(const TriangleTarget& target, Vec2 p0, Vec2 p1, Vec2 p2, const Color& color) {
    append(target, p0, color);
    append(target, p1, color);
    append(target, p2, color);
}

void drawFilledRect(const TriangleTarget& target, Vec2 p, float width, float height,
                    const Color& color) {
    drawTriangle(target, p, {p.x + width, p.y}, {p.x + width, p.y + height}, color);
    drawTriangle(target, p, {p.x + width, p.y + height}, {p.x, p.y + height}, color);
}

void drawThickLine(const TriangleTarget& target, Vec2 a, Vec2 b, float thickness,
                   const Color& color) {
    const Vec2 n = normalize2({-(b.y - a.y), b.x - a.x});
    const Vec2 o = scale(n, thickness / 2.0f);
    drawTriangle(target, add(a, o), sub(b, o), add(b, o), color);
    drawTriangle(target, add(a, o), sub(a, o), sub(b, o), color);
}

void drawFilledDisc(const TriangleTarget& target, Vec2 centre, float radius, const Color& color,
                    int segments) {
    for (int i = 0; i < segments; ++i) {
        drawTriangle(target, centre, onCircle(centre, radius, segmentAngle(i, segments)),
                     onCircle(centre, radius, segmentAngle(i + 1, segments)), color);
    }
}

void drawRing(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
              const Color& color, int segments) {
    for (int i = 0; i < segments; ++i) {
        drawThickLine(target, onCircle(centre, radius, segmentAngle(i, segments)),
                      onCircle(centre, radius, segmentAngle(i + 1, segments)), thickness, color);
    }
}

void tessellateRing(const TriangleTarget& target, Vec2 centre, float radius, float thickness,
                    const Color& color, float feather) {
    if (radius <= 0.0f || color.a <= 0.0f) return;
    const float outer = radius + std::max(thickness, 0.0f) / 2.0f;
    const float inner = std::max(radius - thickness / 2.0f, 0.0f);
    const float f = std::max(feather, 0.01f);
    const float m = f / 2.0f;
    const int segments =
        std::clamp(static_cast<int>(std::ceil(kPi * std::sqrt(outer / 0.2f))), 32, 256);

    struct ProfilePoint {
        float distance;
        float alpha;
    };
    ProfilePoint profile[4];
    int count = 0;
    if (thickness <= 0.0f || m >= inner) {
        profile[count++] = {0.0f, 1.0f};
        profile[count++] = {std::max(outer - m, 0.0f), 1.0f};
        profile[count++] = {outer + m, 0.0f};
    } else {
        const float h = std::min(thickness, f) / 2.0f;
        profile[count++] = {inner - h, 0.0f};
        profile[count++] = {inner + h, 1.0f};
        profile[count++] = {outer - h, 1.0f};
        profile[count++] = {outer + h, 0.0f};
    }
    for (int i = 0; i < segments; ++i) {
        const float a0 = segmentAngle(i, segments);
        const float a1 = segmentAngle(i + 1, segments);
        for (int p = 0; p + 1 < count; ++p) {
            const ProfilePoint& near = profile[p];
            const ProfilePoint& far = profile[p + 1];
            if (!(near.distance < far.distance)) continue;
            const Color cNear{color.r, color.g, color.b, color.a * near.alpha};
            const Color cFar{color.r, color.g, color.b, color.a * far.alpha};
            append(target, onCircle(centre, near.distance, a0), cNear);
            append(target, onCircle(centre, far.distance, a0), cFar);
            append(target, onCircle(centre, far.distance, a1), cFar);
            if (near.distance > 0.0f) {
                append(target, onCircle(centre, near.distance, a0), cNear);
                append(target, onCircle(centre, far.distance, a1), cFar);
                append(target, onCircle(centre, near.distance, a1), cNear);
            }
        }
    }
}

void drawTriangleBatch(const TrianglePipeline& pipeline, GeometryBatch* batch) {
    if (batch->empty()) return;
    const uint32_t n =
        std::min<uint32_t>(static_cast<uint32_t>(batch->size()), kGeometryBatchCapacity);
    if (platform::writeVertexBuffer(pipeline.vertexBuffer, batch->data(),
                                    n * sizeof(GeometryVertex))) {
        platform::drawTriangles(pipeline.device, pipeline.program, pipeline.inputLayout, nullptr,
                                nullptr, 0, (n / 3) * 3);
    }
    batch->clear();
}

}  // namespace halcyra
