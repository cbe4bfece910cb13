#include "sim/events/own_ship_state_sync.h"

#include <algorithm>
#include <array>
#include <span>

#include "client/game_client.h"
#include "platform/window/window.h"
#include "rules/byte_codec.h"
#include "sim/combat/target_locking.h"
#include "sim/flight/flight_controls.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

constexpr size_t kSequenceOffset = 8;
constexpr size_t kInstanceOffset = 12;
constexpr size_t kLogoutStateOffset = 24;
constexpr size_t kAutopilotPresentOffset = 26;
// The autopilot fields the server mirrors back from the last report.
constexpr size_t kNavModeOffset = 29;
constexpr size_t kTargetIdOffset = 30;
constexpr size_t kTargetKindOffset = 34;
constexpr size_t kDestinationOffset = 35;
constexpr size_t kSteeringHeadingOffset = 43;
constexpr size_t kThrottleOffset = 47;
constexpr size_t kRangeOffset = 51;
constexpr size_t kCruisePercentageOffset = 55;
constexpr size_t kStartDistanceOffset = 59;
constexpr size_t kOrbitDirectionOffset = 63;
// Five lock entries of {u32 target id, byte kind, f32 lock progress}, then the lock revision.
constexpr size_t kLockEntriesOffset = 64;
constexpr size_t kLockEntrySize = 9;
constexpr size_t kLockRevisionOffset = 109;
// The ammunition workshop's production as the server runs it, missiles then slugs: the status
// bytes (1 fabricating ... 5 module unavailable) and the fraction of the running cycle.
constexpr size_t kAmmoStatusOffset = 117;
constexpr size_t kAmmoProgressOffset = 119;

constexpr uint8_t kLogoutCancelled = 2;
constexpr uint8_t kLogoutComplete = 3;
constexpr uint8_t kLogoutPaused = 4;

// Where the floats of the reported autopilot state lie: destination x and y, steering heading,
// throttle, range, cruise percentage and start distance.
constexpr size_t kEchoFirstFloat = 6;
constexpr size_t kEchoFloatEnd = 34;

using StateView = std::span<const uint8_t, sizeof(OwnShipStateImage)>;

// The server's lock entries become the lock list, and count as sent: the server already holds
// them. Slot requests and engagements made against the old list no longer stand.
void takeOverLocks(GameClient* client, const OwnShipStateImage& latest) {
    std::vector<ContactRef>& locks = client->lockedTargets;
    locks.clear();
    for (const OwnShipLockEntry& entry : ownShipLockEntries(latest))
        if (entry.target.id != 0) locks.push_back(entry.target);
    if (!isContactLocked(client, client->selectedTarget))
        client->selectedTarget = locks.empty() ? ContactRef{} : locks.front();
    client->sentTargetLocks = locks;
    client->slotRequestState.fill(0);
    client->slotRequestedTarget.fill(ContactRef{});
    client->weaponTargets.fill(ContactRef{});
}

void takeOverAutopilot(GameClient* client, StateView state) {
    clearAutopilot(client);
    AutopilotState& a = client->autopilot;
    a.mode = static_cast<NavMode>(loadU8<kNavModeOffset>(state));
    a.target = ContactRef{loadU32<kTargetIdOffset>(state), loadU8<kTargetKindOffset>(state)};
    a.zoneInstance = client->zoneInstanceId;
    a.targetPoint =
        WorldPoint{loadF32<kDestinationOffset>(state), loadF32<kDestinationOffset + 4>(state)};
    a.cruiseThrottle = loadF32<kThrottleOffset>(state);
    a.range = loadF32<kRangeOffset>(state);
    a.cruisePercentage = loadF32<kCruisePercentageOffset>(state);
    a.startDistance = loadF32<kStartDistanceOffset>(state);
    a.orbitDirection = static_cast<int8_t>(loadU8<kOrbitDirectionOffset>(state));
    a.headingTarget = loadF32<kSteeringHeadingOffset>(state);
    client->autopilotEcho.sent = 0;
}

void takeOverState(GameClient* client, const OwnShipStateImage& latest) {
    const StateView state(latest);
    const StateView held(client->ownShipState);
    const uint8_t previousLogout = loadU8<kLogoutStateOffset>(held);
    client->lastOwnShipStateSequence = loadU32<kSequenceOffset>(state);
    client->ownShipStateAge = 0.0f;
    if (loadU32<kInstanceOffset>(state) == client->zoneInstanceId &&
        loadU32<kLockRevisionOffset>(state) != loadU32<kLockRevisionOffset>(held))
        takeOverLocks(client, latest);
    client->ownShipState = latest;
    client->ammunitionProductionStatus = {loadU8<kAmmoStatusOffset>(state),
                                          loadU8<kAmmoStatusOffset + 1>(state)};
    client->ammunitionCycleProgress = {loadF32<kAmmoProgressOffset>(state),
                                       loadF32<kAmmoProgressOffset + 4>(state)};
    if (loadU8<kAutopilotPresentOffset>(state)) {
        takeOverAutopilot(client, state);
        takeOverLocks(client, latest);
    }
    const uint8_t logout = loadU8<kLogoutStateOffset>(state);
    if (logout == kLogoutComplete) {
        // Once per new state: the close request then finds the logout complete and lets it pass.
        client->logoutComplete = 1;
        if (client->hwnd) platform::postMessage(client->hwnd, platform::WM_CLOSE, 0, 0);
    }
    if (logout != previousLogout && logout == kLogoutCancelled)
        postNotice(client, "LOGOUT CANCELLED · UNDER ATTACK", 4.0f);
    else if (logout != previousLogout && logout == kLogoutPaused)
        postNotice(client, "LOGOUT PAUSED · SHIP SAVE NOT CONFIRMED", 4.0f);
}

// Floats are compared as values, so a NaN never matches and the state is reported again.
bool sameReport(const AutopilotStateBytes& a, const AutopilotStateBytes& b) {
    const std::span<const uint8_t> x(a), y(b);
    if (!std::equal(x.begin(), x.begin() + kEchoFirstFloat, y.begin())) return false;
    if (x[kEchoFloatEnd] != y[kEchoFloatEnd]) return false;
    for (size_t at = kEchoFirstFloat; at < kEchoFloatEnd; at += 4) {
        if (ByteReader(x.subspan(at, 4)).f32() != ByteReader(y.subspan(at, 4)).f32()) return false;
    }
    return true;
}

// Tells the server the autopilot whenever it changed, so a ship left flying keeps its course.
void echoAutopilot(GameClient* client) {
    AutopilotEcho& echo = client->autopilotEcho;
    NetworkClient& net = client->network;
    if (!net.isOnline() || !net.isZoneActive()) {
        echo.sent = 0;
        return;
    }
    const StateView held(client->ownShipState);
    if (loadU32<kSequenceOffset>(held) == 0 ||
        loadU32<kInstanceOffset>(held) != client->zoneInstanceId)
        return;
    const AutopilotStateBytes report = autopilotStateBytes(client);
    if (echo.sent && echo.instance == client->zoneInstanceId && sameReport(report, echo.bytes))
        return;
    if (!net.sendLogoutRequest(0, report)) return;
    echo.bytes = report;
    echo.instance = client->zoneInstanceId;
    echo.sent = 1;
}

}  // namespace

std::array<OwnShipLockEntry, kOwnShipLockEntryCount> ownShipLockEntries(
    const OwnShipStateImage& state) {
    std::array<OwnShipLockEntry, kOwnShipLockEntryCount> entries{};
    ByteReader in(
        StateView(state).subspan(kLockEntriesOffset, kLockEntrySize * kOwnShipLockEntryCount));
    for (OwnShipLockEntry& entry : entries) {
        entry.target.id = in.u32();
        entry.target.kind = in.u8();
        entry.seconds = in.f32();
    }
    return entries;
}

uint32_t ownShipStateInstance(const OwnShipStateImage& state) {
    return loadU32<kInstanceOffset>(StateView(state));
}

AutopilotStateBytes autopilotStateBytes(const GameClient* client) {
    const AutopilotState& a = client->autopilot;
    AutopilotStateBytes bytes{};
    ByteWriter out(bytes);
    out.u8(static_cast<uint8_t>(a.mode));
    out.u32(a.target.id);
    out.u8(a.target.kind);
    out.f32(a.targetPoint.x);
    out.f32(a.targetPoint.y);
    out.f32(a.headingTarget);
    out.f32(a.cruiseThrottle);
    out.f32(a.range);
    out.f32(a.cruisePercentage);
    out.f32(a.startDistance);
    out.u8(static_cast<uint8_t>(a.orbitDirection));
    return bytes;
}

void syncOwnShipState(GameClient* client, float dt) {
    client->ownShipStateAge += dt;
    const OwnShipStateImage& latest = client->network.latestOwnShipState();
    if (loadU32<kSequenceOffset>(StateView(latest)) != client->lastOwnShipStateSequence)
        takeOverState(client, latest);
    echoAutopilot(client);
}

std::optional<float> heldLockSecondsLeft(const GameClient* client, ContactRef ref) {
    const OwnShipStateImage& held = client->ownShipState;
    if (ownShipStateInstance(held) != client->zoneInstanceId) return std::nullopt;
    for (const OwnShipLockEntry& entry : ownShipLockEntries(held))
        if (entry.target.id != 0 && entry.target == ref) return entry.seconds;
    return std::nullopt;
}

}  // namespace halcyra
