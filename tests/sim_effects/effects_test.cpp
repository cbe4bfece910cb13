/*
 * Checks how bursts, blasts and impacts fill the client's effect lists and how stepEffects ages
 * them. The tests spawn into a GameClient and read its lists straight back, since size, order and
 * field values show which records were dropped or added. Random values are checked either by
 * replaying a copy of the client's generator taken before the call or by the range they must fall
 * in. The passes of a table loop share the lists and the generator, so a pass clears or refills
 * what it is about to measure.
 */
#include "sim/combat/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "client/game_client.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The unit value the next draw of `rng` gives, as the world's uniform draw computes it.
float nextUnit(std::mt19937& rng) {
    // Dropping 8 of the 32 bits leaves 24, which a float holds exactly, so the result stays below
    // 1: the largest is 16777215 / 16777216.
    return static_cast<float>(rng() >> 8) * 0x1p-24f;
}

// Gives the shorter turn between two headings in radians, from 0 to half a turn. fmod keeps the
// sign of a - b, so both ends need folding: 3.1 and -3.1 differ by 6.2, which becomes 6.2 -
// 6.2831855, about -0.083, and then 0.083.
float angleBetween(float a, float b) {
    float d = std::fmod(a - b, kTwoPi);
    if (d > kTwoPi / 2) d -= kTwoPi;
    if (d < -kTwoPi / 2) d += kTwoPi;
    return std::fabs(d);
}

class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() { client_.rng.seed(20240611u); }

    // `count` sparks whose x is their index, so the survivors show which were dropped.
    void holdSparks(size_t count) {
        client_.sparks.clear();
        for (size_t i = 0; i < count; ++i)
            client_.sparks.push_back(Spark{static_cast<float>(i), 0, 0, 0, 1, 1, kWhite});
    }
    void holdDebris(size_t count) {
        client_.debris.clear();
        for (size_t i = 0; i < count; ++i)
            client_.debris.push_back(
                DebrisPiece{static_cast<float>(i), 0, 0, 0, 1, 1, 1, 1, kWhite});
    }

    GameClient client_;
};

TEST_F(EffectsTest, SparkBurstsDropTheOldestToStayWithinTheLimit) {
    struct Case {
        size_t held;
        int count;
        size_t firstKept;  // index of the oldest held spark that survives
        size_t size;
        const char* about;
    };
    // Held plus new minus 2048 is the number dropped from the front: 2040 + 12 is 4 over, so the
    // spark with x 4 becomes the oldest.
    for (const Case& c : {
             Case{2040, 12, 4, 2048, "drops the 4 oldest"},
             Case{2036, 12, 0, 2048, "fills the list exactly"},
             Case{2048, 1, 1, 2048, "full list takes one more"},
             Case{0, 12, 0, 12, "empty list"},
             Case{100, 0, 0, 100, "no sparks asked for"},
         }) {
        holdSparks(c.held);
        spawnSparks(&client_, {5, 6}, kWhite, c.count, 90.0f, 1.0f);
        ASSERT_EQ(client_.sparks.size(), c.size) << c.about;
        if (c.held > 0) {
            EXPECT_EQ(client_.sparks.front().x, static_cast<float>(c.firstKept)) << c.about;
        }
        EXPECT_EQ(client_.sparks.back().x, c.count > 0 ? 5.0f : c.held - 1.0f) << c.about;
    }
}

TEST_F(EffectsTest, ABurstLargerThanTheWholeListKeepsOnlyItsNewestSparks) {
    holdSparks(500);
    spawnSparks(&client_, {5, 6}, kWhite, 3000, 90.0f, 1.0f);
    ASSERT_EQ(client_.sparks.size(), kSparkLimit);
    // The held sparks have x 0 to 499 and the new ones x 5, so older survivors would show by their
    // index. The 3000 new ones overfill the list alone, so none of the 500 may stay.
    for (const Spark& s : client_.sparks)
        ASSERT_EQ(s.x, 5.0f);
}

TEST_F(EffectsTest, ASparkDrawsDirectionThenLifeThenSpeed) {
    std::mt19937 replay = client_.rng;
    const Color orange{1.0f, 0.52f, 0.12f, 1.0f};
    spawnSparks(&client_, {100, -50}, orange, 1, 330.0f, 0.65f);
    // These three lines must keep their order, as each one advances the replay. The time scale
    // 0.65 multiplies the life and divides the speed, so the product of the two does not depend on
    // it; 290 is the top speed 330 less the base of 40.
    const float angle = kTwoPi * nextUnit(replay);
    const float life = (0.25f + 0.55f * nextUnit(replay)) * 0.65f;
    const float speed = (40.0f + 290.0f * nextUnit(replay)) / 0.65f;
    ASSERT_EQ(client_.sparks.size(), 1u);
    const Spark& s = client_.sparks[0];
    EXPECT_EQ(s.x, 100.0f);
    EXPECT_EQ(s.y, -50.0f);
    EXPECT_FLOAT_EQ(s.life, life);
    EXPECT_EQ(s.maxLife, s.life);
    EXPECT_FLOAT_EQ(s.vx, std::cos(angle) * speed);
    EXPECT_FLOAT_EQ(s.vy, std::sin(angle) * speed);
    EXPECT_EQ(s.colour.g, 0.52f);
    EXPECT_EQ(client_.rng(), replay());  // three draws, no more
}

TEST_F(EffectsTest, ImpactDebrisIsTrimmedBeforeEachBurst) {
    struct Case {
        size_t held;
        size_t dropped;
        const char* about;
    };
    // An impact drops the pieces above 900, but at most 180 at a time. So 1000 loses 100, 1080
    // loses 180 and 1081 also loses 180, leaving 901. The 40 new pieces come after the trim, so a
    // list at the limit ends with 940.
    for (const Case& c : {Case{900, 0, "at the limit"}, Case{1000, 100, "trimmed to 900"},
                          Case{1080, 180, "at the ceiling both rules drop 180"},
                          Case{1081, 180, "above the ceiling drops one batch"},
                          Case{1200, 180, "leaves 1020"}, Case{10, 0, "few pieces"}}) {
        holdDebris(c.held);
        spawnImpact(&client_, {0, 0}, {0, 0}, false);
        ASSERT_EQ(client_.debris.size(), c.held - c.dropped + 40) << c.about;
        EXPECT_EQ(client_.debris.front().x, static_cast<float>(c.dropped)) << c.about;
    }
}

// A run of impacts with their trims held back leaves, once settled, the very list the impacts
// one by one leave: the same pieces in the same order, and the same draws taken.
TEST_F(EffectsTest, HeldImpactTrimsSettleToTheSameDebris) {
    struct Case {
        size_t held;
        int impacts;
        const char* about;
    };
    // From empty, the 24th impact is the first to trim: it finds 920 pieces, drops 20 and leaves
    // 940, where later impacts hold the size. From 1500, each impact takes off a net 140 until the
    // size is 940 after four.
    for (const Case& c :
         {Case{0, 30, "an empty list filling past the limit"}, Case{880, 3, "just below the limit"},
          Case{1080, 5, "at the ceiling"}, Case{1500, 12, "far above the ceiling"},
          Case{900, 200, "a run longer than the held room"}}) {
        holdDebris(c.held);
        const std::mt19937 start = client_.rng;
        for (int i = 0; i < c.impacts; ++i)
            spawnImpact(&client_, {static_cast<float>(i), 0}, {300, 40}, i % 3 == 0);
        const std::vector<DebrisPiece> oneByOne = client_.debris;
        const std::mt19937 after = client_.rng;

        holdDebris(c.held);
        client_.rng = start;
        // One hold must span the whole run, and the settling call comes after the last impact and
        // before the list is read.
        DebrisTrimHold hold;
        for (int i = 0; i < c.impacts; ++i)
            spawnImpact(&client_, {static_cast<float>(i), 0}, {300, 40}, i % 3 == 0, hold);
        settleDebrisTrim(&client_, hold);
        ASSERT_EQ(client_.debris.size(), oneByOne.size()) << c.about;
        EXPECT_EQ(std::memcmp(client_.debris.data(), oneByOne.data(),
                              oneByOne.size() * sizeof(DebrisPiece)),
                  0)
            << c.about;
        EXPECT_TRUE(client_.rng == after) << c.about;
    }
}

TEST_F(EffectsTest, ImpactDebrisFliesBackAgainstTheShot) {
    struct Case {
        Vec2 velocity;
        bool randomDirection;
        const char* about;
    };
    // The second case has a squared length of 0.04 and still sets the direction, while 0.0025 does
    // not, so the cut-off lies between them.
    for (const Case& c :
         {Case{{400.0f, 0.0f}, false, "fast shot along +x"},
          Case{{0.0f, -0.2f}, false, "slow shot along -y"}, Case{{0.0f, 0.0f}, true, "still"},
          Case{{0.05f, 0.0f}, true, "squared length 0.0025 is too short"}}) {
        client_.debris.clear();
        std::mt19937 replay = client_.rng;
        const float randomAngle = kTwoPi * nextUnit(replay);
        // The negated velocity points back along the shot: (400, 0) gives a heading of half a
        // turn, and (0, -0.2) a quarter turn towards +y.
        const float base =
            c.randomDirection ? randomAngle : std::atan2(-c.velocity.y, -c.velocity.x);
        spawnImpact(&client_, {0, 0}, c.velocity, false);
        ASSERT_EQ(client_.debris.size(), 40u) << c.about;
        for (size_t i = 0; i < 40; ++i) {
            const DebrisPiece& d = client_.debris[i];
            // The first 28 pieces stay within 1.22 radians of the base and the last 12 within
            // 1.55, which is just under a quarter turn, so with a moving shot none flies on along
            // its path.
            const float spread = i < 28 ? 1.22f : 1.55f;
            EXPECT_LE(angleBetween(std::atan2(d.vy, d.vx), base), spread + 1e-4f)
                << c.about << " piece " << i;
        }
    }
}

TEST_F(EffectsTest, ImpactColoursTellHullFromShieldHits) {
    struct Case {
        bool shield;
        Color bright, large, small, flash;
    };
    for (const Case& c : {Case{false,
                               {1.0f, 0.96f, 0.48f, 1.0f},
                               {1.0f, 0.36f, 0.035f, 1.0f},
                               {1.0f, 0.7f, 0.12f, 1.0f},
                               {1.0f, 0.42f, 0.08f, 1.0f}},
                          Case{true,
                               {0.9f, 1.0f, 1.0f, 1.0f},
                               {0.12f, 0.68f, 1.0f, 1.0f},
                               {0.3f, 0.82f, 1.0f, 1.0f},
                               {0.1f, 0.58f, 1.0f, 1.0f}}}) {
        client_.debris.clear();
        client_.explosionFlashes.clear();
        spawnImpact(&client_, {3, 4}, {0, 50}, c.shield);
        for (size_t i = 0; i < 40; ++i) {
            // The test for the last 12 pieces comes first, because 28, 32 and 36 also divide by 4
            // yet are small. Of the first 28, the seven at 0, 4 and so on up to 24 are bright and
            // the other 21 are large.
            const Color expected = i >= 28 ? c.small : i % 4 == 0 ? c.bright : c.large;
            EXPECT_EQ(client_.debris[i].colour.g, expected.g) << c.shield << " piece " << i;
            EXPECT_EQ(client_.debris[i].colour.b, expected.b) << c.shield << " piece " << i;
        }
        ASSERT_EQ(client_.explosionFlashes.size(), 1u);
        const ExplosionFlash& f = client_.explosionFlashes[0];
        EXPECT_EQ(f.colour.g, c.flash.g);
        EXPECT_EQ(f.life, 0.16f);
        EXPECT_EQ(f.size, 24.0f);
    }
}

TEST_F(EffectsTest, ExplosionShockRingFollowsTheShipSize) {
    struct Case {
        float size;
        float endRadius;
        float startRadius;
        const char* about;
    };
    // The end radius is 3 times the size but at least 150, and the start radius 0.68 times the
    // size but at least 28. Size 64 gives 192 and 43.52; size 20 would give 60 and 13.6, so both
    // floors apply.
    for (const Case& c : {Case{20.0f, 150.0f, 28.0f, "small ship takes both floors"},
                          Case{64.0f, 192.0f, 43.52f, "zone-event size"},
                          Case{120.0f, 360.0f, 81.6f, "large hull"}}) {
        client_.blastRings.clear();
        spawnExplosionEffect(&client_, {0, 0}, kWhite, c.size, 0.65f);
        ASSERT_EQ(client_.blastRings.size(), 10u) << c.about;
        const BlastRing& shock = client_.blastRings[1];
        EXPECT_EQ(shock.style, BlastRingShock) << c.about;
        EXPECT_FLOAT_EQ(shock.endRadius, c.endRadius) << c.about;
        EXPECT_FLOAT_EQ(shock.startRadius, c.startRadius) << c.about;
        EXPECT_FLOAT_EQ(shock.life, 2.1f * 0.65f) << c.about;
        EXPECT_GE(shock.verticalScale, 0.46f) << c.about;
        EXPECT_LT(shock.verticalScale, 0.68f) << c.about;
    }
}

TEST_F(EffectsTest, AnExplosionStretchesItsLifetimesByItsTimeScale) {
    spawnExplosionEffect(&client_, {10, 20}, {0.05f, 0.65f, 1.0f, 1.0f}, 40.0f, 0.65f);
    ASSERT_EQ(client_.blastRings.size(), 10u);
    EXPECT_FLOAT_EQ(client_.blastRings[0].life, 1.55f * 0.65f);
    EXPECT_EQ(client_.blastRings[0].endRadius, 148.0f);
    for (size_t i = 2; i < 10; ++i) {
        const BlastRing& r = client_.blastRings[i];
        EXPECT_GE(r.life, 0.55f * 0.65f);
        EXPECT_LT(r.life, 1.18f * 0.65f);
        EXPECT_GE(r.endRadius, 70.0f);
        EXPECT_LT(r.endRadius, 125.0f);
        // Rings 2 to 9 are scattered 8 to 52 units from the blast centre; the 1e-3 absorbs the
        // rounding of adding the centre and taking it off again.
        const float offset = std::hypot(r.x - 10.0f, r.y - 20.0f);
        EXPECT_GE(offset, 8.0f - 1e-3f);
        EXPECT_LT(offset, 52.0f + 1e-3f);
    }
    ASSERT_EQ(client_.sparks.size(), 82u + 58u + 42u + 36u);
    EXPECT_EQ(client_.sparks.back().colour.g, 0.65f);  // the last 36 take the ship's colour
    for (const Spark& s : client_.sparks) {
        EXPECT_GE(s.life, 0.25f * 0.65f);
        EXPECT_LT(s.life, 0.8f * 0.65f);
    }
    ASSERT_EQ(client_.flickerSparks.size(), 26u);
    for (size_t i = 0; i < 26; ++i) {
        const FlickerSpark& f = client_.flickerSparks[i];
        EXPECT_GE(f.life, 1.1f * 0.65f);
        EXPECT_LT(f.life, 2.8f * 0.65f);
        EXPECT_GE(std::hypot(f.vx, f.vy), 110.0f / 0.65f - 1e-2f);
        EXPECT_LT(std::fabs(f.spin), 7.0f / 0.65f + 1e-4f);
        EXPECT_EQ(f.colour.r, i % 3 == 0 ? 1.0f : 0.35f) << i;
        // Thrown outward along the heading it is drawn at.
        EXPECT_LT(angleBetween(std::atan2(f.vy, f.vx), f.angle), 1e-3f) << i;
        EXPECT_LT(angleBetween(std::atan2(f.y - 20.0f, f.x - 10.0f), f.angle), 1e-3f) << i;
    }
}

TEST_F(EffectsTest, BlastsAddTheirRingsFlashesAndSparks) {
    spawnSmallBlast(&client_, {1, 2});
    ASSERT_EQ(client_.blastRings.size(), 1u);
    EXPECT_EQ(client_.blastRings[0].life, 0.38f);
    EXPECT_EQ(client_.blastRings[0].endRadius, 106.0f);
    EXPECT_EQ(client_.explosionFlashes.size(), 0u);
    EXPECT_EQ(client_.sparks.size(), 12u);

    // The lists are not cleared between the blasts, so the large one's ring is at index 1 and its
    // 42 + 34 sparks come on top of the first 12.
    spawnLargeBlast(&client_, {1, 2});
    ASSERT_EQ(client_.blastRings.size(), 2u);
    EXPECT_EQ(client_.blastRings[1].life, 0.82f);
    EXPECT_EQ(client_.blastRings[1].endRadius, 112.0f);
    ASSERT_EQ(client_.explosionFlashes.size(), 2u);
    EXPECT_EQ(client_.explosionFlashes[0].size, 150.0f);
    EXPECT_EQ(client_.explosionFlashes[0].delay, 0.0f);
    EXPECT_EQ(client_.explosionFlashes[1].size, 120.0f);
    EXPECT_EQ(client_.explosionFlashes[1].delay, 0.08f);
    EXPECT_EQ(client_.sparks.size(), 12u + 42u + 34u);
}

TEST_F(EffectsTest, ADelayedFlashKeepsItsLifeUntilTheDelayHasRunOut) {
    client_.explosionFlashes.push_back(
        ExplosionFlash{0, 0, 0.58f, 0.58f, 0.08f, kWhite, 120.0f, 1.0f, 0.0f});
    struct Step {
        float dt;
        float life;
    };
    // The first step leaves 0.03 of the delay and the second uses it up. The 0.02 left over from
    // that step is not taken off the life, which first falls in the third step, 0.58 - 0.05 =
    // 0.53.
    for (const Step& s : {Step{0.05f, 0.58f}, Step{0.05f, 0.58f}, Step{0.05f, 0.53f}}) {
        stepEffects(&client_, s.dt);
        ASSERT_EQ(client_.explosionFlashes.size(), 1u);
        EXPECT_FLOAT_EQ(client_.explosionFlashes[0].life, s.life);
    }
}

TEST_F(EffectsTest, SparksSlowPerFrameAndDebrisByFrameTime) {
    struct Case {
        float dt;
        float sparkSpeed;
        float debrisSpeed;
        float flickerSpeed;
    };
    // Sparks keep 0.97 and flicker sparks 0.985 of their speed per call, even at dt 0. Debris
    // keeps 0.92 per sixtieth of a second: two of them give 0.92 x 0.92 = 0.8464, and 0.1 s gives
    // 0.92 to the sixth power, about 0.606.
    for (const Case& c :
         {Case{0.0f, 97.0f, 100.0f, 98.5f}, Case{1.0f / 60.0f, 97.0f, 92.0f, 98.5f},
          Case{1.0f / 30.0f, 97.0f, 84.64f, 98.5f}, Case{0.1f, 97.0f, 60.63f, 98.5f}}) {
        client_.sparks = {Spark{0, 0, 100, 0, 1, 1, kWhite}};
        client_.debris = {DebrisPiece{0, 0, 0, 100, 1, 1, 1, 1, kWhite}};
        client_.flickerSparks = {FlickerSpark{0, 0, 100, 0, 0.5f, 2.0f, 1, 1, kWhite}};
        stepEffects(&client_, c.dt);
        EXPECT_FLOAT_EQ(client_.sparks[0].vx, c.sparkSpeed) << c.dt;
        EXPECT_FLOAT_EQ(client_.sparks[0].x, 100.0f * c.dt) << c.dt;  // moved before slowing
        EXPECT_NEAR(client_.debris[0].vy, c.debrisSpeed, 0.01f) << c.dt;
        EXPECT_FLOAT_EQ(client_.debris[0].y, 100.0f * c.dt) << c.dt;
        EXPECT_FLOAT_EQ(client_.flickerSparks[0].vx, c.flickerSpeed) << c.dt;
        EXPECT_FLOAT_EQ(client_.flickerSparks[0].angle, 0.5f + 2.0f * c.dt) << c.dt;
    }
}

TEST_F(EffectsTest, ExpiredRecordsLeaveAndTheRestKeepTheirOrder) {
    client_.sparks.clear();
    // x holds the starting life, which tells the survivors apart after the step. Taking off 0.1
    // ends 0.05 and 0.1, and leaves 0.5, 0.3 and 0.25 in that order.
    for (float life : {0.5f, 0.05f, 0.3f, 0.1f, 0.25f})
        client_.sparks.push_back(Spark{life, 0, 0, 0, life, life, kWhite});
    client_.blastRings = {BlastRing{1, 0, 0.1f, 0.4f, 106, 0, 0, 1, 0},
                          BlastRing{2, 0, 0.2f, 0.4f, 106, 0, 0, 1, 0}};
    client_.beams = {BeamEffect{0, 0, 1, 1, 0.65f, 0.65f, 1, 7},
                     BeamEffect{0, 0, 1, 1, 0.05f, 0.65f, 1, 8}};
    stepEffects(&client_, 0.1f);
    ASSERT_EQ(client_.sparks.size(), 3u);  // a life of exactly 0 is over
    EXPECT_EQ(client_.sparks[0].x, 0.5f);
    EXPECT_EQ(client_.sparks[1].x, 0.3f);
    EXPECT_EQ(client_.sparks[2].x, 0.25f);
    ASSERT_EQ(client_.blastRings.size(), 1u);
    EXPECT_EQ(client_.blastRings[0].x, 2.0f);
    ASSERT_EQ(client_.beams.size(), 1u);
    EXPECT_EQ(client_.beams[0].beamNumber, 7u);
}

TEST_F(EffectsTest, ALongFightNeverGrowsTheCappedLists) {
    for (int frame = 0; frame < 600; ++frame) {
        spawnExplosionEffect(&client_, {0, 0}, kWhite, 40.0f, 1.0f);
        ASSERT_LE(client_.sparks.size(), kSparkLimit);
        for (int hit = 0; hit < 8; ++hit) {
            spawnImpact(&client_, {0, 0}, {300, 0}, hit % 2 == 0);
            // Debris may pass its limit by one impact's 40 pieces, because the trim runs before
            // they are added.
            ASSERT_LE(client_.debris.size(), kDebrisLimit + 40);
        }
        stepEffects(&client_, 1.0f / 240.0f);
    }
    // With 218 sparks per frame the newest 2048 come from the last ten frames, about 0.04 s, while
    // a spark lives at least 0.25 s, so none of those has expired yet.
    EXPECT_EQ(client_.sparks.size(), kSparkLimit);
}

TEST_F(EffectsTest, StepsAndBurstsAtSteadySizeAllocateNothing) {
    // The warm-up lets the lists grow to their working size before allocations are counted.
    for (int frame = 0; frame < 20; ++frame) {
        spawnExplosionEffect(&client_, {0, 0}, kWhite, 40.0f, 1.0f);
        spawnImpact(&client_, {0, 0}, {300, 0}, false);
        stepEffects(&client_, 1.0f / 60.0f);
    }
    client_.beams.push_back(BeamEffect{0, 0, 1, 1, 0.65f, 0.65f, 1, 7});

    int64_t before = testing::heapAllocations();
    for (int frame = 0; frame < 30; ++frame)
        stepEffects(&client_, 1.0f / 60.0f);
    EXPECT_EQ(testing::heapAllocations() - before, 0) << "idle steps";

    // Full spark and debris lists take further bursts in the storage they already have.
    holdSparks(kSparkLimit);
    holdDebris(kDebrisLimit);
    // Ten flashes will be added below; emptying the list makes room for them in the storage it
    // keeps.
    client_.explosionFlashes.clear();
    before = testing::heapAllocations();
    for (int burst = 0; burst < 10; ++burst) {
        spawnSparks(&client_, {0, 0}, kWhite, 76, 330.0f, 1.0f);
        spawnImpact(&client_, {0, 0}, {300, 0}, true);
    }
    EXPECT_EQ(testing::heapAllocations() - before, 0) << "bursts into full lists";
}

}  // namespace
}  // namespace halcyra
