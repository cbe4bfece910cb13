#pragma once
// Hull outlines and the placed collision shapes built from them. Shapes are built on the
// stack into a fixed 32-vertex record: the simulation builds several per body per frame.

#include <array>
#include <cstdint>

namespace halcyra {

struct OutlinePoint {
    float x;
    float y;
};

inline constexpr int kMaxOutlinePoints = 32;

// A static outline: closed, convex, nose toward +x; points past the count are zero.
struct HullShape {
    std::array<OutlinePoint, kMaxOutlinePoints> points;
    uint32_t count;
};

// A placed shape, centred on its body; a count of 0 is a circle of the radius.
struct CollisionShape {
    std::array<OutlinePoint, kMaxOutlinePoints> points{};
    uint32_t count = 0;
    float radius = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

inline constexpr int kEntityShapeRows = 120;   // 20 entity types x 6 variants
inline constexpr int kGenericShapeRows = 10;   // plain, elite, variants 0-7
inline constexpr int kObstacleShapeRows = 82;  // debris, wreckage, asteroid cells 0-79
inline constexpr std::array<uint8_t, 22> kHullOutlinePointCounts = {
    20, 20, 32, 29, 32, 24, 32, 32, 24, 25, 32, 25, 32, 32, 32, 32, 32, 32, 32, 32, 28, 32};

// Class outline; classes outside 1-21 give the VIPER outline.
const HullShape& hullShape(int hullClass);
// Entity outline row: entity type + 20 x size class (the faction variant).
const HullShape& entityShape(int row);
const HullShape& genericShape(int row);
// Obstacle outline row: 0 station debris, 1 alien wreckage, 2 + asteroid cell.
const HullShape& obstacleShape(int row);

// Every field zero. Each shape that is built starts from it, so nothing of an earlier shape in
// the same record survives past a new point count.
void clearHullShape(CollisionShape& shape);
CollisionShape transformHullShape(const HullShape& outline, float angle, float scaleX,
                                  float scaleY);
CollisionShape makeCircleShape(float radius);

struct SpriteScale {
    float x;
    float y;
};
// Stretches the class outline to the class length along x and its width along y.
SpriteScale hullSpriteScale(int hullClass);
// The class outline placed at a heading; a class outside 1-21 gives the empty shape.
CollisionShape placedClassOutline(int hullClass, float angle);
// The class outline at a heading for a class 1-21, else a circle of the given radius.
CollisionShape classCollisionShape(int hullClass, float angle, float radius);
// Collision radius of a class; the design index never changes it.
float hullClassRadius(int hullClass, int designIndex = 0);

float entityRadiusForType(int entityType);
float selectionRingScale(int entityType);
float entityTypeRadius(int entityType, bool large, bool rigid);
CollisionShape buildHullPolygon(int sizeClass, int entityType, float angle, bool large, bool rigid,
                                bool elite, int variant);

// What decides the shape of a zone body.
struct HullDescriptor {
    float heading = 0;
    float shieldValue = 0;
    uint8_t flags = 0;  // bit 7 rigid, bit 6 large, bit 3 elite
    uint8_t variant = 255;
    uint8_t entityType = 0;
    uint8_t sizeClass = 0;
    uint8_t hullClass = 255;
};
float entityHullRadius(const HullDescriptor& descriptor);
// The shape a body collides with at its own heading: its shield bubble while shielded
// (when the body is neither rigid nor a structure), else its outline.
CollisionShape entityHullPolygon(const HullDescriptor& descriptor);
// Another pilot's ship: a shield bubble while shielded, else its class outline.
CollisionShape buildEntityHullShape(float heading, float shieldValue, int hullClass);
// The own ship's shape: a bubble while its shields hold, else the class outline.
CollisionShape ownShipCollisionShape(int hullClass, float heading, float shieldValue);

}  // namespace halcyra
