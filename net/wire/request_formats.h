#pragma once
// The byte layouts of the zone and flight requests the client sends. Two of them travel as
// images the caller prepares (the lock list and slot orders, and the container request); their
// senders fill in the sequence and the zone instance and check the rest. The offsets are the
// game protocol's own: the server reads the same bytes.

#include <cstddef>
#include <cstdint>

#include "net/wire/message_images.h"

namespace halcyra {

using TargetLockRequestImage = MessageImage<MessageType::TargetLockRequest>;
using ContainerRequestImage = MessageImage<MessageType::ContainerRequest>;

// Every request body opens with its own sequence; the zone-bound ones mostly carry the zone
// instance right after it.
inline constexpr size_t kRequestSequenceOffset = 8;
inline constexpr size_t kRequestZoneInstanceOffset = 12;

// TargetLockRequest (type 64): the lock revision the request is based on, the confirmed flag, the
// slot-order flag (a slot order names at most one target), the module slot, the entry count and
// five entries of {u32 target id, byte target kind}.
inline constexpr size_t kTargetLockStateOffset = 16;
inline constexpr size_t kTargetLockConfirmedOffset = 20;
inline constexpr size_t kTargetLockSlotOrderOffset = 21;
inline constexpr size_t kTargetLockSlotOffset = 22;
inline constexpr size_t kTargetLockCountOffset = 23;
inline constexpr size_t kTargetLockEntriesOffset = 24;
inline constexpr size_t kTargetLockRequestEntrySize = 5;
inline constexpr size_t kTargetLockRequestEntryLimit = 5;
static_assert(kTargetLockEntriesOffset +
                  kTargetLockRequestEntryLimit * kTargetLockRequestEntrySize ==
              sizeof(TargetLockRequestImage));

// ContainerRequest (type 68): the container, the row to take (0 opens the container), the take
// flag and the page of contents to return (12 rows a page).
inline constexpr size_t kContainerRequestContainerOffset = 16;
inline constexpr size_t kContainerRequestRowOffset = 20;
inline constexpr size_t kContainerRequestTakeOffset = 24;
inline constexpr size_t kContainerRequestPageOffset = 25;
static_assert(kContainerRequestPageOffset + 2 == sizeof(ContainerRequestImage));

// The target kinds a request may name: 0 machine ship or structure, 1 pilot, 2 asteroid, 3 salvage
// container.
inline constexpr uint8_t kHighestRequestTargetKind = 3;

// ObjectInteraction actions are 0-3 (the sensor inspection sends the contact's kind).
inline constexpr uint8_t kHighestObjectInteraction = 3;

// The largest aim angle a WeaponFire may carry, a hair above pi so that pi itself passes.
inline constexpr float kWeaponFireAngleLimit = 3.1415929f;
inline constexpr uint8_t kHighestWeaponFireKind = 2;

}  // namespace halcyra
