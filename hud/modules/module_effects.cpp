/*
 * Turns item records into the effect sentences shown to the pilot, and supplies a few of the
 * formulas behind them, a default engagement range and the layout of stat sheet rows.
 * `describeModuleEffect` is the entry point for the texts: it sorts a record by kind, hands the
 * larger families to helpers and builds the rest in a switch. Figures come from the item's quality
 * or its parameter bytes through rule functions, while many fixed numbers are written straight
 * into the sentences. Such a number has to be edited here whenever the rule it describes changes.
 */
#include "hud/modules/module_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"

namespace halcyra {

namespace {

constexpr float kRangeWithoutWeapons = 500.0f;
// Leaves a margin of a fifth, so the ship holds well inside the reach of its shortest weapon.
constexpr float kEngagementShare = 0.8f;
constexpr float kGunRangePerUpgrade = 0.05f;
// Each level adds its share of the base range, without compounding: three levels give 12 percent
// for missiles and 15 for guns.
constexpr float kMissileRangePerUpgrade = 0.04f;

// Stat sheet rows: the label and value columns' shares of the sheet width, and the row's least
// height and gap as shares of the panel's content height.
constexpr float kLabelColumn = 0.49f;
// The two columns take 0.925 of the width together; the rest is left for margins and the space
// between them.
constexpr float kValueColumn = 0.435f;
constexpr float kRowMinimum = 0.028f;
constexpr float kRowGap = 0.003f;

// The three ways the texts write a figure: with separators and decimals, truncated, rounded.
std::string F(double value, int decimals) {
    return formatNumber(value, decimals);
}
// Cuts the fraction off, so 1.9 becomes 1. The text then does not promise more than the item has.
std::string I(float value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}
// Rounds to the nearest whole number, halves away from zero: 12.5 becomes 13.
std::string R(float value) {
    return std::to_string(std::lround(value));
}

// The reduction runs from 20 percent at q 0 to 60 percent at q 1, so q 0.5 shows 40. Both armor
// kinds share the formula and differ only in the damage they name.
std::string armorText(const ItemRecord& item) {
    const float q = unitQualityByte(item.quality);
    std::string text = R(100.0f * (0.2f + 0.4f * q));
    text += item.kind == kind::ReactiveArmor ? " PCT PROJECTILE" : " PCT MISSILE";
    text += " DAMAGE REDUCTION | MULTIPLICATIVE STACKING";
    return text;
}

std::string empText(const ItemRecord& item) {
    std::string text = "INTERCEPTS SHOTS AND MISSILES \xC2\xB7 ";
    text += F(empRange(item.kind), 0);
    text += " Rz \xC2\xB7 ";
    text += F(empCapacitorCost(item.kind), 0);
    text += " CAP \xC2\xB7 ";
    text += F(empCooldownSeconds(item.kind, item.quality), 1);
    text += "s COOLDOWN";
    return text;
}

// The record holds three pairs of bytes: a bonus code, then the quality of that bonus. Codes 1 to
// 6 pick a row of the table, 7 has a sentence without a figure, and other codes name no bonus.
std::string upgradeModuleText(const ItemRecord& item) {
    struct Bonus {
        std::string_view text;
        float low, high;
    };
    static constexpr std::array<Bonus, 6> kBonuses = {{
        {"SHIELDS +", 0.1f, 0.2f},
        {"FIRE SPEED +", 0.05f, 0.3f},
        {"CAPACITOR +", 0.05f, 0.15f},
        {"BOOST BONUS +", 0.1f, 0.2f},
        {"SPEED +", 0.05f, 0.15f},
        {"SHIELD RECHARGE +", 0.1f, 0.2f},
    }};
    std::string text;
    for (size_t pair = 0; pair < 3; ++pair) {
        const int code = item.params[2 * pair];
        const uint8_t& b = item.params[2 * pair + 1];
        if (!text.empty()) text += "  ";
        if (code >= 1 && code <= 6) {
            // Codes start at 1 and the table at 0. Reordering the rows would change the meaning of
            // items that already carry a code.
            const Bonus& bonus = kBonuses[static_cast<size_t>(code - 1)];
            text += bonus.text;
            // The byte places the bonus between the row's low and high ends, so the same byte is
            // worth more in a row with a wider range.
            text += formatPercentAt(b, bonus.low, bonus.high);
        } else if (code == 7) {
            text += "EMERGENCY WARP ON SHIELD BREAK";
        }
    }
    return text;
}

// Parameters 0 to 4 are, in order, damage, velocity, range, fire interval and capacitor per shot.
std::string gunText(const ItemRecord& item) {
    const int k = item.kind;
    const auto& p = item.params;
    std::string text = "RAIL  DAMAGE ";
    text += F(gunDamage(k, p[0]), 1);
    text += "  VELOCITY ";
    text += I(gunVelocity(k, p[1]));
    text += "  RANGE ";
    text += I(gunRange(k, p[2]));
    text += "  RATE ";
    // The rule gives seconds between shots and the text shots per second: an interval of 0.25 s
    // reads 4.00/s.
    text += F(1.0f / gunFireInterval(k, p[3]), 2);
    text += "/s  CAP ";
    text += F(gunCapacitorPerShot(k, p[4]), 1);
    return text;
}

// Shares its first four parameter places with the guns, but guidance sits at 5 and blast at 7.
std::string missileText(const ItemRecord& item) {
    const int k = item.kind;
    const auto& p = item.params;
    std::string text = "MISSILE  DAMAGE ";
    text += F(missileDamage(k, p[0]), 1);
    text += "  SPEED ";
    text += I(missileSpeed(k, p[1]));
    text += "  RANGE ";
    text += I(missileRange(k, p[2]));
    text += "  RATE ";
    text += F(1.0f / missileCycleSeconds(k, p[3]), 2);
    text += "/s  GUIDANCE ";
    text += F(missileGuidance(k, p[5]), 1);
    text += "  BLAST (INACTIVE) ";
    text += I(missileBlastValue(k, p[7]));
    return text;
}

std::string fabricatorText(const ItemRecord& item) {
    // The rounds made per cycle are fixed by kind, one missile or five slugs; the cycle time and
    // cost come from the item.
    std::string text = item.kind == kind::MissileFabricator ? "1" : "5";
    text += " ROUNDS / ";
    text += F(item.cycleSeconds(), 1);
    text += "s \xC2\xB7 ";
    text += F(item.activationCost(), 1);
    text += " CAP/CYCLE \xC2\xB7 MAINTAIN STOCK \xC2\xB7 25% RESERVE, RESUME 50%";
    return text;
}

}  // namespace

// Runs from 0.3 to 1, so a parameter quality of 0.5 gives 0.65 and the overdrive text shows +65
// percent.
float boostCapacitorDrawFactor(uint8_t p) {
    return 0.3f + 0.7f * unitParamQuality(p);
}

// Gives the share of collision damage that remains. Below quality 35 nothing is taken off; at 35
// the factor drops straight to about 0.783, which the anchor's text shows as a 21.7 percent
// reduction, and at 150 it is 0.4.
float collisionReductionFactor(int quality) {
    if (quality < 35) return 1.0f;
    return 1.0f - (static_cast<float>(quality) / 300.0f + 0.1f);
}

// Better quality shortens the wait, from 60 s down to 45 s at a unit quality of 1.
float mineCooldownSeconds(int quality) {
    return 60.0f - 15.0f * unitQualityByte(quality);
}

// From 75 up to 125 at a unit quality of 1.
float mineDamage(int quality) {
    return 75.0f + 50.0f * unitQualityByte(quality);
}

// There is no bonus below 35. The multiplier then starts at 1.6 and grows by 0.01 per point,
// reaching 2.25 at quality 100.
float debrisDamageMultiplier(int quality) {
    if (quality < 35) return 1.0f;
    return 0.01f * static_cast<float>(quality) + 1.25f;
}

// Writes the bay label, then each stat line as label and value behind a middle dot. The client is
// not used.
std::string shipSystemEffectText(const GameClient*, const ItemRecord& item) {
    std::string text = systemBayLabel(item);
    for (const StatLine& line : buildShipSystemStatLines(item)) {
        text += " \xC2\xB7 ";
        text += line.label;
        text += ' ';
        text += line.value;
    }
    return text;
}

// The first test that matches decides, with the families ahead of the switch. A new kind without a
// line of its own ends in the default and gets the salvage text, so add its case here together
// with the kind.
std::string describeModuleEffect(const GameClient* client, const ItemRecord& item) {
    const int k = item.kind;
    const int L = item.quality;
    const float Q = unitQualityByte(L);
    if (k == kind::ReactiveArmor || k == kind::BallisticArmor) return armorText(item);
    if (k >= kind::PropulsionSystem && k <= kind::NaniteRepair) {
        // The stat lines are built from a copy marked as present, so the caller's record stays
        // unchanged.
        ItemRecord present = item;
        present.present = 1;
        return shipSystemEffectText(client, present);
    }
    if (isRailgunKind(k))
        return "PHYSICAL SLUGS \xC2\xB7 CARGO AMMUNITION \xC2\xB7 NO RICOCHET \xC2\xB7 ONE ROUND "
               "PER SHOT";
    if (k == kind::RailgunSlugs) {
        // Ammunition is a stack, and its count is read as a 16-bit number from the parameters
        // instead of from the quality.
        return std::to_string(item.paramU16(0)) +
               " BASIC SLUGS \xC2\xB7 1,000 ROUNDS/CU \xC2\xB7 ONE ROUND PER RAILGUN SHOT";
    }
    if (k == kind::BasicMissiles) {
        return std::to_string(item.paramU16(0)) +
               " BASIC MISSILES \xC2\xB7 200/CU \xC2\xB7 ONE MISSILE PER LAUNCH";
    }
    if (isEmpKind(k)) return empText(item);
    if (isPulseWeaponKind(k)) return gunText(item);
    if (isMissileWeaponKind(k)) return missileText(item);
    switch (k) {
        case kind::MiningLasers:
            // Only the yield is computed; the cycle, range and drain are plain words in the
            // sentence.
            return std::to_string(miningLaserYieldPerCycle(L)) +
                   " MINERALS/20 SEC | 1125 Rz | 2 CAP/s | RIGHT CLICK ASTEROID | 1 HARDPOINT";
        case kind::EmergencyOverdrive:
            return "BOOST OUTPUT +" + R(100.0f * moduleBoostOutput(item.params[0])) +
                   " PCT  BOOST CAPACITOR DRAW +" +
                   R(100.0f * boostCapacitorDrawFactor(item.params[1])) +
                   " PCT \xC2\xB7 ACTIVATE: 8 s \xC2\xB7 25 MJ \xC2\xB7 60 s COOLDOWN";
        case 27:  // MAGNETIC FIELD MINE DEPLOYMENT UNIT
            return "DEPLOYS 5 MAGNETIC MINES  DAMAGE " + I(mineDamage(L)) +
                   "  DETECT 300 Rz  BLAST 90 Rz  TRIGGER 3 SEC  COOLDOWN " +
                   F(mineCooldownSeconds(L), 1) + " SEC";
        case kind::SystemsUpgradeModule:
            return upgradeModuleText(item);
        case kind::WarpDrive:
            return "RANDOM WARP | ALL CAPACITOR (MIN 20 MJ) | COOLDOWN " +
                   F(kindCooldownSeconds(kind::WarpDrive, L), 1) + " SEC";
        case 1:  // STASIS GENERATOR
            // At Q 0.5 this shows a slow of 87.5 percent and a drain of 6.0 percent a second.
            return "STASIS RADIUS 1000 Rz | SLOW " + F(100.0f * (0.8f + 0.15f * Q), 1) +
                   " PCT | CAP DRAIN " + F(100.0f * (0.02f + 0.08f * Q), 1) + " PCT/s";
        case 2:  // SHIELD SHUNT
            // Quality 100 gives 0.6 + 0.65, shown as 1.25 shield points per MJ.
            return "SP PER MJ " + F(0.006f * static_cast<float>(L) + 0.65f, 2) +
                   " SP/MJ | SPENDS ALL CAPACITOR | REQUIRES CHARGEABLE SHIELDS";
        case 3:  // BLINK THRUSTERS
            return "BLINK 500 Rz | CAP COST " + F(capacitorRequirementForLevel(L), 1);
        case kind::PointDefense:
            // The rule returns the share of a hit that still lands, so it is turned round for the
            // text: a factor of 0.75 reads 25.0 percent.
            return "INCOMING HIT REDUCTION " + F(100.0f * (1.0f - hitReductionFactor(L)), 1) +
                   " PCT | STRONGEST COPY";
        case 5:  // GRAVITON ANCHOR
            return "COLLISION REDUCTION " + F(100.0f * (1.0f - collisionReductionFactor(L)), 1) +
                   " PCT | STRONGEST COPY";
        case kind::OverchargeReactor:
            // The damage bonus is the same at any quality; only the duration grows, to 10.0 s at
            // quality 50.
            return "FITTED WEAPON DAMAGE +" + F(20.0, 1) + " PCT | " +
                   F(0.06f * static_cast<float>(L) + 7.0f, 1) + " SEC";
        case 7:  // REPAIR DRONE BAY
            return "IMMEDIATE REPAIR " + F(0.5f * static_cast<float>(L) + 30.0f, 1) +
                   " HP | CAPPED AT MAXIMUM";
        case kind::TargetingOracle:
            return "+" + std::to_string(item.extraTargetSlots()) + " TARGET SLOTS \xC2\xB7 " +
                   F(100.0f * item.lockTimeReduction(), 0) +
                   "% FASTER LOCK \xC2\xB7 BEST BONUSES ONLY";
        case 9:  // MINING RESONATOR
            return "DEBRIS SHOT DAMAGE X" + F(debrisDamageMultiplier(L), 2) +
                   " | NO MINING LASER BONUS";
        case 11:  // CAPACITOR LEECH
            return "PILOT \xC2\xB7 NPC HITS RETURN " + F(reflectMultiplier(L), 2) +
                   " MJ | STRONGEST COPY";
        case kind::PhaseCloak:
            return "SUSTAINED CLOAK | 6.67 MJ/s | NORMAL CAPACITOR RECHARGE OFF";
        case kind::MissileFabricator:
        case kind::SlugReplicator:
            return fabricatorText(item);
        case kind::QuantumStabilizer:
            return "CAPACITOR RECHARGE X" + F(stabilizerRechargeMultiplier(L), 3) +
                   " | STRONGEST COPY";
        case kind::TargetingJammer:
            return "BREAK " + std::to_string(item.jammerBreakLockCount()) +
                   " LOCKS \xC2\xB7 BLOCK NEW LOCKS " + F(item.jammerBlockSeconds(), 1) +
                   "s \xC2\xB7 " + F(item.jammerCooldownSeconds(), 0) +
                   "s COOLDOWN \xC2\xB7 15% MAX CAP";
        default:  // SALVAGE CONVERTER and every kind without its own line
            return "SALVAGE ALLOY X" + F(salvageAlloyMultiplier(L), 3) + " | LAST FITTED SLOT COPY";
    }
}

// Finds the shortest upgraded range among the fitted guns and missiles and returns four fifths of
// it, so that all of those weapons reach. A gun of 1000 with two upgrade levels reaches 1100; next
// to a missile weapon of 1200 without upgrades the result is 880.
float defaultEngagementRange(const GameClient* client) {
    float shortest = std::numeric_limits<float>::infinity();
    const float gunFactor =
        1.0f + kGunRangePerUpgrade * static_cast<float>(client->gunUpgradeLevel);
    const float missileFactor =
        1.0f + kMissileRangePerUpgrade * static_cast<float>(client->missileUpgradeLevel);
    for (const ModuleSlot& slot : client->moduleSlots) {
        if (slot.present == 0) continue;
        // Parameter 2 is the range for guns and missiles alike, as in their texts above.
        const uint8_t p2 = slot.params[2];
        if (isGunWeaponKind(slot.kind)) {
            shortest = std::min(shortest, gunRange(slot.kind, p2) * gunFactor);
        } else if (isMissileWeaponKind(slot.kind)) {
            shortest = std::min(shortest, missileRange(slot.kind, p2) * missileFactor);
        }
    }
    // Still infinite means that no gun or missile weapon was found. The fallback is returned as it
    // is, without the four-fifths share.
    if (!std::isfinite(shortest)) return kRangeWithoutWeapons;
    return kEngagementShare * shortest;
}

// Forwards to the version below, so a sheet measured from lines and one measured from loose texts
// get equal heights.
float statSheetRowHeight(const GameClient* client, const StatLine& line, float width) {
    return statSheetRowHeight(client, line.label, line.value, width);
}

float statSheetRowHeight(const GameClient* client, std::string_view label, std::string_view value,
                         float width) {
    const PanelLayout panel = computePanelLayout(client);
    const float content = panel.contentBottom - panel.contentTop;
    const float scale = uiScale(client);
    const TextOverlay& text = client->textOverlay;
    thread_local std::string upper;  // keeps its capacity from one row to the next
    // Measures the uppercase form, since letter widths decide where a text wraps. The label's
    // height must be taken before the value overwrites the shared buffer.
    uppercaseKeepingUnits(label, &upper);
    const float labelHeight =
        text.measureWrappedHeight(upper, kLabelColumn * width, TextStyle::Regular12, scale);
    uppercaseKeepingUnits(value, &upper);
    const float valueHeight =
        text.measureWrappedHeight(upper, kValueColumn * width, TextStyle::Regular12, scale);
    // The taller column sets the row, but never below the minimum. With a content height of 1000,
    // short texts give 28 + 3 = 31, and a value wrapped to 40 gives 43.
    return std::max({kRowMinimum * content, labelHeight, valueHeight}) + kRowGap * content;
}

size_t appendStatBreakdownLine(std::vector<StatLine>& lines, size_t position, StatLine line) {
    // A position past the end becomes the end: asking for 9 in a list of four inserts at 4. The
    // returned index tells the caller where the line landed.
    position = std::min(position, lines.size());
    // Later lines move down by one, and references or iterators into the list may no longer hold
    // afterwards.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
    return position;
}

}  // namespace halcyra
