#pragma once
// Two ships that touch: pushed apart along the contact normal and given an impulse, each by its
// share of the weight.
#include <cstdint>

namespace halcyra {

struct ContactBody {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float radius = 0;
    float weight = 0;  // mobility share; 0 is never moved
};

struct ShipContactResult {
    ContactBody a;
    ContactBody b;
    float normalX = 0;
    float normalY = 0;
    float depth = 0;
    uint8_t contact = 0;
};

// The normal points from a toward b.
ShipContactResult& resolveShipContact(ShipContactResult& out, const ContactBody& a,
                                      const ContactBody& b, float normalX, float normalY,
                                      float depth);

}  // namespace halcyra
