#pragma once
// The floating label of a rift gate that names where the gate leads: one level deeper, one level
// up, or out of the rift. The world marker pass places and colours it.
#include <cstdint>
#include <string>

namespace halcyra {

std::string riftGateLabel(uint8_t riftDepth, uint8_t gateFlags, uint8_t layerIndex);
// The same written into `out`, which keeps its capacity: the labels are built every frame.
void riftGateLabel(uint8_t riftDepth, uint8_t gateFlags, uint8_t layerIndex, std::string* out);

}  // namespace halcyra
