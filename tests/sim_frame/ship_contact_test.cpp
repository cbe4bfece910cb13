/*
 * Checks how two overlapping bodies are pushed apart and bounced along a normal pointing from a to
 * b, each taking the share its own weight has in the sum, so that the larger weight moves further.
 */
#include "sim/flight/ship_contact.h"

#include <gtest/gtest.h>

namespace halcyra {
namespace {

TEST(ShipContact, NoDepthOrNoWeightChangesNothing) {
    struct Case {
        float depth;
        float weightA;
        float weightB;
    };
    // No overlap, a negative one, weights summing to zero and to less than zero; the result must
    // still carry the input positions and velocities.
    const Case cases[] = {{0.0f, 1, 1}, {-3.0f, 1, 1}, {5.0f, 0, 0}, {5.0f, -1, 0}};
    for (const Case& c : cases) {
        const ContactBody a{10, 20, 1, 2, 30, c.weightA};
        const ContactBody b{40, 20, -1, 0, 25, c.weightB};
        ShipContactResult r;
        resolveShipContact(r, a, b, 1, 0, c.depth);
        EXPECT_EQ(r.contact, 0) << c.depth;
        EXPECT_EQ(r.a.x, a.x);
        EXPECT_EQ(r.b.x, b.x);
        EXPECT_EQ(r.a.vx, a.vx);
        EXPECT_EQ(r.b.vx, b.vx);
    }
}

TEST(ShipContact, EqualWeightsMoveBothByEqualAndOppositeAmounts) {
    const ContactBody a{0, 0, 10, 0, 30, 1};
    const ContactBody b{50, 0, -10, 0, 30, 1};
    ShipContactResult r;
    resolveShipContact(r, a, b, 1, 0, 4);
    ASSERT_EQ(r.contact, 1);
    // Pushed by depth + 0.5, half each.
    EXPECT_FLOAT_EQ(r.a.x, -2.25f);
    EXPECT_FLOAT_EQ(r.b.x, 52.25f);
    // Closing at 20 Rz/s: impulse max(72, 34.4) = 72, half each.
    EXPECT_FLOAT_EQ(r.a.vx, 10 - 36.0f);
    EXPECT_FLOAT_EQ(r.b.vx, -10 + 36.0f);
    EXPECT_FLOAT_EQ(r.a.radius, 30);
}

TEST(ShipContact, FastClosingAndUnevenWeights) {
    const ContactBody a{0, 0, 100, 0, 30, 3};
    const ContactBody b{50, 0, -100, 0, 30, 1};
    ShipContactResult r;
    resolveShipContact(r, a, b, 1, 0, 1.5f);
    // a has 3 of the total weight 4 and so takes 0.75 of the push, 1.5 + 0.5 = 2, while b takes
    // 0.25.
    ASSERT_EQ(r.contact, 1);
    EXPECT_FLOAT_EQ(r.a.x, -1.5f);          // 2 x 0.75
    EXPECT_FLOAT_EQ(r.b.x, 50.5f);          // 2 x 0.25
    EXPECT_FLOAT_EQ(r.a.vx, 100 - 258.0f);  // 1.72 x 200 = 344, x 0.75
    EXPECT_FLOAT_EQ(r.b.vx, -100 + 86.0f);  // x 0.25
    // A weightless body stays where it is.
    const ContactBody wall{60, 0, 0, 0, 10, 0};
    // The wall's share is 0 of 3, so a takes the whole push, 2 + 0.5 = 2.5.
    resolveShipContact(r, a, wall, 1, 0, 2);
    EXPECT_EQ(r.contact, 1);
    EXPECT_FLOAT_EQ(r.b.x, 60);
    EXPECT_FLOAT_EQ(r.a.x, -2.5f);
}

}  // namespace
}  // namespace halcyra
