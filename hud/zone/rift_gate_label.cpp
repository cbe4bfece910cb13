#include "hud/zone/rift_gate_label.h"

#include <string_view>

#include "render/world/world_markers.h"
#include "rules/frequency_layers.h"
#include "rules/number_format.h"

namespace halcyra {
namespace {

constexpr std::string_view kExitWord = "EXIT \xC2\xB7 ";
constexpr std::string_view kNoLayerName = "SYSTEM";
constexpr std::string_view kDescendWord = "DESCEND \xC2\xB7 DEPTH ";
constexpr std::string_view kAscendWord = "ASCEND \xC2\xB7 DEPTH ";

}  // namespace

void riftGateLabel(uint8_t riftDepth, uint8_t gateFlags, uint8_t layerIndex, std::string* out) {
    out->clear();
    // Going up from the first level leaves the rift, so that gate is an exit too.
    if ((gateFlags & kRiftGateExit) != 0 ||
        ((gateFlags & kRiftGateDescending) == 0 && riftDepth == 1)) {
        out->append(kExitWord);
        out->append(isFrequencyLayer(layerIndex) ? frequencyLayerTable[layerIndex].name
                                                 : kNoLayerName);
        return;
    }
    if ((gateFlags & kRiftGateDescending) != 0) {
        out->append(kDescendWord);
        appendDecimal(riftDepth + 1u, out);
        return;
    }
    out->append(kAscendWord);
    // A gate up at depth 0 still names a level: the first.
    appendDecimal(riftDepth == 0 ? 1u : riftDepth - 1u, out);
}

std::string riftGateLabel(uint8_t riftDepth, uint8_t gateFlags, uint8_t layerIndex) {
    std::string label;
    riftGateLabel(riftDepth, gateFlags, layerIndex, &label);
    return label;
}

}  // namespace halcyra
