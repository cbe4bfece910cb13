/*
 * Derives the layer map's buttons, texts and selection from the client state. The selected layer,
 * learned tunings, current zone and docking feed one shared test for a direct transfer, which the
 * button state and the texts reuse. The text functions return at the first condition that applies,
 * so the order of their tests decides what the pilot reads. The open and step functions write the
 * selection that the queries, the layout and the hit test then read.
 */
#include "hud/astronav/astronav_rules.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/astronav/astronav_layout.h"
#include "rules/frequency_layers.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "sim/travel/layer_travel.h"

namespace halcyra {

namespace {

// The status and hint test this layer before anything else, while the action label first reports a
// missing ship, dock or direct transfer.
constexpr int32_t kNullReach = 5;
constexpr int32_t kTopBand = kAstronavMajorBands - 1;
constexpr float kCalibrationRunningSeconds = 3.0f;
constexpr float kUnavailableSeconds = 2.0f;

// The zone kind is not necessarily a layer, so openAstronav checks it and astronavSelectedLayer
// clamps it.
int32_t currentLayer(const GameClient* c) {
    return c->currentZoneKind;
}

bool selectedLearned(const GameClient* c) {
    return isLayerUnlocked(c->pilotKnowledge, astronavSelectedLayer(c));
}

// Until the pilot's storage has arrived an active ship is assumed; afterwards id 0 means none is
// set.
bool activeShipSet(const GameClient* c) {
    return !c->pilotStorageReceived || c->pilotStorage.activeShipId != 0;
}

// The map's effects of opening, shared by the flight command and the station tab.
void showAstronav(GameClient* c) {
    c->astronavOpen = 1;
    c->astronavSelection = currentLayer(c);
    // Held thrust and steering are cleared so that input from before the map opened does not stay
    // set.
    c->thrustHeld = 0;
    c->steerHeld = 0;
}

}  // namespace

// A negative selection means none was made and falls back to the current zone. The clamp comes
// last and covers both sources, so callers can use the result as a table index.
int32_t astronavSelectedLayer(const GameClient* c) {
    const int64_t v = c->astronavSelection >= 0 ? c->astronavSelection : currentLayer(c);
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, frequencyLayerTable.size() - 1));
}

int32_t astronavBandIndex(int64_t layer) {
    return layer >= 0 && layer < kAstronavMajorBands ? static_cast<int32_t>(layer) : 0;
}

int32_t astronavShownLayer(const GameClient* c) {
    return astronavBandIndex(astronavSelectedLayer(c));
}

bool isAstronavDirect(const GameClient* c) {
    return selectedLearned(c) && areLayersAdjacent(currentLayer(c), astronavSelectedLayer(c));
}

// The step buttons go dead at bands 0 and 5. With layer 6 selected the shown band is 0, so HIGHER
// works and LOWER does not. The action needs every travel condition at once, and unknown codes
// count as disabled.
bool isAstronavButtonEnabled(const GameClient* c, int32_t button) {
    switch (button) {
        case kAstronavClose:
            return true;
        case kAstronavHigher:
            return astronavShownLayer(c) < kTopBand;
        case kAstronavLower:
            return astronavShownLayer(c) > 0;
        case kAstronavAction:
            return c->entities[0].alive && activeShipSet(c) && c->docked && isDockedAtNexus(c) &&
                   isAstronavDirect(c);
        default:
            return false;
    }
}

std::string_view astronavActionLabel(const GameClient* c) {
    const int32_t s = astronavSelectedLayer(c);
    const int32_t here = currentLayer(c);
    if (!c->entities[0].alive) return "SELECT A SHIP";
    if (!isDockedAtNexus(c)) return "DOCK AT NEXUS";
    // A direct transfer that changes the major band shows the calibration label; one with a band
    // distance of 0 shows the plain transfer. The bytes C2 B7 are a UTF-8 middle dot, and the
    // space after them ends the hex escape, which would otherwise swallow a following hex digit.
    if (isAstronavDirect(c))
        return bandStepDistance(here, s) >= 1 ? "CALIBRATE \xC2\xB7 20 s" : "TRANSFER LAYER";
    if (here == s) return "CURRENT LAYER";
    if (s == kNullReach) return "ACCESS CLOSED";
    return selectedLearned(c) ? "INTERMEDIATE BAND REQUIRED" : "TUNING LOCKED";
}

// Ship and dock play no part here. The tuning test comes before the local one, so a current layer
// that is not learned reads as locked.
std::string_view astronavStatusText(const GameClient* c) {
    const int32_t s = astronavSelectedLayer(c);
    if (s == kNullReach) return "ACCESS CLOSED";
    if (!selectedLearned(c)) return "TUNING LOCKED";
    if (isAstronavDirect(c)) return "DIRECT FREQUENCY LOCK";
    return currentLayer(c) == s ? "LOCAL CARRIER LOCK" : "INTERMEDIATE BAND REQUIRED";
}

// Names the first obstacle in the order the pilot has to clear them: tuning, ship, dock, then the
// route itself.
std::string_view astronavHintText(const GameClient* c) {
    const int32_t s = astronavSelectedLayer(c);
    if (s == kNullReach) return "NULL REACH ACCESS CLOSED";
    if (!selectedLearned(c)) return "FIND OR BUY A TUNING \xC2\xB7 LEARN IN CARGO";
    if (!c->entities[0].alive) return "SELECT A SHIP BEFORE TRAVEL";
    if (!isDockedAtNexus(c)) return "DOCK AT THE NEXUS TO TRAVEL";
    if (isAstronavDirect(c)) return "ALL STOP DURING CALIBRATION";
    return currentLayer(c) == s ? "SELECT A KNOWN LAYER" : "STEP THROUGH EACH MAJOR BAND";
}

// The current layer wins over the lock test, so it is tagged as current even when its tuning is
// not learned.
std::string_view astronavCarrierTag(const GameClient* c, int32_t layer) {
    if (layer == currentLayer(c)) return "CURRENT CARRIER";
    if (!isLayerUnlocked(c->pilotKnowledge, layer)) return "TUNING LOCKED";
    return areLayersAdjacent(currentLayer(c), layer) ? "DIRECT ADJACENCY" : "OBSERVATION ONLY";
}

void openAstronav(GameClient* c) {
    // Any value from 0 up means a calibration is running; the map then stays shut and the
    // selection is untouched.
    if (c->routeCalibration >= 0) {
        postNotice(c, "CANCEL CALIBRATION BEFORE SELECTING ANOTHER LAYER",
                   kCalibrationRunningSeconds);
        return;
    }
    if (!c->escortMode && !c->unknownPortalFlag && c->entities[0].alive &&
        isFrequencyLayer(currentLayer(c))) {
        showAstronav(c);
        return;
    }
    postNotice(c, "ASTRONAV UNAVAILABLE", kUnavailableSeconds);
}

// Neither a running calibration nor the ship's state blocks this path.
void openAstronavFromStation(GameClient* c) {
    showAstronav(c);
}

// Steps from the shown band, not the raw selection: from layer 6, shown as band 0, a step of +1
// selects layer 1.
void stepAstronavBand(GameClient* c, int32_t step) {
    c->astronavSelection = std::clamp(astronavShownLayer(c) + step, 0, kTopBand);
}

// Walks the lattice order and so passes through layer 6: +1 from layer 0 selects 6, and +1 again
// selects 1.
void stepAstronavCarrier(GameClient* c, int32_t step) {
    const int32_t last = static_cast<int32_t>(frequencyLayerTable.size()) - 1;
    const int32_t position =
        std::clamp(astronavLatticePosition(astronavSelectedLayer(c)) + step, 0, last);
    c->astronavSelection = astronavLatticeLayer(position);
}

}  // namespace halcyra
