/*
 * Composes the full casino screen for one frame and handles stepping back and leaving. The table
 * view feeds the bank line, the page, the status line and the marks on selected controls; without
 * one, the lobby is still drawn while the other pages show a connecting text. Drawing runs from
 * back to front: backdrop and frame, page, controls, then the pick menu, comms and banners that
 * may overlap them. Which page and overlays appear is read from the client's fields, and stepping
 * back or leaving changes those same fields, so the next frame drawn shows the result.
 */
#include "frontend/casino/casino_screen.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "frontend/casino/casino_controls.h"
#include "frontend/casino/casino_draw_kit.h"
#include "frontend/casino/casino_table_read.h"
#include "frontend/casino/derby_page.h"
#include "frontend/casino/holdem_table.h"
#include "frontend/casino/keno_board.h"
#include "frontend/casino/roulette_table.h"
#include "hud/comms/comms_drawing.h"
#include "hud/status/top_banners.h"
#include "net/messages/casino_table_view.h"
#include "net/requests/station_requests.h"
#include "render/frame_composer.h"
#include "render/kit/text_overlay.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "shell/companion/companion_display.h"
#include "sim/notices.h"

namespace halcyra {
namespace {

// The frame every page shares (fractions of the letterbox rectangle).
constexpr UiRect kMainPanel{0.02f, 0.025f, 0.96f, 0.963f};
constexpr RectFraction kHouseName{0.044f, 0.045f, 0.24f, 0.065f};
constexpr RectFraction kPageTitle{0.275f, 0.047f, 0.43f, 0.05f};
constexpr RectFraction kBankLine{0.044f, 0.116f, 0.53f, 0.033f};
constexpr RectFraction kConnecting{0.2f, 0.35f, 0.6f, 0.1f};
constexpr RectFraction kStatusLine{0.043f, 0.956f, 0.915f, 0.03f};
constexpr float kLineScaleHeight = 900.0f;  // the letterbox height at which a line is 1 px

constexpr std::string_view kHouseText = "QIRK'S";
// Looked up by the number of the current tab, so the order here has to follow the order of
// CasinoTab, lobby first.
constexpr std::array<std::string_view, 5> kPageTitles = {
    "CASINO · ANCHOR", "TANGO HOLD'EM", "KILO KENO", "ROMEO ROULETTE", "SIERRA DERBY"};
constexpr std::string_view kBankPrefix = "BANK  ";
constexpr std::string_view kBankSuffix = " Burst";
constexpr std::string_view kNoUplinkText = "ESTABLISHING CASINO UPLINK…";
constexpr std::string_view kConnectingText = "CONNECTING…";

// The lobby's cards: card k at (x0 + dx (k mod 2), y0 + dy (k div 2), w, h).
constexpr float kCardX = 0.044f;
constexpr float kCardStepX = 0.474f;
constexpr float kCardY = 0.195f;
constexpr float kCardStepY = 0.365f;
constexpr float kCardWidth = 0.438f;
constexpr float kCardHeight = 0.328f;
constexpr RectFraction kCardName{0.05f, 0.05f, 0.9f, 0.14f};
constexpr RectFraction kCardLine{0.05f, 0.22f, 0.9f, 0.12f};
// Card k takes its name, its line and its picture from the same index, so these two arrays and the
// switch in drawLobbyCard must be reordered together.
constexpr std::array<std::string_view, 4> kCardNames = {"TANGO HOLD'EM", "KILO KENO",
                                                        "ROMEO ROULETTE", "SIERRA DERBY"};
constexpr std::array<std::string_view, 4> kCardLines = {
    "10 seats · 10/20 blinds · No rake", "3–10 picks · Your own draw", "Shared American 00 wheel",
    "8 Frigates · Win or top two any order"};

// Hold'em card: two aces face up, placed in letterbox fractions from the card's corner.
constexpr float kAceOffsetX = 0.05f;
constexpr float kAceSecondOffsetX = 0.105f;
constexpr float kAceOffsetY = 0.145f;
constexpr float kAceWidth = 0.048f;
constexpr float kAceHeight = 0.126f;
constexpr uint8_t kAceOfSpades = 12;
constexpr uint8_t kAceOfHearts = 25;

// Keno card: five balls on one line (fractions of the card; radius of the letterbox height).
constexpr std::array<float, 5> kKenoBallX = {0.10f, 0.23f, 0.36f, 0.49f, 0.62f};
constexpr float kKenoBallY = 0.62f;
constexpr float kKenoBallRadius = 0.018f;
constexpr std::array<std::string_view, 5> kKenoBallNumbers = {"3", "16", "29", "42", "55"};

// Roulette card: the felt disc with its gold ring and the double zero.
constexpr float kWheelX = 0.16f;
constexpr float kWheelY = 0.64f;
constexpr float kWheelRadius = 0.061f;
constexpr float kWheelRing = 2.0f;
constexpr RectFraction kWheelZero{0.075f, 0.5f, 0.17f, 0.27f};
constexpr std::string_view kWheelZeroText = "00";

// Derby card: the oval track and its two lines.
constexpr RectFraction kDerbyTrack{0.045f, 0.43f, 0.33f, 0.44f};
constexpr RectFraction kDerbyReturn{0.4f, 0.43f, 0.52f, 0.17f};
constexpr RectFraction kDerbyRaces{0.4f, 0.63f, 0.52f, 0.14f};
constexpr std::string_view kDerbyReturnText = "95% return";
constexpr std::string_view kDerbyRacesText = "90 second races";

// Controls: labels inside the button, the selected marker, and the keno quick-pick menu.
constexpr RectFraction kControlLabel{0.04f, 0.0f, 0.92f, 1.0f};
constexpr float kSelectedMarker = 2.0f;  // times the line scale
constexpr UiRect kPickMenu{0.12f, 0.368f, 0.19f, 0.432f};
constexpr Color kPickMenuFill{0.018f, 0.02f, 0.023f, 0.97f};
constexpr float kPickMenuFrame = 1.0f;
constexpr RectFraction kPickMenuLabel{0.07f, 0.0f, 0.86f, 1.0f};

constexpr float kLeaveNoticeSeconds = 2.0f;
constexpr std::string_view kLeaveNotice = "DEPARTED VEZE'V ORODEV";

// The bank line is rebuilt only when the bank changes, so a steady frame allocates nothing.
struct CasinoScreenTexts {
    std::string bankLine;
    std::string digits;
    uint64_t bank = 0;
    // Tells a bank of zero from a line that was never built. Without it the first view with a bank
    // of 0 would match the initial value and return an empty line.
    bool bankKnown = false;
};

CasinoScreenTexts& casinoScreenTexts() {
    static CasinoScreenTexts texts;
    return texts;
}

// Lets the RectFraction constants be used where a pixel rectangle is needed, by passing their four
// parts on to subRect.
UiRect rectAt(const UiRect& r, const RectFraction& f) {
    return subRect(r, f.x, f.y, f.width, f.height);
}

// Square corners, unlike the kit's rounded shapes, so the backdrop reaches into the corners of the
// window. A stroke of 0 fills the shape.
void fillPlainRect(GameClient* client, const UiRect& r, const Color& colour, float stroke) {
    const Vec2 p[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    client->textOverlay.addPolygon(p, 4, stroke, colour);
}

// The menu owns eight consecutive ids. The two drawing passes use this test in opposite senses, so
// an entry is drawn by the menu and not by the ordinary controls.
bool isPickMenuEntry(int32_t id) {
    return id >= kKenoPickMenuControl && id <= kKenoPickMenuControl + 7;
}

// Cards fill two columns row by row. Card 3 gives column 1 and row 1, so its corner is at (0.044 +
// 0.474, 0.195 + 0.365) = (0.518, 0.56).
UiRect lobbyCardFraction(int k) {
    return {kCardX + kCardStepX * static_cast<float>(k % 2),
            kCardY + kCardStepY * static_cast<float>(k / 2), kCardWidth, kCardHeight};
}

// Two scales meet here: text boxes and centres are fractions of the card, while the aces and the
// radii are measured against the letterbox. That is why both the card's fraction and its pixel
// rectangle are kept.
void drawLobbyCard(GameClient* client, const UiRect& L, int k) {
    const UiRect f = lobbyCardFraction(k);
    const UiRect card = subRect(L, f);
    drawCasinoPanel(client, card, kCasinoPanelColour);
    drawTextInRect(client, kCardNames[k], card, kCardName, TextStyle::Semibold14, kCasinoGold,
                   TextAlign::Leading, false);
    drawTextInRect(client, kCardLines[k], card, kCardLine, TextStyle::Regular14, kCasinoCream,
                   TextAlign::Leading, false);
    switch (k) {
        case 0:
            // The card face takes letterbox fractions, so the offsets are added to the card's
            // fractional corner and not to its pixel one. For card 0 the aces start at x 0.094 and
            // 0.149, leaving a narrow gap after the first one's width of 0.048.
            drawCardFace(client, L, {f.x + kAceOffsetX, f.y + kAceOffsetY, kAceWidth, kAceHeight},
                         kAceOfSpades, false);
            drawCardFace(client, L,
                         {f.x + kAceSecondOffsetX, f.y + kAceOffsetY, kAceWidth, kAceHeight},
                         kAceOfHearts, false);
            break;
        case 1: {
            // One radius taken from the height serves both axes, so the balls stay round whatever
            // the card's proportions.
            const float radius = kKenoBallRadius * L.height;
            for (size_t i = 0; i < kKenoBallX.size(); ++i) {
                const Vec2 c{card.x + kKenoBallX[i] * card.width,
                             card.y + kKenoBallY * card.height};
                drawCircle2D(client, c, radius, i % 2 == 0 ? kCasinoGold : kCasinoFelt, 0.0f);
                // The square around the ball, used whole as the text box, centres the number on
                // it.
                const UiRect ball{c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius};
                drawTextInRect(client, kKenoBallNumbers[i], ball, {0.0f, 0.0f, 1.0f, 1.0f},
                               TextStyle::Regular14, kCasinoCream, TextAlign::Centre, false);
            }
            break;
        }
        case 2: {
            const Vec2 c{card.x + kWheelX * card.width, card.y + kWheelY * card.height};
            const float radius = kWheelRadius * L.height;
            drawCircle2D(client, c, radius, kCasinoFelt, 0.0f);
            drawCircle2D(client, c, radius, kCasinoGold, kWheelRing);
            drawTextInRect(client, kWheelZeroText, card, kWheelZero, TextStyle::Bold26, kCasinoGold,
                           TextAlign::Centre, false);
            break;
        }
        // Card 3, the last index the lobby's loop passes.
        default:
            drawCasinoEllipse(client, rectAt(card, kDerbyTrack), kCasinoTrack, kCasinoGold);
            drawTextInRect(client, kDerbyReturnText, card, kDerbyReturn, TextStyle::Semibold14,
                           kCasinoGold, TextAlign::Leading, false);
            drawTextInRect(client, kDerbyRacesText, card, kDerbyRaces, TextStyle::Regular14,
                           kCasinoCream, TextAlign::Leading, false);
            break;
    }
}

void drawPage(GameClient* client, const UiRect& L, const CasinoTableView* table) {
    // Tested before the table because the cards are built from constants alone; the lobby is
    // therefore complete even while no table view has arrived.
    if (client->casinoTab == CasinoTab::Lobby) {
        for (int k = 0; k < 4; ++k)
            drawLobbyCard(client, L, k);
        return;
    }
    // The pages below dereference the table, so this return has to stay ahead of the switch.
    if (table == nullptr) {
        drawTextInRect(client, kConnectingText, L, kConnecting, TextStyle::Bold26, kCasinoCream,
                       TextAlign::Centre, false);
        return;
    }
    switch (client->casinoTab) {
        case CasinoTab::Holdem:
            drawHoldemTable(client, table->holdem, L);
            break;
        case CasinoTab::Keno:
            drawKenoBoard(client, *table, L);
            break;
        case CasinoTab::Roulette:
            drawRouletteTable(client, *table);
            break;
        case CasinoTab::Derby:
            drawDerby(client, table->derby, L);
            break;
        // A tab with no page of its own adds nothing inside the frame.
        default:
            break;
    }
}

// The chip the pilot bets with, and on keno the draw speed the table holds.
bool isSelectedControl(const GameClient* client, const CasinoControl& control,
                       const CasinoTableView* table) {
    const int32_t id = control.id;
    // The range is checked against the size of the chip list before the id becomes an index into
    // it. The mark follows the value and not the position, so it appears on the chip whose value
    // equals the client's current one.
    if (id >= kCasinoChipControl &&
        id < kCasinoChipControl + static_cast<int32_t>(kCasinoChipValues.size()))
        return kCasinoChipValues[static_cast<size_t>(id - kCasinoChipControl)] ==
               client->casinoChipValue;
    // Three consecutive ids stand for speeds 1 to 3: the first id gives 0 + 1 = 1. The tab is
    // checked as well, so these ids are marked on the keno page only.
    if (client->casinoTab == CasinoTab::Keno && table != nullptr && id >= kKenoSpeedControl &&
        id <= kKenoSpeedControl + 2)
        return id - kKenoSpeedControl + 1 == table->keno.speed;
    return false;
}

void drawControls(GameClient* client, const UiRect& L, const CasinoControlList& controls,
                  const CasinoTableView* table, float g) {
    for (const CasinoControl& control : controls) {
        // These belong to overlays that are drawn later; drawn here, they would end up underneath
        // their own panel or show while it is closed.
        if (control.id == kCasinoCommsCloseControl || isPickMenuEntry(control.id)) continue;
        const UiRect r = casinoControlRect(client, control);
        // Disabled wins over everything, and the pointer has to be inside for any other special
        // face. A control that is held while the pointer slides off goes back to normal, and shows
        // as pressed again when the pointer returns.
        const ButtonState state = !control.enabled        ? ButtonState::Disabled
                                  : !pointerIn(client, r) ? ButtonState::Normal
                                  : client->pressedCasinoControl == control.id
                                      ? ButtonState::Pressed
                                      : ButtonState::Hover;
        // The button gets an empty label so that the text below can use this screen's own box and
        // colours.
        drawButton(client, r, {}, ButtonStyle::CasinoFace, state, L.height, 0.0f, false, 1.0f,
                   ButtonColour{});
        drawTextInRect(client, control.label(), r, kControlLabel, TextStyle::Semibold14,
                       control.enabled ? kCasinoCream : kCasinoDisabledText, TextAlign::Centre,
                       false);
        // Comes after the face, so the marker lies over the button's thinner frame. It is 2 px
        // wide at a letterbox height of 900 and 3 px at 1350.
        if (isSelectedControl(client, control, table))
            drawCasinoRoundedRect(client, r, kCasinoGold, kSelectedMarker * g);
    }
}

void drawPickMenu(GameClient* client, const UiRect& L, const CasinoControlList& controls) {
    // The menu covers everything drawn so far, the page's shapes included.
    flushAllLayers(client);
    const UiRect menu = subRect(L, kPickMenu);
    fillPlainRect(client, menu, kPickMenuFill, 0.0f);
    fillPlainRect(client, menu, kCasinoGold, kPickMenuFrame);
    for (const CasinoControl& control : controls) {
        if (!isPickMenuEntry(control.id)) continue;
        const UiRect r = casinoControlRect(client, control);
        // Pressed is tested before the pointer here, so a held entry keeps its pressed face even
        // when the pointer has moved off it.
        const ButtonState state = client->pressedCasinoControl == control.id ? ButtonState::Pressed
                                  : pointerIn(client, r)                     ? ButtonState::Hover
                                                                             : ButtonState::Normal;
        drawButton(client, r, {}, ButtonStyle::CasinoFace, state, L.height, 0.0f, false, 1.0f,
                   ButtonColour{});
        drawTextInRect(client, control.label(), r, kPickMenuLabel, TextStyle::Semibold14,
                       kCasinoCream, TextAlign::Leading, false);
    }
}

// The comms panel is drawn in this window only while the companion window is not usable. The close
// button does not depend on that: it appears whenever the control list holds it.
void drawComms(GameClient* client, const CasinoControlList& controls) {
    if (!isCompanionWindowUsable(client)) drawCommsPanel(client);
    for (const CasinoControl& control : controls) {
        if (control.id != kCasinoCommsCloseControl) continue;
        drawCloseButton(client, casinoControlRect(client, control),
                        client->pressedCasinoControl == kCasinoCommsCloseControl);
    }
}

}  // namespace

// Returns a view of either a constant or the cached line. The cached text stays valid until a call
// with a different bank rebuilds it, so use the view at once or copy it. A null table leaves the
// cache alone, and a bank that is unchanged after a dropout needs no rebuild.
std::string_view casinoBankLine(const CasinoTableView* table) {
    if (table == nullptr) return kNoUplinkText;
    CasinoScreenTexts& t = casinoScreenTexts();
    if (!t.bankKnown || t.bank != table->bank) {
        formatThousands(table->bank, &t.digits);
        t.bankLine.assign(kBankPrefix);
        t.bankLine.append(t.digits);
        t.bankLine.append(kBankSuffix);
        t.bank = table->bank;
        t.bankKnown = true;
    }
    return t.bankLine;
}

// A caller may pass the table it already has, or null to have it read here. With `present` false
// the frame is composed and flushed but not shown, which leaves presenting to the caller.
void drawCasinoScreen(GameClient* client, bool present, const CasinoTableView* table) {
    // Sends out whatever was queued earlier, so that the backdrop covers it instead of mixing with
    // it.
    flushAllLayers(client);
    const UiRect L = letterboxRect(client);
    const float g = L.height / kLineScaleHeight;
    // Declared at function level because `table` may point to it until the last use below. If the
    // read fails, `table` stays null and the waiting texts are shown.
    CasinoTableView held;
    if (table == nullptr && readCasinoTable(client, held)) table = &held;

    TextOverlay& overlay = client->textOverlay;
    // Every casino text is drawn exactly as written, mixed case included.
    const bool savedUppercase = overlay.uppercaseLabels;
    overlay.uppercaseLabels = false;

    // Covers the whole client area, including any part outside the letterbox, which the casino's
    // panel does not reach.
    fillPlainRect(client,
                  {0.0f, 0.0f, static_cast<float>(client->clientWidth),
                   static_cast<float>(client->clientHeight)},
                  kCasinoBlack, 0.0f);
    drawCasinoPanel(client, subRect(L, kMainPanel), kCasinoBlack);

    drawTextInRect(client, kHouseText, L, kHouseName, TextStyle::Bold26, kCasinoGold,
                   TextAlign::Leading, false);
    // Holds the index inside the title list; a tab number beyond it gets the last title.
    const size_t page = std::min(static_cast<size_t>(client->casinoTab), kPageTitles.size() - 1);
    drawTextInRect(client, kPageTitles[page], L, kPageTitle, TextStyle::Bold26, kCasinoCream,
                   TextAlign::Leading, false);
    drawTextInRect(client, casinoBankLine(table), L, kBankLine, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Leading, false);

    drawPage(client, L, table);

    if (table != nullptr && !table->status.view().empty())
        drawTextInRect(client, table->status.view(), L, kStatusLine, TextStyle::Regular14,
                       kCasinoStatusAmber, TextAlign::Centre, false);

    // One list, built once per frame, serves the controls, the pick menu and the comms button, so
    // all three work from the same set.
    CasinoControlList controls;
    buildCasinoControls(client, controls, table);
    drawControls(client, L, controls, table, g);
    // The open flag alone is not enough: the menu is drawn only on the keno page, even if the flag
    // is still set on another one.
    if (client->kenoPickMenuOpen && client->casinoTab == CasinoTab::Keno)
        drawPickMenu(client, L, controls);
    if (client->casinoCommsOpen) drawComms(client, controls);

    drawTopBanners(client);
    // Flushed while the uppercase setting is still off, and before presenting, so the queued
    // layers are part of the frame that is shown.
    flushAllLayers(client);
    overlay.uppercaseLabels = savedUppercase;
    if (present) presentFrame(client);
}

// Undoes one layer per call, topmost first. On the keno page with the pick menu and comms both
// open, four calls in a row close the menu, close comms, return to the lobby and leave the casino.
void casinoBack(GameClient* client) {
    if (client->kenoPickMenuOpen) {
        client->kenoPickMenuOpen = 0;
    } else if (client->casinoCommsOpen) {
        client->casinoCommsOpen = 0;
        // The comms input goes with its panel; left open, it would outlive the panel it belongs
        // to.
        client->commsInputOpen = 0;
    } else if (client->casinoTab != CasinoTab::Lobby) {
        client->casinoTab = CasinoTab::Lobby;
        // An amount being edited belongs to the page just left, so the edit does not carry over
        // into the lobby.
        client->raiseAmountEditing = 0;
    } else {
        leaveCasino(client);
    }
}

void leaveCasino(GameClient* client) {
    // Makes a second call harmless: no further request is sent and the notice is not repeated.
    if (!client->inCasino) return;
    // Whatever the send returns the pilot is out: offline, the casino is left locally.
    client->network.sendStationRequest(kStationLeaveCasino, 0, 0, 1, 0, KenoPicks{}, 0);
    client->inCasino = 0;
    // The next visit starts in the lobby, with comms closed and no control still counted as
    // pressed.
    client->casinoTab = CasinoTab::Lobby;
    client->casinoCommsOpen = 0;
    client->raiseAmountEditing = 0;
    client->commsInputOpen = 0;
    client->pressedCasinoControl = kCasinoNoControl;
    // Clears held thrust and steering and stops entity 0, so that input or motion from before the
    // casino does not carry on once the pilot is out.
    client->thrustHeld = 0;
    client->steerHeld = 0;
    client->entities[0].vx = 0;
    client->entities[0].vy = 0;
    postNotice(client, kLeaveNotice, kLeaveNoticeSeconds);
}

}  // namespace halcyra
