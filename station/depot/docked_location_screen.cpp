/*
 * Draws the screen for the dockable site in range: a mining depot with its escort contracts, or a
 * resource depot with its request cards and the pilot's claim. Training grounds are handed to
 * their own panel. `drawDockedLocationScreen` picks the variant from the site kind, then draws the
 * shared frame, the body and the status line in that order. Board, claim and pending state are
 * read from the client, and buttons find their rectangle and state by a service code. Composed
 * texts live in one static set of strings that is overwritten as the screen is drawn.
 */
#include "station/depot/docked_location_screen.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "hud/training/training_grounds_panel.h"
#include "net/messages/zone_layout.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/cargo_rules.h"
#include "rules/frequency_layers.h"
#include "rules/number_format.h"
#include "sim/station_steps/depot_board_step.h"
#include "sim/station_steps/station_services.h"

namespace halcyra {

namespace {

// Site kinds this screen tells apart.
constexpr uint8_t kMiningDepotSite = 14;
constexpr uint8_t kTrainingGroundsSite = 15;

// Colours.
constexpr Color kBackdrop{0.015f, 0.02f, 0.03f, 1.0f};
constexpr Color kAmber{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kGreyCyan{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kCyan{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kPale{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kDimCyan{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kExpired{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kPanelFill{0.004f, 0.018f, 0.032f, 0.62f};

// Rectangles, as fractions of the letterbox.
constexpr RectFraction kFrameBox{0.0125f, 0.0125f, 0.975f, 0.975f};
constexpr RectFraction kTitleBox{0.055f, 0.04f, 0.57f, 0.063f};
constexpr RectFraction kBalanceBox{0.65f, 0.04f, 0.295f, 0.063f};
constexpr RectFraction kLayerBox{0.055f, 0.115f, 0.67f, 0.04f};
constexpr RectFraction kMiningHeadlineBox{0.12f, 0.25f, 0.73f, 0.075f};
constexpr RectFraction kMiningCrewsBox{0.12f, 0.36f, 0.73f, 0.08f};
constexpr RectFraction kMiningEscortBox{0.12f, 0.47f, 0.73f, 0.105f};
constexpr RectFraction kBoardHintBox{0.055f, 0.178f, 0.89f, 0.042f};
// Card i lies at x + step x i; its texts at textX + step x i.
constexpr RectFraction kCardBox{0.055f, 0.24f, 0.285f, 0.24f};
// Wider than a card by 0.02, which is the gap between neighbours. For i = 2 the card starts at
// 0.055 + 2 x 0.305 = 0.665.
constexpr float kCardStep = 0.305f;
// Text starts 0.01 inside the card's left edge and, being 0.265 wide, ends 0.01 before its right
// edge. A change to `kCardBox` has to be carried over here by hand.
constexpr float kCardTextX = 0.065f;
constexpr float kCardTextWidth = 0.265f;
// The rows give only vertical place and height. `cardRow` supplies x and width, so the zeros are
// placeholders and a row must not be drawn directly.
constexpr RectFraction kCardTitleRow{0.0f, 0.254f, 0.0f, 0.045f};
constexpr RectFraction kCardUnitsRow{0.0f, 0.312f, 0.0f, 0.033f};
constexpr RectFraction kCardRewardRow{0.0f, 0.357f, 0.0f, 0.032f};
constexpr RectFraction kCardConnectingRow{0.0f, 0.26f, 0.0f, 0.06f};
constexpr RectFraction kClaimPanelBox{0.055f, 0.52f, 0.89f, 0.285f};
constexpr RectFraction kClaimTitleBox{0.07f, 0.538f, 0.66f, 0.045f};
constexpr RectFraction kClaimDepotBox{0.07f, 0.596f, 0.65f, 0.038f};
constexpr RectFraction kClaimCargoBox{0.07f, 0.645f, 0.84f, 0.039f};
constexpr RectFraction kClaimTimeBox{0.73f, 0.54f, 0.19f, 0.046f};
constexpr RectFraction kNoClaimBox{0.075f, 0.58f, 0.84f, 0.09f};
constexpr RectFraction kFootnoteBox{0.055f, 0.829f, 0.89f, 0.045f};
constexpr RectFraction kStatusBox{0.055f, 0.887f, 0.89f, 0.034f};

constexpr TextStyle kTitleStyle = TextStyle::Bold26;
constexpr TextStyle kBodyStyle = TextStyle::Regular16;
constexpr TextStyle kSmallStyle = TextStyle::Regular14;
constexpr TextStyle kHeadingStyle = TextStyle::Semibold18;

// Texts.
constexpr std::string_view kMiningDepotTitle = "MINING DEPOT";
constexpr std::string_view kResourceDepotTitle = "RESOURCE DEPOT";
constexpr std::string_view kBurstSuffix = " BURST";
// The two escapes are the UTF-8 bytes of a middle dot. A hex escape swallows any hex digits that
// follow it, so text placed straight after the dot needs a space or a split literal.
constexpr std::string_view kBerthSuffix = " \xC2\xB7 PROTECTED BERTH";
constexpr std::string_view kMiningHeadline = "KEEP THE RESOURCES MOVING";
constexpr std::string_view kMiningCrews =
    "Local mining crews deliver here. Loaded freighters carry their cargo to the Trading Post.";
constexpr std::string_view kMiningEscort =
    "Escort contracts use a temporary fitted ship in a separate mission. Your main ship is "
    "secured here. Choose the difficulty, rental and entry cost on the contract board before "
    "launch.";
constexpr std::string_view kOpenEscortContracts = "OPEN ESCORT CONTRACTS";
constexpr std::string_view kRefresh = "REFRESH";
constexpr std::string_view kBoardHint =
    "Mine or buy the requested resources, then deliver from this ship. One active claim per "
    "pilot.";
constexpr std::string_view kSeparator = " \xC2\xB7 ";
constexpr std::string_view kUnitsMiddle = " units  \xC2\xB7  ";
constexpr std::string_view kMinutesSuffix = " min";
constexpr std::string_view kRewardSuffix = " BURST REWARD";
constexpr std::string_view kClaimRequest = "CLAIM REQUEST";
constexpr std::string_view kReserved = "RESERVED";
constexpr std::string_view kRequestFilled = "REQUEST FILLED";
constexpr std::string_view kConnecting = "CONNECTING...";
constexpr std::string_view kActivePrefix = "ACTIVE \xC2\xB7 ";
constexpr std::string_view kClaimGap = "  ";
constexpr std::string_view kDepotMiddle = " RESOURCE DEPOT ";
constexpr std::string_view kShipCargo = "SHIP CARGO ";
constexpr std::string_view kRemainingReward = "  \xC2\xB7  REMAINING REWARD ";
constexpr std::string_view kLeftSuffix = " LEFT";
constexpr std::string_view kExpiredText = "EXPIRED";
constexpr std::string_view kDeliver = "DELIVER SHIP CARGO";
constexpr std::string_view kAbandon = "ABANDON CLAIM";
constexpr std::string_view kNoClaim =
    "NO ACTIVE CLAIM \xC2\xB7 Choose a request above. Small jobs ask for 100 Alloy.";
constexpr std::string_view kFootnote =
    "Deadlines continue offline. Partial deliveries pay immediately. Expiry or abandonment keeps "
    "cargo and earned Burst.";
constexpr std::string_view kUpdating = "UPDATING DEPOT...";

// Request sizes: name and how long a claim on it lasts.
struct RequestSize {
    std::string_view name;
    // Feeds the minutes shown on a card. The countdown of a running claim comes from the claim's
    // own deadline instead.
    uint32_t seconds;
};
constexpr std::array<RequestSize, 3> kRequestSizes = {{
    {"SMALL", 1800},
    {"MEDIUM", 3600},
    {"LARGE", 3600},
}};

// Server values index the tables clamped to their last row.
const RequestSize& requestSize(uint8_t size) {
    // Size 7, for instance, reads as LARGE instead of indexing past the table.
    return kRequestSizes[std::min<size_t>(size, kRequestSizes.size() - 1)];
}
// A resource byte past the four names reads as the last one.
std::string_view boardResourceName(uint8_t resource) {
    return resourceName(
        std::min<int32_t>(resource, static_cast<int32_t>(kResourceNames.size()) - 1));
}
std::string_view layerName(int64_t layer) {
    // A zone that is no layer takes the name in row 0. The test also keeps a negative index away
    // from the cast.
    return frequencyLayerTable[isFrequencyLayer(layer) ? static_cast<size_t>(layer) : 0].name;
}

// Every text of the screen, kept so that a steady frame builds nothing new.
struct DepotTexts {
    // Scratch for `appendThousands`, overwritten by each call, so nothing may rely on its content
    // afterwards.
    std::string number;
    std::string balance;
    std::string layer;
    // One string per slot, so each card's text keeps its own buffer from frame to frame.
    std::array<std::string, kDepotBoardRequestSlots> cardTitle;
    std::array<std::string, kDepotBoardRequestSlots> cardUnits;
    std::array<std::string, kDepotBoardRequestSlots> cardReward;
    std::string claimTitle;
    std::string claimDepot;
    std::string claimCargo;
    std::string claimTime;
};

// Built on the first call and kept until the program ends, which lets the strings hold on to their
// capacity. All callers share the one set, so two draws must not run at the same time.
DepotTexts& depotTexts() {
    static DepotTexts texts;
    return texts;
}

// `formatThousands` replaces its target's content, so the number goes through the scratch string
// to be joined to a text already begun. `out` must not be `t.number` itself, or the digits would
// appear twice.
void appendThousands(DepotTexts& t, uint64_t value, std::string* out) {
    formatThousands(value, &t.number);
    out->append(t.number);
}

// Moves a row to card i: with i = 1 the text starts at 0.065 + 0.305 = 0.37.
RectFraction cardRow(const RectFraction& row, int i) {
    return {kCardTextX + kCardStep * static_cast<float>(i), row.y, kCardTextWidth, row.height};
}

void drawText(GameClient* client, std::string_view text, const UiRect& L, const RectFraction& box,
              TextStyle style, const Color& colour, TextAlign align = TextAlign::Leading,
              bool wrap = false) {
    drawTextInRect(client, text, L, box, style, colour, align, wrap);
}

void drawCommonFrame(GameClient* client, const UiRect& L, bool mining) {
    DepotTexts& t = depotTexts();
    flushAllLayers(client);
    // The backdrop has alpha 1 and fills the whole letterbox, so it has to precede everything else
    // of this screen or it would cover it.
    drawFilledRect(client, {L.x, L.y}, L.width, L.height, kBackdrop);
    drawScreenFrame(client, subRect(L, kFrameBox));
    drawText(client, mining ? kMiningDepotTitle : kResourceDepotTitle, L, kTitleBox, kTitleStyle,
             kAmber);
    // Starts the string anew, which the append below needs; otherwise a suffix would pile up with
    // every frame.
    formatThousands(client->network.burstBalance(), &t.balance);
    t.balance.append(kBurstSuffix);
    drawText(client, t.balance, L, kBalanceBox, kTitleStyle, kAmber, TextAlign::Trailing);
    t.layer.assign(layerName(client->currentZoneKind));
    t.layer.append(kBerthSuffix);
    drawText(client, t.layer, L, kLayerBox, kSmallStyle, kGreyCyan);
}

void drawStatusLine(GameClient* client, const UiRect& L) {
    // A pending request hides the last status text. Both branches are views, so the client's
    // string is not copied.
    const std::string_view status =
        client->depotRequestPending != 0 ? kUpdating : std::string_view(client->depotStatusText);
    drawText(client, status, L, kStatusBox, kSmallStyle, kCyan, TextAlign::Leading, true);
}

// Uses constant texts only and asks for neither board nor claim, so it looks the same whether or
// not the board has arrived.
void drawMiningDepot(GameClient* client, const UiRect& L) {
    drawText(client, kMiningHeadline, L, kMiningHeadlineBox, kTitleStyle, kCyan);
    drawText(client, kMiningCrews, L, kMiningCrewsBox, kBodyStyle, kPale, TextAlign::Leading, true);
    drawText(client, kMiningEscort, L, kMiningEscortBox, kBodyStyle, kGreyCyan, TextAlign::Leading,
             true);
    drawStationServiceButton(client, kServiceEscortContracts, kOpenEscortContracts);
}

// The panel is drawn before the count is checked, so a slot without a request still shows its
// empty card.
void drawRequestCard(GameClient* client, const UiRect& L, int i) {
    DepotTexts& t = depotTexts();
    const size_t slot = static_cast<size_t>(i);
    drawAccentPanel(client,
                    subRect(L, RectFraction{kCardBox.x + kCardStep * static_cast<float>(i),
                                            kCardBox.y, kCardBox.width, kCardBox.height}),
                    kPanelFill);
    // Leaves before `depotBoardRequest` is asked for an index the board does not hold. Such a card
    // gets no button.
    if (i >= depotBoardRequestCount(client)) {
        drawText(client, kConnecting, L, cardRow(kCardConnectingRow, i), kBodyStyle, kDimCyan);
        return;
    }
    const DepotBoardRequest request = depotBoardRequest(client, i);
    const RequestSize& size = requestSize(request.size);
    t.cardTitle[slot].assign(size.name);
    t.cardTitle[slot].append(kSeparator);
    t.cardTitle[slot].append(boardResourceName(request.resource));
    drawText(client, t.cardTitle[slot], L, cardRow(kCardTitleRow, i), kHeadingStyle, kCyan);

    // The inner minimum keeps the unsigned subtraction from wrapping: 120 delivered of 100
    // requested gives 0 left, not 4294967276.
    const uint32_t unitsLeft = request.requested - std::min(request.requested, request.delivered);
    t.cardUnits[slot].clear();
    appendDecimal(unitsLeft, &t.cardUnits[slot]);
    t.cardUnits[slot].append(kUnitsMiddle);
    // 1800 seconds show as 30, so a small request with 100 units left reads "100 units", the dot,
    // then "30 min".
    appendDecimal(size.seconds / 60, &t.cardUnits[slot]);
    t.cardUnits[slot].append(kMinutesSuffix);
    drawText(client, t.cardUnits[slot], L, cardRow(kCardUnitsRow, i), kBodyStyle, kPale);

    t.cardReward[slot].clear();
    // Takes the same three numbers as the claim panel does, so both places show the remaining
    // reward by one rule.
    appendThousands(t, depotRewardLeft(request.reward, request.requested, request.delivered),
                    &t.cardReward[slot]);
    t.cardReward[slot].append(kRewardSuffix);
    drawText(client, t.cardReward[slot], L, cardRow(kCardRewardRow, i), kSmallStyle, kAmber);

    // A filled request says so even when its reserved flag is still set, because the units are
    // tested first.
    const std::string_view label = unitsLeft == 0          ? kRequestFilled
                                   : request.reserved != 0 ? kReserved
                                                           : kClaimRequest;
    // The slot index doubles as the button's service code, so the codes from 0 up to the last slot
    // must stay with the cards.
    drawStationServiceButton(client, i, label);
}

void drawClaimPanel(GameClient* client, const UiRect& L) {
    DepotTexts& t = depotTexts();
    drawAccentPanel(client, subRect(L, kClaimPanelBox), kPanelFill);
    const DepotBoardClaim claim = depotBoardClaim(client);
    // Id 0 stands for no claim. Returning here also keeps the deliver and abandon buttons off the
    // screen.
    if (claim.id == 0) {
        drawText(client, kNoClaim, L, kNoClaimBox, kBodyStyle, kGreyCyan, TextAlign::Leading, true);
        return;
    }
    t.claimTitle.assign(kActivePrefix);
    t.claimTitle.append(boardResourceName(claim.resource));
    t.claimTitle.append(kClaimGap);
    // Both numbers are shown as they come, for example 40/100, without capping the delivered part.
    appendDecimal(claim.delivered, &t.claimTitle);
    t.claimTitle.push_back('/');
    appendDecimal(claim.requested, &t.claimTitle);
    drawText(client, t.claimTitle, L, kClaimTitleBox, kHeadingStyle, kCyan);

    t.claimDepot.assign(layerName(claim.layer));
    t.claimDepot.append(kDepotMiddle);
    appendDecimal(claim.depotNumber, &t.claimDepot);
    drawText(client, t.claimDepot, L, kClaimDepotBox, kSmallStyle, kGreyCyan);

    // The check guards the array read. A resource byte past the amounts counts as nothing aboard,
    // although `boardResourceName` still gives it the last name.
    const int32_t aboard = claim.resource < client->resourceAmounts.size()
                               ? client->resourceAmounts[claim.resource]
                               : 0;
    t.claimCargo.assign(kShipCargo);
    // Negative amounts are raised to 0 before the cast, which would otherwise turn them into huge
    // numbers. The integer division drops a started unit, so only whole units are shown.
    appendDecimal(static_cast<uint64_t>(std::max(aboard, 0) /
                                        static_cast<int32_t>(kResourceThousandthsPerUnit)),
                  &t.claimCargo);
    t.claimCargo.append(kRemainingReward);
    appendThousands(t, depotRewardLeft(claim.reward, claim.requested, claim.delivered),
                    &t.claimCargo);
    t.claimCargo.append(kBurstSuffix);
    drawText(client, t.claimCargo, L, kClaimCargoBox, kSmallStyle, kAmber);

    // Read once for both the text and its colour, so EXPIRED and the amber tone appear in the same
    // frame even if the clock moves on.
    const uint64_t left = depotSecondsLeft(claim.deadline, estimatedServerClock(client));
    formatDepotTimeLeft(left, &t.claimTime);
    drawText(client, t.claimTime, L, kClaimTimeBox, kHeadingStyle, left == 0 ? kExpired : kPale,
             TextAlign::Trailing);

    // Drawn for every existing claim, also when no time is left; the state rule in
    // `drawStationServiceButton` decides how they look.
    drawStationServiceButton(client, kServiceDeliver, kDeliver);
    drawStationServiceButton(client, kServiceAbandon, kAbandon);
}

void drawResourceDepot(GameClient* client, const UiRect& L) {
    drawStationServiceButton(client, kServiceRefresh, kRefresh);
    drawText(client, kBoardHint, L, kBoardHintBox, kSmallStyle, kGreyCyan, TextAlign::Leading,
             true);
    // Runs over the slots, not over the requests received, so the layout stays the same while the
    // board is still filling.
    for (int i = 0; i < kDepotBoardRequestSlots; ++i)
        drawRequestCard(client, L, i);
    drawClaimPanel(client, L);
    drawText(client, kFootnote, L, kFootnoteBox, kSmallStyle, kDimCyan, TextAlign::Leading, true);
}

}  // namespace

uint64_t depotSecondsLeft(uint64_t deadline, uint64_t serverClock) {
    // Compares before subtracting because both values are unsigned: deadline 100 at clock 130
    // would wrap. At the exact deadline the answer is already 0, which the screen words as
    // expired.
    return serverClock < deadline ? deadline - serverClock : 0;
}

// Minutes are not folded into hours: 125 seconds give "2:05 LEFT" and 3600 give "60:00 LEFT". The
// string is replaced, not extended, so a caller can reuse one buffer.
void formatDepotTimeLeft(uint64_t secondsLeft, std::string* out) {
    if (secondsLeft == 0) {
        out->assign(kExpiredText);
        return;
    }
    out->clear();
    appendDecimal(secondsLeft / 60, out);
    out->push_back(':');
    const uint64_t seconds = secondsLeft % 60;
    // Tens and units are written separately to keep the leading zero: 5 seconds become "05".
    out->push_back(static_cast<char>('0' + seconds / 10));
    out->push_back(static_cast<char>('0' + seconds % 10));
    out->append(kLeftSuffix);
}

// One code selects the rectangle, the style and the state, so a button is placed and enabled by
// its code and the label is only wording. Abandoning a claim is set apart by the steel style.
void drawStationServiceButton(GameClient* client, int code, std::string_view label) {
    const UiRect L = letterboxRect(client);
    // The grounds' own buttons and these follow one state rule.
    drawButton(client, stationServiceRect(client, code), label,
               code == kServiceAbandon ? ButtonStyle::ChamferedSteel : ButtonStyle::ChamferedCyan,
               trainingGroundsButtonState(client, code), L.height, 0.0f, false, 1.0f, {});
}

void drawDockedLocationScreen(GameClient* client) {
    const ZoneSite* site = dockableStructureInRange(client);
    // With no site in range nothing is drawn, not even the backdrop.
    if (site == nullptr) return;
    // Leaves before the common frame, so the training panel draws its whole screen itself.
    if (site->kind == kTrainingGroundsSite) {
        drawTrainingGroundsPanel(client);
        return;
    }
    const UiRect L = letterboxRect(client);
    // Only this one kind gets the mining body. Any other kind that reaches this line is shown as a
    // resource depot, so a new dockable kind needs its own branch.
    const bool mining = site->kind == kMiningDepotSite;
    drawCommonFrame(client, L, mining);
    if (mining)
        drawMiningDepot(client, L);
    else
        drawResourceDepot(client, L);
    // Comes last and for both depot variants, so a pending request or its result is reported in
    // the same place.
    drawStatusLine(client, L);
}

}  // namespace halcyra
