// The rift gate labels for every kind of gate at the depths where the wording turns: a gate up
// from the first level is an exit, an exit names the rift's layer or SYSTEM, and the exit flag
// outranks the descending one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "hud/zone/rift_gate_label.h"

namespace halcyra {
namespace {

constexpr uint8_t kUp = 0, kDeeper = 2, kExit = 4, kEscort = 8;

TEST(RiftGateLabel, NamesWhereEachGateLeads) {
    struct Case {
        uint8_t depth, flags, layer;
        std::string_view expected;
    };
    const Case cases[] = {
        {1, kUp, 2, "EXIT \xC2\xB7 EMBER"},  // going up from the first level leaves the rift
        {1, kDeeper, 2, "DESCEND \xC2\xB7 DEPTH 2"},
        {1, kExit, 0, "EXIT \xC2\xB7 ANCHOR"},
        {3, kDeeper, 2, "DESCEND \xC2\xB7 DEPTH 4"},
        {3, kUp, 2, "ASCEND \xC2\xB7 DEPTH 2"},
        {2, kUp, 2, "ASCEND \xC2\xB7 DEPTH 1"},
        {3, kExit, 6, "EXIT \xC2\xB7 QIRK'S GRAVEYARD"},
        {3, kExit, 7, "EXIT \xC2\xB7 SYSTEM"},
        {1, kUp, 255, "EXIT \xC2\xB7 SYSTEM"},
        {3, kDeeper | kExit, 3, "EXIT \xC2\xB7 DRIFT"},  // the exit flag wins
        {3, kDeeper | kEscort, 3, "DESCEND \xC2\xB7 DEPTH 4"},
        {3, kEscort, 3, "ASCEND \xC2\xB7 DEPTH 2"},  // the escort mark says nothing of the way
        {0, kUp, 1, "ASCEND \xC2\xB7 DEPTH 1"},      // no depth still names the first level
        {0, kDeeper, 1, "DESCEND \xC2\xB7 DEPTH 1"},
        {255, kDeeper, 1, "DESCEND \xC2\xB7 DEPTH 256"},
        {255, kUp, 1, "ASCEND \xC2\xB7 DEPTH 254"},
    };
    std::string kept = "a longer text left from the label before";
    for (const Case& c : cases) {
        const std::string label = riftGateLabel(c.depth, c.flags, c.layer);
        EXPECT_EQ(label, c.expected) << int(c.depth) << " " << int(c.flags) << " " << int(c.layer);
        riftGateLabel(c.depth, c.flags, c.layer, &kept);
        EXPECT_EQ(kept, label) << "the kept text is written over, not appended to";
    }
}

}  // namespace
}  // namespace halcyra
