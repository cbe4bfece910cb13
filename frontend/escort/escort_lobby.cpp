/*
 * Paints the whole lobby anew each frame from the client's present state and keeps nothing but
 * string buffers between frames. drawEscortLobby reads the tier and the pilot's own ship once and
 * hands both to the difficulty rows, the ship rows and the terms, so all prices in a frame agree.
 * Rows go through drawEscortLobbyRow, which also works out hover and press, and plain texts
 * through drawEscortLobbyText. Nothing here changes a choice or sends a message.
 */
#include "frontend/escort/escort_lobby.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "frontend/escort/escort_rows.h"
#include "frontend/escort/escort_texts.h"
#include "net/messages/economy_messages.h"
#include "net/wire/message_framing.h"
#include "net/wire/wire_fields.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/number_format.h"
#include "sim/missions/escort_mission.h"

namespace halcyra {

namespace {

using namespace escort_lobby_screen;

// Row numbers as escortElementRect and the press state know them: 0 to 2 difficulties, 3 to 5
// ships, 6 ready, 7 leave. Renumbering here alone would put labels on the wrong rows.
constexpr int32_t kFirstDifficultyRow = 0;
constexpr int32_t kFirstShipRow = 3;
constexpr int32_t kReadyRow = 6;
constexpr int32_t kLeaveRow = 7;
// Also the length of the name and description tables that the loops index.
constexpr uint8_t kChoices = 3;

// The texts made again every frame keep their capacity from one frame to the next.
struct LobbyTexts {
    std::string row;
    std::string line;
    std::string wallet;
};

// The strings still hold the previous text, so each user assigns before it appends.
LobbyTexts& kept() {
    thread_local LobbyTexts texts;
    return texts;
}

void drawSpot(GameClient* client, std::string_view text, const EscortTextSpot& spot,
              bool wrap = false) {
    drawEscortLobbyText(client, text, spot.rect, spot.style, spot.colour, wrap);
}

void appendBurst(uint32_t amount, std::string* out) {
    appendDecimal(amount, out);
    out->append(kBurstUnit);
}

// A ship byte the receive check let through is below 3; anything else reads as the first ship.
std::string_view shipName(uint8_t ship) {
    return kShipNames[ship < kChoices ? ship : 0];
}

// A name that fills its field has no terminating zero, hence the bounded length. The view points
// into the member record and is good only as long as that record.
std::string_view memberName(const EscortLobbyMember& member) {
    const char* name = reinterpret_cast<const char*>(member.data() + kEscortMemberNameAt);
    return {name, strnlen(name, kPilotNameFieldBytes)};
}

// Each tier is priced with the pilot's present ship, so picking another ship can change all three
// rows.
void drawDifficultyRows(GameClient* client, LobbyTexts& t, uint8_t tier, uint8_t ship) {
    for (uint8_t d = 0; d < kChoices; ++d) {
        t.row.assign(kDifficultyNames[d]);
        t.row.append(kSeparator);
        appendBurst(escortEntryPrice(d, ship), &t.row);
        drawEscortLobbyRow(client, kFirstDifficultyRow + d, t.row, d == tier);
    }
}

// The counterpart of the difficulty rows: the tier is fixed and the ship varies. A price of 0
// reads FREE in place of number and unit.
void drawShipRows(GameClient* client, LobbyTexts& t, uint8_t tier, uint8_t ship) {
    for (uint8_t s = 0; s < kChoices; ++s) {
        const uint32_t price = escortEntryPrice(tier, s);
        t.row.assign(kShipNames[s]);
        t.row.append(kSeparator);
        if (price == 0)
            t.row.append(kFree);
        else
            appendBurst(price, &t.row);
        drawEscortLobbyRow(client, kFirstShipRow + s, t.row, s == ship);
        drawEscortLobbyText(client, kShipDescriptions[s], kShipDescriptionRects[s],
                            kShipDescriptionStyle, kShipDescriptionColour, false);
    }
}

void drawMembers(GameClient* client, LobbyTexts& t) {
    const std::vector<EscortLobbyMember>& members = client->network.escortLobbyMembers();
    // The cap keeps a longer list from drawing past the places meant for members.
    const size_t shown = std::min<size_t>(members.size(), kMaxEscortMembers);
    for (size_t k = 0; k < shown; ++k) {
        const EscortLobbyMember& m = members[k];
        const bool ready = m[kEscortMemberReadyAt] != 0;
        t.line.assign(memberName(m));
        t.line.append(kSeparator);
        t.line.append(shipName(m[kEscortMemberShipAt]));
        t.line.append(kSeparator);
        t.line.append(ready ? kMemberReady : kMemberChoosing);
        UiRect at = kMemberRect;
        // Member 2, the third, sits at 0.61 + 2 * 0.032 = 0.674.
        at.y += kMemberStep * static_cast<float>(k);
        drawEscortLobbyText(client, t.line, at, kMemberStyle,
                            ready ? kMemberReadyColour : kMemberChoosingColour, false);
    }
}

// What the own run costs and pays, and what a failure means for it.
void drawTerms(GameClient* client, LobbyTexts& t, uint8_t tier, uint8_t ship) {
    const uint32_t price = escortEntryPrice(tier, ship);
    const uint32_t payout = escortDeliveryPayout(tier);
    t.line.assign(kPayPrefix);
    appendDecimal(price, &t.line);
    t.line.append(kWinPrefix);
    appendBurst(payout, &t.line);
    drawSpot(client, t.line, kPaySpot);

    // The balance gets its own buffer because the line is put together around it.
    formatThousands(client->network.burstBalance(), &t.wallet);
    t.line.assign(kNetWinPrefix);
    // The amounts are unsigned: a payout of 500 against a price of 800 would wrap to a huge
    // number, so the gain stops at 0.
    appendDecimal(payout >= price ? payout - price : 0, &t.line);
    t.line.append(kWalletPrefix);
    t.line.append(t.wallet);
    drawSpot(client, t.line, kNetWinSpot);

    drawSpot(client, price != 0 ? kPaidNote : kFreeNote, kNoteSpot, true);
}

}  // namespace

void drawEscortLobby(GameClient* client) {
    const UiRect L = letterboxRect(client);
    // Written as negated comparisons so that a NaN size is turned away as well as zero and
    // negative ones.
    if (!(L.width > 0) || !(L.height > 0)) return;
    const UiRect panel = subRect(L, kPanel);
    drawFilledRect(client, {panel.x, panel.y}, panel.width, panel.height, kPanelFill);
    drawScreenFrame(client, panel);

    drawSpot(client, kTitle, kTitleSpot);
    drawSpot(client, kBriefing, kBriefingSpot);
    drawSpot(client, isEscortLobbyLeader(client) ? kDifficultyHost : kDifficultyGuest,
             kDifficultySpot);

    LobbyTexts& t = kept();
    const uint8_t tier = currentEscortTier(client);
    // Despite its name the value serves as the ship index here: it is compared with the ship rows
    // and passed on as the ship to price. Readiness is read separately, from escortLobbyReady.
    const uint8_t ship = ownEscortReadyFlag(client);
    drawDifficultyRows(client, t, tier, ship);
    drawSpot(client, kShipHeading, kShipHeadingSpot);
    drawShipRows(client, t, tier, ship);

    drawSpot(client, kPilotsHeading, kPilotsHeadingSpot);
    drawMembers(client, t);
    drawTerms(client, t, tier, ship);

    const bool ready = client->escortLobbyReady != 0;
    drawEscortLobbyRow(client, kReadyRow, ready ? kReadyLabel : kPayAndReadyLabel, ready);
    drawEscortLobbyRow(client, kLeaveRow, kLeaveLabel, false);

    const std::string& message = client->loginMessage;
    if (!message.empty() && message != kJoinedMessage) drawSpot(client, message, kMessageSpot);
}

}  // namespace halcyra
