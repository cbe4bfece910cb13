// The ship details page at 1280 x 720 on Mesa's software rasteriser: the busy frame docked at the
// Nexus on the CURRENT SHIP page with a fitted DREADLANCE, the hangar screen showing the page alone
// drawn anew every frame or repeated while nothing changes, and the whole docked frame presented as
// the main loop presents it (bench/support/presented_hub.h tells its counters) on the WEAPONS page
// and on the page with the ENERGY card's calculations open.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/busy_scene.h"
#include "bench/support/presented_hub.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/hangar/hangar_screen.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/ship_overview/ship_overview_rows.h"
#include "tests/station_ship_overview/overview_ships.h"

namespace {

using halcyra::GameClient;

void dockWith(GameClient* c, const halcyra::ShipRecord& ship) {
    halcyra::applyServerShipSnapshot(c, ship, true);
    c->nexusDockPoint = {c->entities[0].x, c->entities[0].y};
    c->docked = 1;
    c->pilotStorageReceived = 1;
    c->stationPage = 0;
    c->shipOverviewTab = -1;
    c->pilotStorage.activeShipId = 9;
    std::strncpy(c->pilotStorage.activeShipName.data(), "VESPER LANTERN", 23);
}

void showShipDetails(GameClient* c) {
    dockWith(c, halcyra::testing::fittedDreadlance());
}

void BM_DockedShipDetailsFrame(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(state, "ship details bench", showShipDetails,
                                   halcyra::bench::drawBusyFrame);
}
BENCHMARK(BM_DockedShipDetailsFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// kept 0: every frame draws anew; kept 1: a frame that queues what the one before queued only
// composites the kept pixels.
void BM_ShipDetailsScreen(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "ship details bench", showShipDetails,
                                    halcyra::drawHangarScreen);
}
BENCHMARK(BM_ShipDetailsScreen)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A weapon on every hardpoint, docked at a faction forge (so the uninstall and recycle buttons
// show) on the WEAPONS page with the first hardpoint's cannon selected.
void showWeaponsPage(GameClient* c) {
    using halcyra::testing::weaponItem;
    namespace kind = halcyra::kind;
    halcyra::ShipRecord ship = halcyra::testing::fittedDreadlance();
    ship.fittedSlots[2] = weaponItem(kind::ViperMissileRack);
    ship.fittedSlots[3] = weaponItem(kind::KestrelRailgun);
    ship.fittedSlots[4] = weaponItem(kind::CadencePulseCannon);
    dockWith(c, ship);
    c->nexusDockPoint = {c->entities[0].x + 50000.0f, c->entities[0].y};
    c->forgeDockPoint = {c->entities[0].x, c->entities[0].y};
    c->forgeDockRadius = 400.0f;
    c->shipOverviewTab = halcyra::kOverviewWeapons;
    c->shipOverviewRow = 0;
    c->shipOverviewModuleSlot = 0;
}

// The overview at the Nexus with the pointer resting on the ENERGY card: its calculations panel
// open over the page.
void showEnergyCalculations(GameClient* c) {
    showShipDetails(c);
    const halcyra::UiRect card = halcyra::shipOverviewTabRect(
        c, halcyra::kOverviewFirstCategoryCard + halcyra::kOverviewEnergy);
    c->mouseX = static_cast<int32_t>(card.x + 0.5f * card.width);
    c->mouseY = static_cast<int32_t>(card.y + 0.5f * card.height);
}

// page 0: the WEAPONS page; 1: the overview with the ENERGY card's calculations open.
void BM_ShipPagePresented(benchmark::State& state) {
    const bool calculations = state.range(0) != 0;
    halcyra::bench::timePresentedHubFrames(state, "ship page bench",
                                           calculations ? showEnergyCalculations : showWeaponsPage,
                                           state.range(1) != 0);
}
BENCHMARK(BM_ShipPagePresented)
    ->ArgNames({"page", "kept"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
