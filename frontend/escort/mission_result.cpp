/*
 * Turns the escort mission record into the closing panel afresh on each call, storing nothing
 * about the outcome. One pass decodes the record, picks the headline and reason from its phase,
 * and derives rental, entry price and payout from the tier and the ship flown. The money lines are
 * then built one after another in a single reused string, each drawn before the next overwrites
 * it. The row for going back is drawn last and changes its label once a return was requested.
 */
#include "frontend/escort/mission_result.h"

#include <string>
#include <string_view>

#include "client/game_client.h"
#include "frontend/escort/escort_rows.h"
#include "frontend/escort/escort_texts.h"
#include "platform/gpu/gpu_device.h"
#include "render/draw_target.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/number_format.h"
#include "sim/missions/escort_mission.h"

namespace halcyra {

namespace {

using namespace mission_result_screen;

constexpr int32_t kReturnRow = 11;

// The temporary ship a run was flown in, from the own ship's hull class (1-3 are the three
// temporary ships).
uint8_t temporaryShipOfHull(uint8_t hullClass) {
    // Class 3 gives ship 2; a class outside 1-3 falls back to ship 0, and testing the range first
    // keeps class 0 from wrapping to 255.
    return hullClass >= 1 && hullClass <= 3 ? static_cast<uint8_t>(hullClass - 1) : 0;
}

std::string_view failureText(uint8_t reason) {
    switch (reason) {
        case 1:
            return kFreighterDestroyed;
        case 2:
            return kDeadlineExpired;
        default:
            return kCrewLost;
    }
}

void drawLine(GameClient* client, std::string_view text, const Line& line, const Color& colour) {
    drawEscortLobbyText(client, text, {kTextX, line.y, kTextWidth, line.height}, line.style, colour,
                        false);
}

void appendBurst(uint64_t amount, std::string* out) {
    appendDecimal(amount, out);
    out->append(kBurstUnit);
}

}  // namespace

void drawMissionResult(GameClient* client) {
    const EscortMissionStatusImage* record = client->network.escortMission();
    if (record == nullptr) return;
    const UiRect L = letterboxRect(client);
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(L.width > 0) || !(L.height > 0)) return;
    if (client->device != nullptr) {
        bindDrawTarget(client);
        platform::setBlendMode(client->device, platform::BlendMode::Alpha);
    }

    const EscortMissionFields m = escortMissionFields(*record);
    const bool delivered = m.phase == kEscortPhaseDelivered;
    const uint8_t tier = m.tier;
    const uint8_t ship = temporaryShipOfHull(client->activeShipClass);
    const uint32_t rental = escortShipRental(ship);
    const uint32_t entry = escortEntryPrice(tier, ship);
    const uint32_t payout = delivered ? escortDeliveryPayout(tier) : 0;

    drawAccentPanel(client, subRect(L, kPanel), kPanelColour);
    drawLine(client, delivered ? kDelivered : kFailed, kHeadline,
             delivered ? kDeliveredColour : kFailedColour);
    drawLine(client, delivered ? kComplete : failureText(m.failureReason), kReason, kReasonColour);

    thread_local std::string line;  // keeps its capacity between frames
    line.assign(kEntryPrefix);
    // The entry price includes the rental, so the two are shown apart: an entry of 500 with a
    // rental of 200 reads as 300 plus 200. The test keeps the unsigned subtraction from wrapping.
    appendDecimal(entry >= rental ? entry - rental : 0, &line);
    line.append(kRentalPrefix);
    appendBurst(rental, &line);
    drawLine(client, line, kEntry, kAmountColour);

    line.assign(kPayoutPrefix);
    appendBurst(payout, &line);
    drawLine(client, line, kPayout, kAmountColour);

    // The amounts are unsigned, so the sign is settled first and the smaller is taken from the
    // larger. A payout of 150 against an entry of 200 shows -50; equal amounts show +0 in the gain
    // colour.
    const bool gain = payout >= entry;
    line.assign(kNetPrefix);
    line.push_back(gain ? '+' : '-');
    appendBurst(gain ? payout - entry : entry - payout, &line);
    drawLine(client, line, kNet, gain ? kNetGainColour : kNetLossColour);

    const bool recorded = m.resultsRecorded;
    drawLine(client, recorded ? kRecorded : kRecording, kRecord, kRecordColour);

    drawEscortLobbyRow(client, kReturnRow, client->returnRequested ? kReturningLabel : kReturnLabel,
                       false);
}

}  // namespace halcyra
