// Requests the own ship's flight and fight make of the server: module abilities, weapon fire,
// mining laser assignments, the lock list with the weapon slots' orders, and server-side
// navigation. Each answers false when the transport refuses the message (see
// net/requests/zone_requests.cpp).

#include <cmath>

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "rules/ship_record.h"

namespace halcyra {

namespace {

// The field rules of a lock list or slot order: flags are 0 or 1, a slot order names at most
// one target, and the named entries are real targets, each named once. Entries past the count
// are not read by the server and go out as the caller left them.
bool isTargetLockRequestValid(const TargetLockRequestImage& request) {
    const uint8_t confirmed = request[kTargetLockConfirmedOffset];
    const uint8_t slotOrder = request[kTargetLockSlotOrderOffset];
    const uint8_t slot = request[kTargetLockSlotOffset];
    const uint8_t count = request[kTargetLockCountOffset];
    if (confirmed > 1 || slotOrder > 1 || slot >= kFittedSlotCount) return false;
    if (count > kTargetLockRequestEntryLimit || (slotOrder == 1 && count > 1)) return false;
    const std::span<const uint8_t> entries =
        std::span<const uint8_t>(request).subspan(kTargetLockEntriesOffset);
    for (size_t i = 0; i < count; ++i) {
        ByteReader entry(entries.subspan(i * kTargetLockRequestEntrySize));
        const uint32_t id = entry.u32();
        const uint8_t kind = entry.u8();
        if (id == 0 || kind > kHighestRequestTargetKind) return false;
        for (size_t j = 0; j < i; ++j) {
            ByteReader earlier(entries.subspan(j * kTargetLockRequestEntrySize));
            if (earlier.u32() == id && earlier.u8() == kind) return false;
        }
    }
    return true;
}

}  // namespace

bool NetworkClient::sendModuleCommand(uint8_t slot, uint8_t argumentA, uint8_t argumentB,
                                      uint16_t argumentC) {
    Impl& s = *impl_;
    if (!s.requestLinkReady() || slot >= kFittedSlotCount) return false;
    MessageImage<MessageType::ModuleCommand> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::ModuleCommand);
    out.u32(s.nextRequestSequence(MessageType::ModuleCommand));
    out.u32(s.zoneInstanceId);
    out.u8(slot);
    out.u8(argumentA);
    out.u8(argumentB);
    out.u16(argumentC);
    return s.sendRequest(m) == transport::kResultOk;
}

bool NetworkClient::sendWeaponFire(uint8_t kind, float aimAngle) {
    Impl& s = *impl_;
    // Every attempt takes a sequence, also one that cannot go out; the flight-input stream
    // echoes the counter as it stands.
    const uint32_t sequence = s.nextRequestSequence(MessageType::WeaponFire);
    if (!s.requestLinkReady() || s.zoneInstanceId == 0 || kind > kHighestWeaponFireKind)
        return false;
    if (!std::isfinite(aimAngle) || std::fabs(aimAngle) > kWeaponFireAngleLimit) return false;
    MessageImage<MessageType::WeaponFire> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::WeaponFire);
    out.u32(sequence);
    out.u32(s.zoneInstanceId);
    out.f32(aimAngle);
    out.u8(kind);
    return s.sendRequest(m) == transport::kResultOk;
}

bool NetworkClient::sendMiningAssignment(uint32_t targetId, bool assign, bool allLasers) {
    Impl& s = *impl_;
    if (!s.zoneRequestReady() || targetId == 0) return false;
    MessageImage<MessageType::MiningAssignment> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::MiningAssignment);
    out.u32(s.nextRequestSequence(MessageType::MiningAssignment));
    out.u32(s.zoneInstanceId);
    out.u32(targetId);
    // 0 releases the asteroid, 1 assigns one idle laser, 2 all of them.
    out.u8(assign ? static_cast<uint8_t>(1 + (allLasers ? 1 : 0)) : 0);
    return s.sendRequest(m) == transport::kResultOk;
}

bool NetworkClient::sendTargetLocks(MessageImage<MessageType::TargetLockRequest>& request) {
    Impl& s = *impl_;
    if (!s.requestLinkReady() || s.zoneActive == 0) return false;
    const uint32_t sequence = s.nextRequestSequence(MessageType::TargetLockRequest);
    if (s.zoneInstanceId == 0 || !hasMessageHeader(request, MessageType::TargetLockRequest) ||
        !isTargetLockRequestValid(request))
        return false;
    ByteWriter out(std::span<uint8_t>(request).subspan(kRequestSequenceOffset));
    out.u32(sequence);
    out.u32(s.zoneInstanceId);
    return s.sendRequest(request) == transport::kResultOk;
}

bool NetworkClient::sendNavigationCommand(uint32_t targetId, uint8_t command, uint8_t option,
                                          float valueA, float valueB) {
    Impl& s = *impl_;
    if (!s.zoneRequestReady()) return false;
    MessageImage<MessageType::NavigationCommand> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::NavigationCommand);
    out.u32(s.nextRequestSequence(MessageType::NavigationCommand));
    out.u32(s.zoneInstanceId);
    out.u32(targetId);
    out.u8(command);
    out.u8(option);
    out.f32(valueA);
    out.f32(valueB);
    return s.sendRequest(m) == transport::kResultOk;
}

}  // namespace halcyra
