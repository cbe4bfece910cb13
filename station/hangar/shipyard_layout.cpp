/*
 * Turns fractions of the station page rectangle into the rectangles of the tabs, cards and
 * buttons, and changes the selected group. The rectangle functions keep no state, so drawing and
 * click tests agree when given the same layout and index. They do not check the index; the caller
 * must stay within the shown group's counts.
 */
#include "station/hangar/shipyard_layout.h"

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "station/hangar/hangar_layout.h"

namespace halcyra {

namespace {

// Fractions of the page's content rectangle.
struct ShipyardFractions {
    UiRect groupTab;  // tab 0; tab k steps right by k x tabStep
    float tabStep;
    float cardColumnStep;
    float cardWidth;
    float cardTop;
    // The card grid spans this share of the height; rows and cards are fractions of it.
    float gridShare;
    float cardRowStep;
    float cardHeight;
    UiRect buildButton;
    UiRect commissionButton;
};
constexpr ShipyardFractions kLayout{
    .groupTab = {0.0f, 0.052f, 0.17f, 0.042f},
    .tabStep = 0.18f,
    .cardColumnStep = 0.253f,
    .cardWidth = 0.241f,
    .cardTop = 0.11f,
    .gridShare = 0.77f,
    .cardRowStep = 0.515f,
    .cardHeight = 0.485f,
    .buildButton = {0.0f, 0.915f, 0.42f, 0.07f},
    .commissionButton = {0.58f, 0.915f, 0.42f, 0.07f},
};
constexpr int32_t kCardsPerRow = 4;

}  // namespace

const ShipyardGroup& shipyardGroupRow(int32_t group) {
    const bool known = group >= 0 && group < kShipyardGroupCount;
    return kShipyardGroups[static_cast<size_t>(known ? group : 0)];
}

void selectShipyardGroup(GameClient* client, int32_t group) {
    if (group < 0 || group >= kShipyardGroupCount) return;
    client->shipyardGroup = group;
    // Group and class change together, or the old class would stay selected with no card on the
    // page. Choosing group 1 selects class 9.
    client->shipyardClass = kShipyardGroups[static_cast<size_t>(group)].firstClass;
}

UiRect shipyardGroupTabRect(const PanelLayout& layout, int32_t group) {
    UiRect tab = kLayout.groupTab;
    // Tabs are 0.17 wide and step by 0.18, so a gap of 0.01 separates them.
    tab.x += kLayout.tabStep * static_cast<float>(group);
    return subRect(stationPageRect(layout), tab);
}

// Card 5 is column 1, row 1: its left edge is 0.253 and its top 0.11 + 0.515 x 0.77 = 0.507. It
// ends at 0.88, clear of the buttons at 0.915.
UiRect shipyardClassCardRect(const PanelLayout& layout, int32_t card) {
    const float column = static_cast<float>(card % kCardsPerRow);
    const float row = static_cast<float>(card / kCardsPerRow);
    const float grid = kLayout.gridShare;
    return subRect(stationPageRect(layout), kLayout.cardColumnStep * column,
                   kLayout.cardTop + kLayout.cardRowStep * grid * row, kLayout.cardWidth,
                   kLayout.cardHeight * grid);
}

UiRect shipyardBuildButtonRect(const PanelLayout& layout) {
    return subRect(stationPageRect(layout), kLayout.buildButton);
}

UiRect shipyardCommissionRect(const PanelLayout& layout) {
    return subRect(stationPageRect(layout), kLayout.commissionButton);
}

}  // namespace halcyra
