#include "sim/flight/ship_contact.h"

#include <algorithm>

namespace halcyra {

namespace {
// Even ships that already separate are pushed apart at least this fast, so a pair never rests
// inside each other.
constexpr float kLeastImpulse = 72.0f;
constexpr float kRestitution = 1.72f;
constexpr float kPushMargin = 0.5f;
}  // namespace

ShipContactResult& resolveShipContact(ShipContactResult& out, const ContactBody& a,
                                      const ContactBody& b, float normalX, float normalY,
                                      float depth) {
    out.a = a;
    out.b = b;
    out.normalX = normalX;
    out.normalY = normalY;
    out.depth = depth;
    out.contact = 0;
    // Negated tests so that a NaN depth or weight counts as no contact.
    if (!(depth > 0)) return out;
    if (!(a.weight > 0) && !(b.weight > 0)) return out;
    const float w = a.weight + b.weight;
    const float sa = w > 0.0001f ? a.weight / w : 0.5f;
    const float sb = w > 0.0001f ? b.weight / w : 0.5f;
    const float push = depth + kPushMargin;
    out.a.x -= normalX * push * sa;
    out.a.y -= normalY * push * sa;
    out.b.x += normalX * push * sb;
    out.b.y += normalY * push * sb;
    const float closing = -((b.vx - a.vx) * normalX + (b.vy - a.vy) * normalY);
    const float impulse = std::max(kLeastImpulse, kRestitution * std::max(0.0f, closing));
    out.a.vx -= normalX * impulse * sa;
    out.a.vy -= normalY * impulse * sa;
    out.b.vx += normalX * impulse * sb;
    out.b.vy += normalY * impulse * sb;
    out.contact = 1;
    return out;
}

}  // namespace halcyra
