#pragma once
// Travel between the seven frequency layers: the band rules and the astronav's travel command,
// which starts the route calibration that runs before the layer transfer.

#include <cstdint>

namespace halcyra {

struct GameClient;

// Two different layers, neither NULL REACH, whose bands lie at most one apart.
bool areLayersAdjacent(int64_t a, int64_t b);
// Seconds of route calibration between two layers: 20 across bands, 0 within one.
float layerCalibrationTime(int64_t from, int64_t to);
// The carrier code of a layer, 0 for an index outside the table.
uint32_t layerTableValue(int64_t index);

// The astronav's travel command to `layer`; every refusal is a notice.
void requestNexusLayerTransfer(GameClient* client, int32_t layer);

}  // namespace halcyra
