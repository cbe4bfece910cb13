#pragma once
// station/knowledge/: the PILOT KNOWLEDGE panel, what the pilot has permanently learned in three
// tabs (FREQUENCIES, BLUEPRINTS, BURST WALLET). The same panel is the in-flight overlay opened
// with K and station page 7 at the Nexus; its rectangles, hit test, enabling rules, frequency
// list, pages and button actions are here, shared by its drawing and the input routing.
#include <array>
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The panel's controls, as the pressed control and the actions name them.
enum KnowledgeControl : int32_t {
    kKnowledgeTabFrequencies = 0,
    kKnowledgeTabBlueprints = 1,
    kKnowledgeTabBurstWallet = 2,
    kKnowledgeClose = 3,
    kKnowledgeFactionFilter = 10,
    kKnowledgeBandFilter = 11,
    kKnowledgeSectorFilter = 12,
    kKnowledgePreviousPage = 20,
    kKnowledgeNextPage = 21,
    kKnowledgeJettison = 30,
};

inline constexpr int32_t kKnowledgeTabCount = 3;
inline constexpr int32_t kKnowledgeStationPage = 7;
inline constexpr int32_t kKnowledgeRowsPerPage = 6;
inline constexpr int32_t kBlueprintPageCount = 3;

// The sector class filter's labels by filter index 1-4 (index 0 is every class).
inline constexpr std::array<std::string_view, 5> kKnowledgeSectorLabels = {
    "", "SECURE", "CONTESTED", "FRINGE", "HOSTILE"};

// The layer indices the FREQUENCIES tab lists, in their order: a fixed array, no allocation.
struct KnowledgeList {
    std::array<int32_t, 7> layers{};
    int32_t count = 0;
};

// The faction row a layer belongs to: its own index, row 0 for QIRK'S GRAVEYARD (layer 6).
int32_t knowledgeLayerFaction(int32_t layer);
// The overlay's rectangle in the letterbox while the flight overlay is open, else the hangar's
// content rectangle.
UiRect knowledgePanelRect(const GameClient* client);
// A control's rectangle; empty for an id that is not a control.
UiRect knowledgePanelButtonRect(const GameClient* client, int32_t id);
// The page navigator of tabs 0 and 1, whose ends are the controls 20 and 21.
UiRect knowledgePagerRect(const GameClient* client);
int32_t hitTestKnowledgePanel(const GameClient* client, float x, float y);
bool isKnowledgeButtonEnabled(const GameClient* client, int32_t id);
KnowledgeList listKnowledgeEntries(const GameClient* client);
// At least 1.
int32_t knowledgePageCount(const GameClient* client);
// Performs a control, as a release over the pressed control does; the wheel sends 20 and 21.
void runKnowledgePanelAction(GameClient* client, int32_t id);

void drawPilotKnowledgeScreen(GameClient* client);
// A filter button or the jettison button, in the state its enabling, the pressed control and the
// pointer give.
void drawKnowledgePanelButton(GameClient* client, int32_t id, std::string_view label);

}  // namespace halcyra
