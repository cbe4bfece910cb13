/*
 * Checks which fitted modules can be given a key, in what order they are listed and under what
 * name. A table of fittings goes into a fresh ModuleWorld per case, some slots are then emptied,
 * and the resulting list is compared both as a vector and as the counted array of bindableModules.
 * The shields lead the list, followed by slot numbers in rising order, one for each group of
 * modules.
 */
#include "hud/modules/module_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/sim_modules/module_fixture.h"

namespace halcyra {
namespace {

using testing::ModuleWorld;

constexpr uint8_t kStasisGenerator = 1;
constexpr uint8_t kBlinkThrusters = 3;
constexpr uint8_t kRepairDroneBay = 7;
constexpr uint8_t kMineDeployment = 27;
constexpr uint8_t kViper = 1;  // eight slots
constexpr uint8_t kWideHull = 19;

// cleared is applied after fitted, so such a slot keeps its kind and loses only its present flag.
// This shows that the flag decides, and not a kind left behind in the slot.
struct BindableCase {
    const char* what;
    uint8_t hull;
    std::vector<std::pair<size_t, uint8_t>> fitted;  // slot, kind
    std::vector<size_t> cleared;                     // slots whose present flag is cleared
    std::vector<int32_t> expected;
};

TEST(ListBindableModules, ShieldsFirstThenTheFirstSlotOfEachGroup) {
    // In the last case 14 slots give 12 rows: the shields and slots 0 to 10. Slots 11, 12 and 13
    // repeat the EMP, warp drive and jammer groups and drop out, because the lowest present slot
    // speaks for its group. The order of fitting plays no part: a cloak fitted in slot 6 and then
    // in slot 2 is listed as 2.
    const BindableCase cases[] = {
        {"no modules: the shields alone", kWideHull, {}, {}, {22}},
        {"weapons, lasers and modules without a key are not listed",
         kWideHull,
         {{0, kind::CadencePulseCannon},
          {1, kind::KestrelRailgun},
          {2, kind::MiningLasers},
          {3, kind::MissileFabricator},
          {4, kind::SlugReplicator},
          {5, kind::ReactiveArmor}},
         {},
         {22}},
        {"several groups in slot order",
         kWideHull,
         {{0, kind::CadencePulseCannon},
          {2, kind::PhaseCloak},
          {3, kind::WarpDrive},
          {5, kind::EmpI},
          {7, kind::TargetingJammer}},
         {},
         {22, 2, 3, 5, 7}},
        {"two copies of a group give the lower slot",
         kWideHull,
         {{6, kind::PhaseCloak}, {2, kind::PhaseCloak}, {4, kRepairDroneBay}},
         {},
         {22, 2, 4}},
        {"the three EMP kinds are one group",
         kWideHull,
         {{1, kind::EmpII}, {3, kind::EmpIII}, {4, kind::EmpI}, {5, kBlinkThrusters}},
         {},
         {22, 1, 5}},
        {"a cleared slot is skipped, the next copy takes the row",
         kWideHull,
         {{1, kind::OverchargeReactor}, {4, kind::OverchargeReactor}},
         {1},
         {22, 4}},
        {"slots past the hull's slot count are not listed",
         kViper,
         {{7, kStasisGenerator}, {8, kind::PhaseCloak}},
         {},
         {22, 7}},
        {"every group once: twelve rows",
         kWideHull,
         {{0, kind::WarpDrive},
          {1, kStasisGenerator},
          {2, kind::ShieldShunt},
          {3, kBlinkThrusters},
          {4, kind::OverchargeReactor},
          {5, kRepairDroneBay},
          {6, kind::PhaseCloak},
          {7, kMineDeployment},
          {8, kind::EmergencyOverdrive},
          {9, kind::EmpI},
          {10, kind::TargetingJammer},
          {11, kind::EmpIII},
          {12, kind::WarpDrive},
          {13, kind::TargetingJammer}},
         {},
         {22, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const BindableCase& c : cases) {
        auto w = std::make_unique<ModuleWorld>(c.hull);
        for (const auto& [slot, k] : c.fitted)
            w->fit(slot, k);
        for (size_t slot : c.cleared)
            w->client.moduleSlots[slot].present = 0;
        EXPECT_EQ(listBindableModules(&w->client), c.expected) << c.what;
        // Only the first count entries belong to the list, so the comparison stops there.
        const BindableModules list = bindableModules(&w->client);
        EXPECT_EQ(std::vector<int32_t>(list.entries.begin(), list.entries.begin() + list.count),
                  c.expected)
            << c.what;
    }
}

TEST(BindingEntryName, ShieldsOrTheSlotsKindName) {
    auto w = std::make_unique<ModuleWorld>();
    w->fit(3, kind::PhaseCloak);
    EXPECT_EQ(bindingEntryName(&w->client, kShieldsBindingEntry), "SHIELDS");
    EXPECT_EQ(bindingEntryName(&w->client, 3), "PHASE CLOAK");
    // Numbers that are neither a slot nor the shields entry, here -1 and 23, must give an empty
    // name instead of reading outside the slots.
    EXPECT_EQ(bindingEntryName(&w->client, -1), "");
    EXPECT_EQ(bindingEntryName(&w->client, 23), "");
}

}  // namespace
}  // namespace halcyra
