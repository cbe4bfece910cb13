#pragma once
// The zone chart code serves both displays: every chart operation run for the companion window
// runs with the companion's copy of the chart view state swapped into the client's fields.
#include <cstdint>

namespace halcyra {

struct GameClient;

// Swaps the companion's chart state in for its lifetime and back out after.
class CompanionChartSwap {
public:
    explicit CompanionChartSwap(GameClient* client);
    ~CompanionChartSwap();
    CompanionChartSwap(const CompanionChartSwap&) = delete;
    CompanionChartSwap& operator=(const CompanionChartSwap&) = delete;

private:
    GameClient* client_;
};

bool companionEditTextField(GameClient* client, uint32_t character);
int32_t companionHitTestChartPanel(GameClient* client, float x, float y);
// True when the set-heading popup took the pointer event.
bool companionHeadingPopupMouse(GameClient* client, uint32_t message, float x, float y);
void companionDrawZoneNavChart(GameClient* client);
void companionPickHeadingOnChart(GameClient* client, float x, float y);
// Enter saves the named bookmark; Escape closes the dialog.
void companionSyncPilotBookmarks(GameClient* client, int virtualKey);
void companionDrawSetHeadingButton(GameClient* client);
// Runs a chart command for the companion, leaving the main display's chart open or closed.
void companionZoneMapCommand(GameClient* client, int32_t command, float x, float y);

}  // namespace halcyra
