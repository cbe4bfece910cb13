#pragma once
// Server messages about the own pilot: hits and awards, BURST, relocation, the server's state
// of the own ship, hangar and rift results, ship records, stored assets, flags and bookmarks.
// Each validator takes the whole received message and tests its length, header and field
// rules; the own pilot id, instance binding and sequence gates that need held state are the
// dispatcher's.

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/wire/message_framing.h"

namespace halcyra {

inline constexpr size_t kBookmarkSize = 47;
inline constexpr size_t kMaxBookmarks = 32;
inline constexpr size_t kPilotKnowledgeEntrySize = 6;
inline constexpr size_t kMaxPilotKnowledge = 128;

// OwnShipHit (6): source not 0, amount finite, above 0 and at most 500.
bool isValidOwnShipHit(std::span<const uint8_t> message);
// ResourceAward (8), including the item rules of award kinds 9 to 11.
bool isValidResourceAward(std::span<const uint8_t> message);
// BurstAward (22): the new balance is at least the award.
bool isValidBurstAward(std::span<const uint8_t> message);
// OwnShipRelocation (23).
bool isValidOwnShipRelocation(std::span<const uint8_t> message);
// HangarStoreResult (25): a stored ship token exactly when the result code is 0.
bool isValidHangarStoreResult(std::span<const uint8_t> message);
// ShipRecordUpdate (26): a restore token and a valid ship record.
bool isValidShipRecordUpdate(std::span<const uint8_t> message);
// ActiveShipUpdate (47).
bool isValidActiveShipUpdate(std::span<const uint8_t> message);
// PilotStorageUpdate (52): the stored assets, the pilot knowledge and the notice text.
bool isValidPilotStorageUpdate(std::span<const uint8_t> message);
// PilotFlagsState (62): six flag bytes of 0 or 1.
bool isValidPilotFlagsState(std::span<const uint8_t> message);
// PilotBookmarks (67): only the first `count` records are looked at.
bool isValidPilotBookmarks(std::span<const uint8_t> message);
// OwnShipState (73).
bool isValidOwnShipState(std::span<const uint8_t> message);
// RiftEntryResult (74).
bool isValidRiftEntryResult(std::span<const uint8_t> message);

// One 47-byte bookmark as the pilot's bookmarks and a bookmark request carry it (the slot's
// uniqueness is a rule of the list).
bool isValidBookmark(std::span<const uint8_t> record);

}  // namespace halcyra
