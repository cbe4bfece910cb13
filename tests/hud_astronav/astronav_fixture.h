#pragma once
// A client on a 1280 x 720 client area docked at the Nexus in ANCHOR with a live ship, the
// Astronav open; helpers that teach tunings and aim the pointer.
#include <gtest/gtest.h>

#include <initializer_list>

#include "client/game_client.h"
#include "rules/frequency_layers.h"

namespace halcyra::testing {

inline constexpr int32_t kAnchor = 0, kVigil = 1, kEmber = 2, kDrift = 3, kChorus = 4,
                         kNullReach = 5, kQirk = 6;

inline void dockAstronavClient(GameClient& c) {
    c.clientWidth = 1280;
    c.clientHeight = 720;
    c.outOfWorld = 0;
    c.frontScreen = 0;
    c.entities[0].alive = 1;
    c.docked = 1;
    c.entities[0].x = c.nexusDockPoint.x;
    c.entities[0].y = c.nexusDockPoint.y;
    c.currentZoneKind = kAnchor;
    c.astronavOpen = 1;
    c.astronavSelection = kAnchor;
}

// The pilot knows exactly these layers' tunings (learned flag set).
inline void learnLayers(GameClient& c, std::initializer_list<int32_t> layers) {
    c.pilotKnowledge.count = 0;
    for (int32_t layer : layers) {
        KnowledgeEntry& e = c.pilotKnowledge.entries[c.pilotKnowledge.count++];
        e.type = 2;
        e.target = frequencyLayerTable[static_cast<size_t>(layer)].carrierCode;
        e.flags = 1;
    }
}

}  // namespace halcyra::testing
