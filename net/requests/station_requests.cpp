// The casino, hangar, squad, mode, escort lobby and logout requests, and the keno draw speed.

#include "net/requests/station_requests.h"

#include <algorithm>
#include <cstring>

#include "net/messages/casino_table.h"
#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "net/requests/flight_input_history.h"
#include "net/wire/wire_fields.h"
#include "rules/ship_record.h"

namespace halcyra {

namespace {

// The casino table offsets a station request echoes, so the server knows which table state the
// pilot's choice was made on.
constexpr size_t kHoldemHandEchoOffset = 921;
// The phase is a single byte, while the hand before it is read as 32 bits and the state after it
// as 64 bits.
constexpr size_t kHoldemPhaseEchoOffset = 929;
constexpr size_t kHoldemStateEchoOffset = 935;
constexpr uint8_t kHighestHoldemPhase = 5;

// The choices are 0 to 2. 255 must pass too, because the escort setters below put it in the fields
// they do not change.
bool isEscortChoice(uint8_t choice) {
    return choice <= 2 || choice == 255;
}

}  // namespace

// Bytes above 126 fail whether char is signed or not: as negative values they miss the lower
// bound, as positive ones the upper. Empty text passes, so callers that need text must test for
// it.
bool isPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

// A ticket has at least 3 different numbers from 1 to 80, packed at the front, with zeros in the
// unused places.
bool isValidKenoTicket(std::span<const uint8_t, kStationKenoPicks> picks, uint8_t pickCount) {
    if (pickCount < 3 || pickCount > kStationKenoPicks) return false;
    const auto chosen = picks.first(pickCount);
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i] < 1 || chosen[i] > 80) return false;
        // Searches only the picks before this one; finding nothing gives the end of that range,
        // which is position i. With 5, 12, 5 the third pick is found at position 0 instead of 2,
        // so the ticket is refused. The first pick searches an empty range and passes.
        if (std::find(chosen.begin(), chosen.begin() + static_cast<long>(i), chosen[i]) !=
            chosen.begin() + static_cast<long>(i))
            return false;
    }
    return allZero(picks.subspan(pickCount));
}

// Sorts the codes in steps, and the order matters. Keno tickets are settled first because no other
// code may carry picks. Roulette and derby bets return from the switch because they use arguments,
// which the remaining codes must leave at 0. The hold'em phase is therefore tested for those
// remaining codes alone.
bool isValidStationRequest(uint8_t code, uint8_t argumentA, uint8_t argumentB, uint8_t argumentC,
                           uint32_t amount, std::span<const uint8_t, kStationKenoPicks> picks,
                           uint8_t pickCount, uint8_t holdemPhaseEcho, uint32_t derbyRaceEcho) {
    if (code > kHighestStationCode) return false;
    if (code == kStationKenoTicket)
        return amount >= 1 && amount <= 1000 && isValidKenoTicket(picks, pickCount);
    if (pickCount != 0 || !allZero(picks)) return false;
    switch (code) {
        case kStationRouletteBet:
            return isAllowedRouletteBet(argumentA, argumentB, argumentC) && amount >= 1 &&
                   amount <= rouletteBetLimit(argumentA);
        // The race echo is 0 while no casino table is present, so a derby bet cannot go out before
        // there is a race to name.
        case kStationDerbyBet:
            return argumentA == 0 && argumentC == 0 && argumentB < kDerbyOptions && amount >= 1 &&
                   amount <= 1000 && derbyRaceEcho != 0;
        default:
            break;
    }
    if (holdemPhaseEcho > kHighestHoldemPhase || argumentA != 0 || argumentB != 0 || argumentC != 0)
        return false;
    // Taking a seat needs an amount from 400 to 4000 and a raise needs any non-zero amount. The
    // codes that reach the last line accept every amount.
    if (code == kStationHoldemSeat) return amount >= 400 && amount <= 4000;
    if (code == kStationHoldemRaise) return amount != 0;
    return true;
}

// Turns a transport result into the id that callers receive: the sequence if the message was
// accepted, otherwise 0. Sequence 0 therefore cannot be told apart from a failure, which is why
// senders refuse it beforehand where they check it.
uint32_t NetworkClient::Impl::requestIdOf(int sendResult, uint32_t sequence) {
    return sendResult == transport::kResultOk ? sequence : 0;
}

// Collects the table echoes, builds the message, checks it and sends it, and changes the local
// casino state last. Any request made while online takes a sequence, also one that is refused
// afterwards.
bool NetworkClient::Impl::sendStationRequest(uint8_t code, uint8_t argumentA, uint8_t argumentB,
                                             uint32_t amount, uint8_t argumentC,
                                             std::span<const uint8_t, kStationKenoPicks> picks,
                                             uint8_t pickCount) {
    if (connectionState != ConnectionState::NetOnline) return false;
    const uint32_t sequence = nextRequestSequence(MessageType::StationRequest);

    uint32_t handEcho = 0, derbyRaceEcho = 0, kenoGameEcho = 0;
    uint8_t holdemPhaseEcho = 0;
    uint64_t holdemStateEcho = 0;
    // Without a table the echoes stay 0. That passes the phase test but makes a derby bet fail.
    if (casinoTablePresent) {
        // Must come before the reads below: it brings the table up to the casino clock, so the
        // echoes describe the present moment.
        advanceCasinoTable(casinoState, casinoTable, casinoClock());
        handEcho = loadU32At(casinoTable, kHoldemHandEchoOffset);
        derbyRaceEcho = loadU32At(casinoTable, kDerbyRaceNumberOffset);
        holdemPhaseEcho = casinoTable[kHoldemPhaseEchoOffset];
        holdemStateEcho = loadU64At(casinoTable, kHoldemStateEchoOffset);
        // The keno game comes from the ticket held in the casino state, not from the table image
        // like the other echoes.
        kenoGameEcho = loadU32At(casinoState.kenoDraw.ticket, kKenoTicketGameIdAt);
    }

    MessageImage<MessageType::StationRequest> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::StationRequest);
    out.u32(sequence);
    out.u8(code);
    out.u8(argumentA);
    out.u8(argumentB);
    out.u8(argumentC);
    out.u32(amount);
    out.u8(pickCount);
    out.bytes(picks);
    out.u32(handEcho);
    out.u32(derbyRaceEcho);
    out.u32(kenoGameEcho);
    out.u8(holdemPhaseEcho);
    writeU64(out, holdemStateEcho);

    if (sequence == 0 || !isValidStationRequest(code, argumentA, argumentB, argumentC, amount,
                                                picks, pickCount, holdemPhaseEcho, derbyRaceEcho))
        return false;
    // Everything below runs only after the transport has accepted the message, so a failed send
    // leaves the table, the wagers and the pending request as they were.
    if (!requestLinkReady() || sendRequest(m) != transport::kResultOk) return false;

    // Keeps the sequence of the ticket just sent; another ticket replaces it.
    if (code == kStationKenoTicket) casinoState.pendingCasinoRequest = sequence;
    if (code == kStationEnterCasino || code == kStationLeaveCasino) {
        // A new visit starts from an empty table; only the pilot's chosen draw speed carries over.
        const uint8_t drawSpeed = casinoState.kenoDraw.drawSpeed;
        // Replaces the whole state, including the draw speed and any pending ticket request, so
        // the speed has to be read before this and put back after it.
        casinoState = CasinoState();
        casinoState.kenoDraw.drawSpeed = drawSpeed;
        // With the flag down, later requests send zero echoes until a table is present again.
        casinoTablePresent = 0;
        casinoWagers.clear();
        rouletteBets.clear();
    }
    return true;
}

bool NetworkClient::sendStationRequest(uint8_t code, uint8_t argumentA, uint8_t argumentB,
                                       uint32_t amount, uint8_t argumentC,
                                       std::span<const uint8_t, kStationKenoPicks> picks,
                                       uint8_t pickCount) {
    return impl_->sendStationRequest(code, argumentA, argumentB, amount, argumentC, picks,
                                     pickCount);
}

// Speeds other than 1, 2 and 3 are ignored. The order below matters: advance the draw, measure the
// old step, and only then store the new speed.
void NetworkClient::setKenoDrawSpeed(uint8_t speed) {
    if (speed < 1 || speed > 3) return;
    Impl& net = *impl_;
    KenoDraw& draw = net.casinoState.kenoDraw;
    // Time that has already passed is counted at the old speed; advancing after the change would
    // count it at the new one.
    advanceKenoDraw(draw, net.casinoClock());
    // The old step length is the divisor for rescaling the timer. If a step goes from 0.8 to 0.4
    // seconds, a timer of 0.6 becomes 0.3.
    const float before = kenoRevealStepSeconds(draw, draw.drawSpeed, draw.numbersShown);
    draw.drawSpeed = speed;
    // The new speed is stored even when no draw is running. The return skips the rescaling, and
    // with it a division by zero.
    if (!draw.drawing || before <= 0) return;
    // The same fraction of the current step remains at the new pace.
    draw.stepTimer *= kenoRevealStepSeconds(draw, speed, draw.numbersShown) / before;
}

// Sends a ship that passes its own validity check and returns the sequence, or 0 when nothing was
// sent.
uint32_t NetworkClient::sendHangarStore(const ShipRecord& ship) {
    Impl& net = *impl_;
    if (!net.requestLinkReady() || !ship.isValid()) return 0;
    const uint32_t sequence = net.nextRequestSequence(MessageType::HangarStoreShip);
    MessageImage<MessageType::HangarStoreShip> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::HangarStoreShip);
    out.u32(sequence);
    writeShipRecord(out, ship);
    // The record must fill the message exactly. If its written size and the message size ever
    // differ, nothing is sent, though the sequence is already used.
    if (!out.ok() || out.position() != m.size()) return 0;
    return Impl::requestIdOf(net.sendRequest(m), sequence);
}

// The token is what names the restore, so 0 is refused. This message carries no sequence, and true
// means that it was handed over, not that the transport accepted it.
bool NetworkClient::sendShipRecordAck(uint64_t restoreToken) {
    Impl& net = *impl_;
    if (!net.requestLinkReady() || restoreToken == 0) return false;
    MessageImage<MessageType::ShipRecordAck> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::ShipRecordAck);
    writeU64(out, restoreToken);
    net.sendRequest(m);
    return true;
}

// Squad number 0 is allowed. Just the link is tested, so the instance sent along is 0 when the
// pilot is in no zone.
bool NetworkClient::sendSquadChange(uint16_t squadNumber) {
    Impl& net = *impl_;
    if (!net.requestLinkReady() || squadNumber > kHighestSquadNumber) return false;
    MessageImage<MessageType::SquadChange> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::SquadChange);
    out.u32(net.nextRequestSequence(MessageType::SquadChange));
    out.u16(squadNumber);
    out.u32(net.zoneInstanceId);
    net.sendRequest(m);
    return true;
}

// Drops what the client holds about the zone. Clearing zoneInstanceId and zoneActive makes
// zoneRequestReady answer false, which stops the zone-bound requests that test it. New per-zone
// state has to be cleared here as well, or it would carry over into the next zone.
void NetworkClient::Impl::forgetZoneForModeChange() {
    escortLobbyPresent = 0;
    escortLobbyMembers.clear();
    escortMissionPresent = 0;
    zoneInstanceId = 0;
    pendingInstanceId = 0;
    resetHeldZoneRecords();
    portalTransferPending = 0;
    restartFlightInput();

    zoneFeaturePresent = 0;
    // Layout and baseline progress is cleared together with the revisions, transfer id and hash
    // below, so the next zone is not measured against the old one.
    zoneLayoutPresent = layoutAcknowledged = baselineApplied = baselineAcknowledged = 0;
    zoneActive = 0;
    transfers.clear();
    entitySequences.entities.clear();
    entitySequences.floorTicks.fill(0);
    zoneChartMask = ZoneChartMask{};
    zoneLayoutRevision = 0;
    zoneLayoutImage.clear();
    zoneLayoutImageRevision = 0;
    layoutTransferId = 0;
    baselineHash = 0;

    zonePilots.clear();
    receivedPilots.clear();
    zoneShips.clear();
    receivedShips.clear();
    zoneShots.clear();
    shotTrails.clear();
    displayedShotList.clear();
    pilotNameRecords.clear();
    zoneAsteroids.clear();
    zonePickups.clear();
    zoneEffectFields.clear();
    // Called after the lists above have been emptied, so whoever reacts to the change finds no old
    // objects.
    noteSnapshotObjectsChanged();
    sensorContacts.clear();
}

// A refused mode leaves the zone as it is. Once the request has been handed over the zone is
// forgotten, whatever the transport answered, and the function returns true.
bool NetworkClient::Impl::sendModeRequest(uint8_t mode) {
    if (!requestLinkReady()) return false;
    const uint32_t sequence = nextRequestSequence(MessageType::ModeRequest);
    if (sequence == 0 || mode > kHighestRequestedMode) return false;
    MessageImage<MessageType::ModeRequest> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::ModeRequest);
    out.u32(sequence);
    out.u8(mode);
    sendRequest(m);
    // The server takes the pilot out of the zone for any mode: zone-bound requests wait for
    // the next zone entry.
    forgetZoneForModeChange();
    return true;
}

bool NetworkClient::requestMode(uint8_t mode) {
    return impl_->sendModeRequest(mode);
}

// Shared by the three setters below. Change 0 carries readiness alone, so its choices are not
// checked; with another change both choices and the option must be valid.
bool NetworkClient::Impl::sendEscortLobbyUpdate(uint8_t ready, uint8_t change, uint8_t choiceA,
                                                uint8_t choiceB, uint8_t option) {
    if (!requestLinkReady()) return false;
    const uint32_t sequence = nextRequestSequence(MessageType::EscortLobbyUpdate);
    if (change != 0 && (sequence == 0 || !isEscortChoice(choiceA) || !isEscortChoice(choiceB) ||
                        !isEscortChoice(option)))
        return false;
    MessageImage<MessageType::EscortLobbyUpdate> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::EscortLobbyUpdate);
    out.u32(sequence);
    out.u8(ready);
    out.u8(change);
    out.u8(choiceA);
    out.u8(choiceB);
    out.u8(option);
    sendRequest(m);
    return true;
}

bool NetworkClient::setEscortReady(uint8_t ready) {
    return impl_->sendEscortLobbyUpdate(ready, 0, 255, 255, 255);
}

// Sends change 1 with ready at 0, and 255 in the option because it is not being changed. The
// option setter does the reverse with change 2.
bool NetworkClient::setEscortLobbyChoices(uint8_t choiceA, uint8_t choiceB) {
    return impl_->sendEscortLobbyUpdate(0, 1, choiceA, choiceB, 255);
}

bool NetworkClient::setEscortLobbyOption(uint8_t option) {
    return impl_->sendEscortLobbyUpdate(0, 2, 255, 255, option);
}

// Needs an active zone, and copies the autopilot bytes into the message unchecked. Unlike a mode
// request it clears nothing here, and it answers true only when the transport accepted the
// message.
bool NetworkClient::sendLogoutRequest(uint8_t code,
                                      std::span<const uint8_t, kAutopilotStateBytes> autopilot) {
    Impl& net = *impl_;
    if (net.connectionState != ConnectionState::NetOnline || !net.zoneActive) return false;
    MessageImage<MessageType::LogoutRequest> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::LogoutRequest);
    out.u32(net.nextRequestSequence(MessageType::LogoutRequest));
    out.u32(net.zoneInstanceId);
    out.u8(code);
    out.bytes(autopilot);
    return net.sendRequest(m) == transport::kResultOk;
}

}  // namespace halcyra
