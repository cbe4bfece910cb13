#pragma once
// Travel between the seven frequency layers: the band rules and the astronav's travel command,
// which starts the route calibration that runs before the layer transfer.

#include <cstdint>

namespace halcyra {

struct GameClient;
struct PilotKnowledge;

// Two different layers, neither NULL REACH, whose bands lie at most one apart.
bool areLayersAdjacent(int64_t a, int64_t b);
// Seconds of route calibration between two layers: 20 across bands, 0 within one.
float layerCalibrationTime(int64_t from, int64_t to);
// The carrier code of a layer, 0 for an index outside the table.
uint32_t layerTableValue(int64_t index);
// Whether the pilot has learned the layer's frequency tuning: the first tuning entry for its
// carrier decides, later ones are not looked at.
bool isLayerUnlocked(const PilotKnowledge& knowledge, int64_t layer);
// How many major bands lie between two layers, -1 when either is not a layer.
int32_t bandStepDistance(int64_t a, int64_t b);

// The astronav's travel command to `layer`; every refusal is a notice.
void requestNexusLayerTransfer(GameClient* client, int32_t layer);

}  // namespace halcyra
