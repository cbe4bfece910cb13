#pragma once
// A pilot whose active ship is docked at the faction forge of CONCORD
// FORGE's zone on the SHIP SYSTEMS page, or flies with the ship information overlay open on it.
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "render/ui/text_helpers.h"
#include "rules/item_rolls.h"
#include "rules/number_format.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/hangar/hangar_screen.h"
#include "station/hangar/page_chrome.h"
#include "station/ship_systems/ship_systems_screen.h"
#include "tests/rules/test_ships.h"
#include "tests/support/queued_texts.h"
#include "tests/support/screen_page.h"

namespace halcyra::testing {

inline constexpr int kShipSystemsPageWidth = 1280;
inline constexpr int kShipSystemsPageHeight = 720;

// A forge-stock ship-system item as the forge rolls it.
inline ItemRecord forgeSystem(int kind, int variant, int tier) {
    ItemRecord item = rollShipSystemItem(kind, variant, tier, stockRollSeed(kind, variant, tier));
    item.present = 1;
    return item;
}

// The states the page is drawn in, set on any client.
struct ShipSystemsScene {
    GameClient* c;

    // Docked at the forge of zone 0 on hangar page 1, the overview showing.
    void dockAtForge(const ShipRecord& ship) const {
        c->outOfWorld = 0;
        c->frontScreen = 0;
        applyServerShipSnapshot(c, ship, true);
        c->entities[0].alive = 1;
        const WorldPoint here{c->entities[0].x, c->entities[0].y};
        c->forgeDockPoint = here;
        c->forgeDockRadius = 400.0f;
        c->nexusDockPoint = {here.x + 50000.0f, here.y};
        c->docked = 1;
        c->currentZoneKind = 0;
        c->pilotStorageReceived = 1;
        c->pilotStorage.activeShipId = 9;
        c->stationPage = 1;
        c->shipInfoOpen = 0;
        c->shipSystemsSelection = {};
        c->shipSystemsPressed = -1;
        c->mouseX = -100;
        c->mouseY = -100;
    }
    // Docked, but away from any forge (at the NEXUS).
    void moveAwayFromForge() const {
        c->forgeDockPoint = {c->entities[0].x + 90000.0f, c->entities[0].y};
        c->nexusDockPoint = {c->entities[0].x, c->entities[0].y};
    }
    // In flight with the ship information overlay on its SHIP SYSTEMS tab.
    void flyWithOverlay() const {
        c->docked = 0;
        c->forgeDockPoint = {c->entities[0].x + 90000.0f, c->entities[0].y};
        c->shipInfoOpen = 1;
        c->shipPanelPage = 1;
    }
    void select(int32_t system, bool browsing = false, int32_t variant = 0,
                int32_t tier = 1) const {
        ShipSystemsSelection& s = c->shipSystemsSelection;
        s.system = system;
        s.browsingReplacements = browsing ? 1 : 0;
        s.variant = variant;
        s.tier = tier;
    }
    // The page as the game draws it: inside the hangar while docked, in the overlay in flight.
    void drawPage() const {
        if (c->shipInfoOpen != 0) {
            drawPageChrome(c);
            drawShipSystemsScreen(c);
        } else {
            drawHangarScreen(c);
        }
    }
};

// The pictures, on a real GL device.
class ShipSystemsPageTest : public ScreenPageTest<kShipSystemsPageWidth, kShipSystemsPageHeight>,
                            protected ShipSystemsScene {
protected:
    ShipSystemsPageTest() : ShipSystemsScene{&client_} {}
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        dockAtForge(validShip(4));
    }
};

// What the page queues, on a client without a device: its overlay keeps the whole frame's texts,
// since a flush without a target draws nothing and keeps the queue.
class ShipSystemsTextTest : public ::testing::Test, protected ShipSystemsScene {
protected:
    ShipSystemsTextTest() : ShipSystemsScene{&client_} {}
    void SetUp() override { dockAtForge(validShip(4)); }
    void queuePage() {
        client_.textOverlay.clear();
        client_.geometryBatch.clear();
        drawShipSystemsScreen(&client_);
    }
    // A text as the page shows it: in capitals, unit words kept.
    static std::string shown(std::string_view text) { return uppercaseKeepingUnits(text); }
    ::testing::AssertionResult queues(std::string_view text, const Color* colour = nullptr) {
        return queuesText(client_.textOverlay, shown(text), colour);
    }
    bool queuesAny(std::string_view text) {
        return queuedText(client_.textOverlay, shown(text)) != nullptr;
    }
    GameClient client_;
};

}  // namespace halcyra::testing
