/*
 * Checks the words and figures shown for modules: the effect line per kind, quality and rolled
 * parameters, the figures behind it, the default engagement range, and the stat rows. Small
 * builders make item records directly, and these run through describeModuleEffect to be compared
 * as whole strings, so spacing and rounding count as well. The range test works on a client's
 * slots instead and adds weapons step by step, each expectation resting on the fittings before it.
 */
#include "hud/modules/module_effects.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/item_rolls.h"

namespace halcyra {
namespace {

constexpr std::string_view kDot = "\xC2\xB7";

// A present item whose parameters are zero unless given. Kinds whose text depends on rolls need
// their params passed in.
ItemRecord moduleOf(uint8_t kind, uint8_t quality, std::array<uint8_t, 8> params = {}) {
    ItemRecord item;
    item.kind = kind;
    item.quality = quality;
    item.present = 1;
    item.params = params;
    return item;
}

// A stack keeps its count in the first two parameters, low byte first: 1000 is stored as 232 and
// 3, since 3 * 256 + 232 = 1000.
ItemRecord stackOf(uint8_t kind, uint16_t count) {
    ItemRecord item = moduleOf(kind, 35);
    item.params[0] = static_cast<uint8_t>(count & 0xFF);
    item.params[1] = static_cast<uint8_t>(count >> 8);
    return item;
}

// Changes only the expected text, never the produced one. The search resumes at the spot just
// replaced, which is fine because the dot's bytes contain no asterisk; the loop ends once none is
// left. An expected text can therefore not ask for a real asterisk.
std::string dotted(std::string text) {
    // Lets the table write the middle dot as "*".
    for (size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at))
        text.replace(at, 1, kDot);
    return text;
}

// The highest and lowest rolls used by the table, to show a weapon's figures at both ends.
constexpr std::array<uint8_t, 8> kAll100 = {100, 100, 100, 100, 100, 100, 100, 100};
constexpr std::array<uint8_t, 8> kAll1 = {1, 1, 1, 1, 1, 1, 1, 1};

class ModuleEffects : public ::testing::Test {
protected:
    std::unique_ptr<GameClient> client_ = std::make_unique<GameClient>();
};

TEST_F(ModuleEffects, EffectTextPerKindAndQuality) {
    struct Case {
        ItemRecord item;
        std::string text;  // "*" stands for the middle dot
    };
    // Whole strings are compared, so trailing blanks matter. In kind 26 the parameters are read as
    // three pairs of bonus and roll, and two blanks are added before a pair once some text exists,
    // even if that pair says nothing: {1, 100, 0, 0, 0, 0} ends in four blanks, while {0, 0, 0, 0,
    // 3, 1} starts with none. Grouping of thousands differs as well: a stack reads 1000 but its
    // density 1,000.
    const std::vector<Case> cases = {
        {moduleOf(10, 35), "20 PCT PROJECTILE DAMAGE REDUCTION | MULTIPLICATIVE STACKING"},
        {moduleOf(10, 20), "20 PCT PROJECTILE DAMAGE REDUCTION | MULTIPLICATIVE STACKING"},
        {moduleOf(10, 68), "40 PCT PROJECTILE DAMAGE REDUCTION | MULTIPLICATIVE STACKING"},
        {moduleOf(30, 100), "60 PCT MISSILE DAMAGE REDUCTION | MULTIPLICATIVE STACKING"},
        {moduleOf(42, 80, kAll100),
         "PHYSICAL SLUGS * CARGO AMMUNITION * NO RICOCHET * ONE ROUND PER SHOT"},
        {stackOf(41, 1000), "1000 BASIC SLUGS * 1,000 ROUNDS/CU * ONE ROUND PER RAILGUN SHOT"},
        {stackOf(47, 7), "7 BASIC MISSILES * 200/CU * ONE MISSILE PER LAUNCH"},
        {moduleOf(46, 35), "INTERCEPTS SHOTS AND MISSILES * 600 Rz * 25 CAP * 8.0s COOLDOWN"},
        {moduleOf(50, 100), "INTERCEPTS SHOTS AND MISSILES * 800 Rz * 30 CAP * 3.0s COOLDOWN"},
        {moduleOf(31, 100), "INTERCEPTS SHOTS AND MISSILES * 1,000 Rz * 35 CAP * 0.5s COOLDOWN"},
        {moduleOf(29, 35),
         "10 MINERALS/20 SEC | 1125 Rz | 2 CAP/s | RIGHT CLICK ASTEROID | 1 HARDPOINT"},
        {moduleOf(29, 100),
         "50 MINERALS/20 SEC | 1125 Rz | 2 CAP/s | RIGHT CLICK ASTEROID | 1 HARDPOINT"},
        {moduleOf(28, 70, {100, 1}),
         "BOOST OUTPUT +50 PCT  BOOST CAPACITOR DRAW +30 PCT * ACTIVATE: 8 s * 25 MJ * 60 s "
         "COOLDOWN"},
        {moduleOf(27, 100),
         "DEPLOYS 5 MAGNETIC MINES  DAMAGE 125  DETECT 300 Rz  BLAST 90 Rz  TRIGGER 3 SEC  "
         "COOLDOWN 45.0 SEC"},
        {moduleOf(27, 35),
         "DEPLOYS 5 MAGNETIC MINES  DAMAGE 75  DETECT 300 Rz  BLAST 90 Rz  TRIGGER 3 SEC  "
         "COOLDOWN 60.0 SEC"},
        {moduleOf(26, 60, {1, 100, 0, 0, 0, 0}), "SHIELDS +20 PCT    "},
        {moduleOf(26, 60, {0, 0, 0, 0, 3, 1}), "CAPACITOR +5 PCT"},
        {moduleOf(26, 60, {2, 100, 7, 50, 5, 1}),
         "FIRE SPEED +30 PCT  EMERGENCY WARP ON SHIELD BREAK  SPEED +5 PCT"},
        {moduleOf(26, 60, {9, 1, 6, 1, 0, 0}), "SHIELD RECHARGE +10 PCT  "},
        {moduleOf(16, 60, kAll1),
         "RAIL  DAMAGE 1.6  VELOCITY 588  RANGE 1650  RATE 1.60/s  CAP 1.4"},
        {moduleOf(16, 60, kAll100),
         "RAIL  DAMAGE 4.8  VELOCITY 1092  RANGE 3400  RATE 2.93/s  CAP 0.5"},
        {moduleOf(17, 60, kAll100),
         "MISSILE  DAMAGE 150.0  SPEED 240  RANGE 9000  RATE 0.20/s  GUIDANCE 4.8  BLAST "
         "(INACTIVE) 92"},
        {moduleOf(0, 100), "RANDOM WARP | ALL CAPACITOR (MIN 20 MJ) | COOLDOWN 52.0 SEC"},
        {moduleOf(1, 35), "STASIS RADIUS 1000 Rz | SLOW 80.0 PCT | CAP DRAIN 2.0 PCT/s"},
        {moduleOf(1, 100), "STASIS RADIUS 1000 Rz | SLOW 95.0 PCT | CAP DRAIN 10.0 PCT/s"},
        {moduleOf(2, 100),
         "SP PER MJ 1.25 SP/MJ | SPENDS ALL CAPACITOR | REQUIRES CHARGEABLE SHIELDS"},
        {moduleOf(3, 100), "BLINK 500 Rz | CAP COST 20.0"},
        {moduleOf(3, 35), "BLINK 500 Rz | CAP COST 53.0"},
        {moduleOf(4, 100), "INCOMING HIT REDUCTION 25.0 PCT | STRONGEST COPY"},
        {moduleOf(4, 20), "INCOMING HIT REDUCTION 0.0 PCT | STRONGEST COPY"},
        {moduleOf(5, 100), "COLLISION REDUCTION 43.3 PCT | STRONGEST COPY"},
        {moduleOf(5, 20), "COLLISION REDUCTION 0.0 PCT | STRONGEST COPY"},
        {moduleOf(6, 100), "FITTED WEAPON DAMAGE +20.0 PCT | 13.0 SEC"},
        {moduleOf(6, 50), "FITTED WEAPON DAMAGE +20.0 PCT | 10.0 SEC"},
        {moduleOf(7, 100), "IMMEDIATE REPAIR 80.0 HP | CAPPED AT MAXIMUM"},
        {moduleOf(8, 80, {100, 100}), "+3 TARGET SLOTS * 60% FASTER LOCK * BEST BONUSES ONLY"},
        {moduleOf(8, 35), "+1 TARGET SLOTS * 15% FASTER LOCK * BEST BONUSES ONLY"},
        {moduleOf(9, 100), "DEBRIS SHOT DAMAGE X2.25 | NO MINING LASER BONUS"},
        {moduleOf(9, 20), "DEBRIS SHOT DAMAGE X1.00 | NO MINING LASER BONUS"},
        {moduleOf(11, 60), "PILOT * NPC HITS RETURN 7.00 MJ | STRONGEST COPY"},
        {moduleOf(11, 20), "PILOT * NPC HITS RETURN 0.00 MJ | STRONGEST COPY"},
        {moduleOf(12, 70), "SUSTAINED CLOAK | 6.67 MJ/s | NORMAL CAPACITOR RECHARGE OFF"},
        {moduleOf(13, 70, {100, 100}),
         "1 ROUNDS / 4.0s * 7.0 CAP/CYCLE * MAINTAIN STOCK * 25% RESERVE, RESUME 50%"},
        {moduleOf(48, 70, {1, 1}),
         "5 ROUNDS / 5.0s * 4.0 CAP/CYCLE * MAINTAIN STOCK * 25% RESERVE, RESUME 50%"},
        {moduleOf(14, 100), "CAPACITOR RECHARGE X1.650 | STRONGEST COPY"},
        {moduleOf(49, 70, {100, 100, 100}),
         "BREAK 5 LOCKS * BLOCK NEW LOCKS 5.0s * 60s COOLDOWN * 15% MAX CAP"},
        {moduleOf(49, 70, {1, 1, 1}),
         "BREAK 1 LOCKS * BLOCK NEW LOCKS 1.0s * 120s COOLDOWN * 15% MAX CAP"},
        {moduleOf(15, 100), "SALVAGE ALLOY X1.600 | LAST FITTED SLOT COPY"},
        {moduleOf(15, 0), "SALVAGE ALLOY X1.000 | LAST FITTED SLOT COPY"},
        {moduleOf(60, 100), "SALVAGE ALLOY X1.600 | LAST FITTED SLOT COPY"},
        {moduleOf(38, 60), "Retired system"},
        {makeStockSystemItem(39, 1, 2),
         "Nanite Repair * Nanite repair 5.0 HP/s * Capacitor draw 10.0 MJ/s"},
    };
    // Kind and quality are turned into int for the message, because a uint8_t would be printed as
    // a character.
    for (const Case& c : cases) {
        EXPECT_EQ(describeModuleEffect(client_.get(), c.item), dotted(c.text))
            << "kind " << int(c.item.kind) << " quality " << int(c.item.quality);
    }
}

TEST_F(ModuleEffects, ShipSystemsReadAsTheirBayLabelAndStatLines) {
    // The flag is 0 for the description and set back to 1 before the label and stat lines are
    // built, so the text of an absent record is compared with that of a present one. If
    // describeModuleEffect respected the flag, the two would differ.
    ItemRecord reactor = makeStockSystemItem(34, 1, 1);
    reactor.present = 0;  // a record out of a bay list still reads as the item it holds
    const std::string text = describeModuleEffect(client_.get(), reactor);
    reactor.present = 1;
    const std::vector<StatLine> lines = buildShipSystemStatLines(reactor);
    // Stops the test here if there is not exactly one line, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(text, systemBayLabel(reactor) + " " + std::string(kDot) + " Reactor capacity " +
                        lines[0].value);
    EXPECT_TRUE(text.ends_with(" LOAD")) << text;
}

// Values outside the usual range stop at the nearest end: quality 120 gives the 45 seconds of
// quality 100, and quality 0 the 75 damage of quality 35. Debris damage jumps at a threshold, from
// 1.0 at quality 34 to 1.6 at 35. A factor of 1.0 means no effect.
TEST_F(ModuleEffects, FigureFunctionsAtTheirEnds) {
    EXPECT_FLOAT_EQ(boostCapacitorDrawFactor(1), 0.3f);
    EXPECT_FLOAT_EQ(boostCapacitorDrawFactor(100), 1.0f);
    EXPECT_FLOAT_EQ(collisionReductionFactor(34), 1.0f);
    EXPECT_FLOAT_EQ(mineCooldownSeconds(120), 45.0f);
    EXPECT_FLOAT_EQ(mineDamage(0), 75.0f);
    EXPECT_FLOAT_EQ(debrisDamageMultiplier(34), 1.0f);
    EXPECT_FLOAT_EQ(debrisDamageMultiplier(35), 1.6f);
}

// Fills a slot with middling rolls except params[2], the one that sets the range here. For the
// missile rack a roll of 1 gives 3900 Rz and 100 gives 9000. Passing present as 0 leaves a kind
// and rolls in a slot that counts as empty.
void fit(GameClient& client, size_t slot, uint8_t kind, uint8_t p2, uint8_t present = 1) {
    ModuleSlot& s = client.moduleSlots[slot];
    s.kind = kind;
    s.present = present;
    s.quality = 60;
    s.params.fill(50);
    s.params[2] = p2;
}

// The range is 0.8 of the shortest present weapon's range, or 500 when there is none. The slots
// pile up on one client, so the order of steps matters: 3900 gives 3120, then 3000 gives 2400,
// then 1650 gives 1320. Gun upgrade level 2 adds 10 percent, which makes 1452.
TEST_F(ModuleEffects, DefaultEngagementRangeFromTheShortestWeapon) {
    GameClient& c = *client_;
    EXPECT_FLOAT_EQ(defaultEngagementRange(&c), 500.0f);
    fit(c, 4, kind::MiningLasers, 1);
    EXPECT_FLOAT_EQ(defaultEngagementRange(&c), 500.0f) << "a mining laser is no weapon";
    fit(c, 0, kind::ViperMissileRack, 1);  // 3900 Rz
    EXPECT_FLOAT_EQ(defaultEngagementRange(&c), 0.8f * 3900.0f);
    fit(c, 1, kind::KestrelRailgun, 1);  // 3000 Rz
    EXPECT_FLOAT_EQ(defaultEngagementRange(&c), 0.8f * 3000.0f);
    fit(c, 2, kind::CadencePulseCannon, 1);  // 1650 Rz
    EXPECT_FLOAT_EQ(defaultEngagementRange(&c), 0.8f * 1650.0f);
    fit(c, 3, 18, 1, 0);  // a shorter cannon's stale cell in an empty slot
    EXPECT_FLOAT_EQ(defaultEngagementRange(&c), 0.8f * 1650.0f);
    c.gunUpgradeLevel = 2;  // guns +10 %
    EXPECT_FLOAT_EQ(defaultEngagementRange(&c), 0.8f * 1650.0f * 1.1f);

    // Missiles alone, with their own upgrade.
    const auto missiles = std::make_unique<GameClient>();
    // A second client is needed because the first already holds guns that would be the shortest.
    // The result is 0.8 * 9000 * 1.2 = 8640; the gun level of 9 is there to show that it does not
    // touch missiles.
    GameClient& m = *missiles;
    fit(m, 5, kind::ViperMissileRack, 100);  // 9000 Rz
    m.missileUpgradeLevel = 5;               // +20 %
    m.gunUpgradeLevel = 9;
    EXPECT_FLOAT_EQ(defaultEngagementRange(&m), 0.8f * 9000.0f * 1.2f);
}

TEST_F(ModuleEffects, StatRowsKeepTheirLeastHeightAndGap) {
    // The expected height is a share of the panel's content area, so it follows the window instead
    // of being a fixed number of pixels.
    const PanelLayout panel = computePanelLayout(client_.get());
    const float content = panel.contentBottom - panel.contentTop;
    // Nothing measured (no text target yet): the least height and the gap.
    EXPECT_FLOAT_EQ(statSheetRowHeight(client_.get(), {"DAMAGE", "4.8 DP"}, 300.0f),
                    0.031f * content);
}

TEST(StatBreakdown, LinesGoBeforeTheirPosition) {
    std::vector<StatLine> lines = {{"A", "1"}, {"C", "3"}};
    // The return value is the index where the line landed. B goes in before C and lands at 1;
    // position 9 is past the end of the three lines, so D is appended and 3 comes back.
    EXPECT_EQ(appendStatBreakdownLine(lines, 1, {"B", "2"}), 1u);
    EXPECT_EQ(appendStatBreakdownLine(lines, 9, {"D", "4"}), 3u);
    // Must hold before the four lines are indexed below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].label + lines[1].label + lines[2].label + lines[3].label, "ABCD");
}

}  // namespace
}  // namespace halcyra
