/*
 * Runs the main display's chart functions on the companion's own view state. Each wrapper builds a
 * CompanionChartSwap, calls the shared function, and lets the destructor put the main display's
 * state back on return. While the swap lives, the client's fields hold the companion's values and
 * the companion's copy holds the main ones, so code called in between must read the client's
 * fields. Wrappers must not call each other, as a second swap inside the first would undo it.
 */
#include "shell/companion/companion_chart.h"

#include <utility>

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "hud/chart/zone_chart_drawing.h"
#include "platform/window/window.h"
#include "render/ui/panel_pointer.h"
#include "sim/commands/station_commands.h"
#include "sim/flight/navigation_commands.h"

namespace halcyra {
namespace {

// The popup's pick belongs to the display it was made on; its enabled and pressed bytes are the
// button's layout, shared by both.
void swapPopup(HeadingPopup& a, HeadingPopup& b) {
    std::swap(a.shown, b.shown);
    std::swap(a.pickTime, b.pickTime);
    std::swap(a.headingDegrees, b.headingDegrees);
    std::swap(a.pickFx, b.pickFx);
    std::swap(a.pickFy, b.pickFy);
    std::swap(a.zoneInstance, b.zoneInstance);
}

// Exchanging the same fields twice restores them, so one function serves both the constructor and
// the destructor. Chart view state that is to differ between the displays has to be added here.
void swapChartState(GameClient* client) {
    CompanionChartState& copy = client->companion.chart;
    std::swap(client->zoneListPage, copy.zoneListPage);
    std::swap(client->bookmarkDialogOpen, copy.bookmarkDialogOpen);
    std::swap(client->bookmarkEditorSlot, copy.bookmarkEditorSlot);
    std::swap(client->bookmarkNameText, copy.bookmarkNameText);
    std::swap(client->chartTextField, copy.bookmarkNameField);
    swapPopup(client->headingPopup, copy.headingPopup);
}

}  // namespace

CompanionChartSwap::CompanionChartSwap(GameClient* client) : client_(client) {
    swapChartState(client_);
}

CompanionChartSwap::~CompanionChartSwap() {
    swapChartState(client_);
}

bool companionEditTextField(GameClient* client, uint32_t character) {
    CompanionChartSwap swap(client);
    // The result is computed before the swap's destructor runs, so typing reaches the companion's
    // text and not the main one.
    return typeBookmarkName(client, character);
}

int32_t companionHitTestChartPanel(GameClient* client, float x, float y) {
    CompanionChartSwap swap(client);
    return hitTestZoneChartPanel(client, x, y);
}

bool companionHeadingPopupMouse(GameClient* client, uint32_t message, float x, float y) {
    CompanionChartSwap swap(client);
    ChartPointerEvent event;
    event.client = client;
    event.x = x;
    event.y = y;
    event.message = message;
    onChartHeadingPopupMouse(event);
    return event.handled;
}

void companionDrawZoneNavChart(GameClient* client) {
    CompanionChartSwap swap(client);
    drawZoneNavChart(client);
}

void companionPickHeadingOnChart(GameClient* client, float x, float y) {
    CompanionChartSwap swap(client);
    pickHeadingOnChart(client, x, y);
}

void companionSyncPilotBookmarks(GameClient* client, int virtualKey) {
    CompanionChartSwap swap(client);
    if (virtualKey == platform::VK_RETURN) syncPilotBookmarks(client);
    if (virtualKey == platform::VK_ESCAPE) closeBookmarkDialog(client);
}

void companionDrawSetHeadingButton(GameClient* client) {
    CompanionChartSwap swap(client);
    drawSetHeadingButton(client);
}

void companionZoneMapCommand(GameClient* client, int32_t command, float x, float y) {
    // zoneChartOpen is not among the swapped fields, so a command that opens or closes the chart
    // would do so on the main display. It is saved here and put back afterwards.
    const uint8_t mainChartOpen = client->zoneChartOpen;
    {
        CompanionChartSwap swap(client);
        handleZoneMapCommand(client, command, x, y);
    }
    client->zoneChartOpen = mainChartOpen;
}

}  // namespace halcyra
