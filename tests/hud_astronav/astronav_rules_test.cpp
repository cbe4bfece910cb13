// The map's decisions: the shown band, the enabled buttons, the action label, the status and
// hint texts, the plane tags, and the commands that open the map and move its selection.
#include "hud/astronav/astronav_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hud/astronav/astronav_layout.h"
#include "sim/travel/layer_travel.h"
#include "tests/hud_astronav/astronav_fixture.h"

namespace halcyra::testing {
namespace {

// Only the missing selection, -1, falls back to the zone. A selection of 8 does not: it becomes
// the deep layer, 6, even though the zone is VIGIL. The shown layer is then derived from the
// selected one, with 6 turned into ANCHOR, so the two answers differ only for the deep layer.
TEST(AstronavRules, TheShownBandIsTheSelectionElseTheZoneAndTheDeepLayerShowsAsAnchor) {
    struct Case {
        const char* name;
        int32_t selection, zone;
        int32_t selected, shown;
    } const cases[] = {
        {"selected", kDrift, kVigil, kDrift, kDrift},
        {"none selected", -1, kEmber, kEmber, kEmber},
        {"in zone 6", -1, kQirk, kQirk, kAnchor},
        {"the deep layer selected", kQirk, kVigil, kQirk, kAnchor},
        {"zone past the layers", -1, 9, kQirk, kAnchor},
        {"selection past the layers", 8, kVigil, kQirk, kAnchor},
    };
    for (const Case& k : cases) {
        GameClient c;
        c.astronavSelection = k.selection;
        c.currentZoneKind = k.zone;
        EXPECT_EQ(astronavSelectedLayer(&c), k.selected) << k.name;
        EXPECT_EQ(astronavShownLayer(&c), k.shown) << k.name;
    }
}

TEST(AstronavRules, LayerKnowledgeAndBandSteps) {
    GameClient c;
    learnLayers(c, {kVigil});
    EXPECT_TRUE(isLayerUnlocked(c.pilotKnowledge, kVigil));
    EXPECT_FALSE(isLayerUnlocked(c.pilotKnowledge, kAnchor));
    // The layers are numbered 0 to 6, so 7 and -1 lie just outside on either side. They must
    // answer false like an unknown layer.
    EXPECT_FALSE(isLayerUnlocked(c.pilotKnowledge, 7));
    EXPECT_FALSE(isLayerUnlocked(c.pilotKnowledge, -1));
    // The first entry for a carrier decides; a later learned one does not count.
    learnLayers(c, {kEmber, kEmber});
    // Both entries were written as learned. Changing the first to 2 leaves it non-zero but without
    // the learned flag, 1, so a false answer shows that the flag itself is tested and that the
    // search ends at the first match.
    c.pilotKnowledge.entries[0].flags = 2;
    EXPECT_FALSE(isLayerUnlocked(c.pilotKnowledge, kEmber));
    // The distance is not the difference of the layer numbers: QIRK is 6 and ANCHOR is 0, yet they
    // share a band and are 0 steps apart. It has no sign, so going down from CHORUS to EMBER gives
    // 2. A number outside the layers on either side gives -1, which callers must not take for a
    // short distance.
    struct Case {
        int64_t a, b;
        int32_t steps;
    } const cases[] = {{kAnchor, kQirk, 0},  {kAnchor, kVigil, 1}, {kVigil, kNullReach, 6},
                       {kChorus, kEmber, 2}, {7, kAnchor, -1},     {kAnchor, -1, -1}};
    for (const Case& k : cases)
        EXPECT_EQ(bandStepDistance(k.a, k.b), k.steps) << k.a << "->" << k.b;
}

// Docked at the Nexus in ANCHOR: what the action button says and whether it works, with the
// status line and its hint, for each selection and each reason the transfer cannot start.
TEST(AstronavRules, TheActionButtonStatusAndHintFollowTheSelection) {
    // Each set function runs on a client that is already docked, so a case states only its
    // differences. Label, enabled state, status and hint are checked separately because they do
    // not change together.
    struct Case {
        const char* name;
        std::function<void(GameClient&)> set;
        const char* label;
        bool enabled;
        const char* status;
        const char* hint;
    } const cases[] = {
        {"the deep layer learned",
         [](GameClient& c) {
             // QIRK is zero band steps from ANCHOR, so the label offers the transfer without the
             // 20 seconds shown for VIGIL, one step away.
             learnLayers(c, {kQirk});
             c.astronavSelection = kQirk;
         },
         "TRANSFER LAYER", true, "DIRECT FREQUENCY LOCK", "ALL STOP DURING CALIBRATION"},
        {"VIGIL learned",
         [](GameClient& c) {
             // In the label, \xC2\xB7 is the UTF-8 middle dot. A hex escape takes in every hex
             // digit that follows it, so the space after it also ends the escape.
             learnLayers(c, {kVigil});
             c.astronavSelection = kVigil;
         },
         "CALIBRATE \xC2\xB7 20 s", true, "DIRECT FREQUENCY LOCK", "ALL STOP DURING CALIBRATION"},
        {"EMBER learned",
         [](GameClient& c) {
             // Knowing the tuning is not enough: EMBER lies beyond VIGIL, and a transfer goes no
             // further than the neighbouring band.
             learnLayers(c, {kEmber});
             c.astronavSelection = kEmber;
         },
         "INTERMEDIATE BAND REQUIRED", false, "INTERMEDIATE BAND REQUIRED",
         "STEP THROUGH EACH MAJOR BAND"},
        {"EMBER not learned",
         [](GameClient& c) {
             // An empty list sets the count to 0, so no layer is known. EMBER is still too far as
             // well, which shows that the locked tuning is reported before the missing band.
             learnLayers(c, {});
             c.astronavSelection = kEmber;
         },
         "TUNING LOCKED", false, "TUNING LOCKED", "FIND OR BUY A TUNING \xC2\xB7 LEARN IN CARGO"},
        {"NULL REACH learned",
         [](GameClient& c) {
             // NULL REACH is learned here and also more than one band away, yet the closed access
             // is what gets reported, ahead of the distance.
             learnLayers(c, {kNullReach});
             c.astronavSelection = kNullReach;
         },
         "ACCESS CLOSED", false, "ACCESS CLOSED", "NULL REACH ACCESS CLOSED"},
        {"the current layer", [](GameClient& c) { learnLayers(c, {kAnchor}); }, "CURRENT LAYER",
         false, "LOCAL CARRIER LOCK", "SELECT A KNOWN LAYER"},
        {"no ship",
         [](GameClient& c) {
             learnLayers(c, {kVigil});
             c.astronavSelection = kVigil;
             // Losing the ship changes the label and the hint but not the status, which goes on
             // describing the tuning. The undocked case below behaves the same way.
             c.entities[0].alive = 0;
         },
         "SELECT A SHIP", false, "DIRECT FREQUENCY LOCK", "SELECT A SHIP BEFORE TRAVEL"},
        {"undocked",
         [](GameClient& c) {
             learnLayers(c, {kVigil});
             c.astronavSelection = kVigil;
             c.docked = 0;
         },
         "DOCK AT NEXUS", false, "DIRECT FREQUENCY LOCK", "DOCK AT THE NEXUS TO TRAVEL"},
        {"storage without an active ship",
         [](GameClient& c) {
             learnLayers(c, {kVigil});
             c.astronavSelection = kVigil;
             c.pilotStorageReceived = 1;
             // Here only the enabled state differs from a working button; label, status and hint
             // read exactly as if the transfer could start. Code that needs to know whether the
             // button works must ask isAstronavButtonEnabled and not judge by the text.
             c.pilotStorage.activeShipId = 0;
         },
         "CALIBRATE \xC2\xB7 20 s", false, "DIRECT FREQUENCY LOCK", "ALL STOP DURING CALIBRATION"},
        {"storage with an active ship",
         [](GameClient& c) {
             learnLayers(c, {kVigil});
             c.astronavSelection = kVigil;
             c.pilotStorageReceived = 1;
             // This differs from the case above only in the ship id, so the id alone turns the
             // button back on.
             c.pilotStorage.activeShipId = 4;
         },
         "CALIBRATE \xC2\xB7 20 s", true, "DIRECT FREQUENCY LOCK", "ALL STOP DURING CALIBRATION"},
    };
    for (const Case& k : cases) {
        GameClient c;
        dockAstronavClient(c);
        k.set(c);
        EXPECT_EQ(astronavActionLabel(&c), k.label) << k.name;
        EXPECT_EQ(isAstronavButtonEnabled(&c, kAstronavAction), k.enabled) << k.name;
        EXPECT_EQ(astronavStatusText(&c), k.status) << k.name;
        EXPECT_EQ(astronavHintText(&c), k.hint) << k.name;
    }
}

// QIRK gives the same answers as ANCHOR because it shares that band: up leads to VIGIL and there
// is nothing below. The selection decides here, while the docked zone stays ANCHOR throughout.
TEST(AstronavRules, TheBandButtonsStopAtTheEndsOfTheMajorBands) {
    struct Case {
        int32_t selection;
        bool higher, lower;
    } const cases[] = {{kAnchor, true, false},
                       {kQirk, true, false},
                       {kVigil, true, true},
                       {kChorus, true, true},
                       {kNullReach, false, true}};
    for (const Case& k : cases) {
        GameClient c;
        dockAstronavClient(c);
        c.astronavSelection = k.selection;
        EXPECT_TRUE(isAstronavButtonEnabled(&c, kAstronavClose)) << k.selection;
        EXPECT_EQ(isAstronavButtonEnabled(&c, kAstronavHigher), k.higher) << k.selection;
        EXPECT_EQ(isAstronavButtonEnabled(&c, kAstronavLower), k.lower) << k.selection;
        // Numbers that belong to no button, one on each side, count as disabled for every
        // selection.
        EXPECT_FALSE(isAstronavButtonEnabled(&c, 4)) << k.selection;
        EXPECT_FALSE(isAstronavButtonEnabled(&c, -1)) << k.selection;
    }
}

TEST(AstronavRules, EachPlaneIsTaggedByItsReachFromTheCurrentLayer) {
    GameClient c;
    dockAstronavClient(c);
    // QIRK is left out on purpose of the check: it shares ANCHOR's band, yet an unknown tuning
    // outranks nearness and it is tagged as locked. EMBER and NULL REACH are known but not
    // adjacent, so they can only be observed.
    learnLayers(c, {kAnchor, kVigil, kEmber, kNullReach});
    EXPECT_EQ(astronavCarrierTag(&c, kAnchor), "CURRENT CARRIER");
    EXPECT_EQ(astronavCarrierTag(&c, kVigil), "DIRECT ADJACENCY");
    EXPECT_EQ(astronavCarrierTag(&c, kEmber), "OBSERVATION ONLY");
    EXPECT_EQ(astronavCarrierTag(&c, kNullReach), "OBSERVATION ONLY");
    EXPECT_EQ(astronavCarrierTag(&c, kQirk), "TUNING LOCKED");
}

TEST(AstronavRules, OpeningChecksTheFlightStateAndResetsTheSelection) {
    struct Case {
        const char* name;
        std::function<void(GameClient&)> set;
        bool opens;
        const char* notice;
    } const cases[] = {
        {"in a layer", [](GameClient&) {}, true, ""},
        {"in the deep layer", [](GameClient& c) { c.currentZoneKind = kQirk; }, true, ""},
        {"calibrating", [](GameClient& c) { c.routeCalibration = kVigil; }, false,
         "CANCEL CALIBRATION BEFORE SELECTING ANOTHER LAYER"},
        {"escorting", [](GameClient& c) { c.escortMode = 1; }, false, "ASTRONAV UNAVAILABLE"},
        {"unknown portal", [](GameClient& c) { c.unknownPortalFlag = 1; }, false,
         "ASTRONAV UNAVAILABLE"},
        {"ship lost", [](GameClient& c) { c.entities[0].alive = 0; }, false,
         "ASTRONAV UNAVAILABLE"},
        {"outside the layers", [](GameClient& c) { c.currentZoneKind = 7; }, false,
         "ASTRONAV UNAVAILABLE"},
    };
    for (const Case& k : cases) {
        GameClient c;
        c.entities[0].alive = 1;
        c.currentZoneKind = kVigil;
        // The selection starts on a layer that no case flies in, and both controls start held, so
        // a successful opening has to change all three fields to pass.
        c.astronavSelection = kNullReach;
        c.thrustHeld = 1;
        c.steerHeld = 1;
        // The case is applied after the common state, so that it can override it, for example by
        // taking away the live ship.
        k.set(c);
        openAstronav(&c);
        EXPECT_EQ(c.astronavOpen != 0, k.opens) << k.name;
        EXPECT_EQ(c.noticeText, k.notice) << k.name;
        // A refused opening is checked only for the closed map and its notice; the selection and
        // the controls are not checked for it.
        if (!k.opens) continue;
        EXPECT_EQ(c.astronavSelection, c.currentZoneKind) << k.name;
        // The bitwise or is 0 only when both controls have been released.
        EXPECT_EQ(c.thrustHeld | c.steerHeld, 0) << k.name;
    }
    GameClient c;
    c.entities[0].alive = 0;
    // A dead ship and escort mode would each refuse the opening from flight. The station path must
    // open regardless and still take its selection from the current zone.
    c.escortMode = 1;
    c.currentZoneKind = kEmber;
    openAstronavFromStation(&c);
    EXPECT_TRUE(c.astronavOpen) << "the station tab skips the flight checks";
    EXPECT_EQ(c.astronavSelection, kEmber);
}

// A band step skips the deep layer and a carrier step visits it: down from VIGIL, the first gives
// ANCHOR and the second QIRK. Both stop at the ends. An existing selection wins over the zone, so
// ANCHOR selected in DRIFT steps down from ANCHOR and stays there.
TEST(AstronavRules, BandStepsStayOnTheMajorBandsAndCarrierStepsWalkTheLattice) {
    struct Case {
        int32_t selection, current, step;
        int32_t band, carrier;
    } const cases[] = {
        {-1, kAnchor, +1, kVigil, kQirk},  // from the current zone
        {kAnchor, kDrift, -1, kAnchor, kAnchor},
        {kNullReach, kAnchor, +1, kNullReach, kNullReach},
        {kQirk, kAnchor, +1, kVigil, kVigil},  // the deep layer sits in ANCHOR's band
        {kQirk, kAnchor, -1, kAnchor, kAnchor},
        {kVigil, kAnchor, -1, kAnchor, kQirk},
        {kDrift, kAnchor, +1, kChorus, kChorus},
        {-1, 9, +1, kVigil, kVigil},  // a zone past the layers counts as the deep layer
    };
    for (const Case& k : cases) {
        GameClient c;
        c.currentZoneKind = k.current;
        c.astronavSelection = k.selection;
        stepAstronavBand(&c, k.step);
        EXPECT_EQ(c.astronavSelection, k.band) << k.selection << " band " << k.step;
        // The band step has overwritten the selection. Without this reset the carrier step would
        // start from its result: DRIFT would already be CHORUS and would go one layer too far.
        c.astronavSelection = k.selection;
        stepAstronavCarrier(&c, k.step);
        EXPECT_EQ(c.astronavSelection, k.carrier) << k.selection << " carrier " << k.step;
    }
}

}  // namespace
}  // namespace halcyra::testing
