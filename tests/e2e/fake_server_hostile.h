#pragma once
// What a hostile game server sends a client that has logged in and flies in its zone: bursts of
// random bytes, messages of the wrong length, fields and counts just past what each decoder
// takes, messages for another zone or of an old sequence, transfer chunks no transfer can be
// made of, floods of valid messages, and the bursts that come before an abrupt close. Each burst
// is built from the zone the client flies in and a seeded generator, so a run repeats exactly.

#include <cstdint>
#include <random>
#include <vector>

namespace halcyra::testing {

using HostileBurst = std::vector<std::vector<uint8_t>>;

// The client's zone as the server knows it, and where the burst's own counters start: `tick`
// is at or after the newest server tick the client has seen, and `sequence` above every
// sequence and transfer id sent to the client before, so that valid messages are taken as new.
struct HostileZone {
    uint32_t ownPilot = 0;
    uint32_t instance = 0;
    uint32_t layoutId = 0;
    uint32_t tick = 0;
    uint32_t sequence = 0;
};

using HostileBuilder = HostileBurst (*)(const HostileZone& zone, std::mt19937& random);

// Random bytes: messages of 0 to 1500 random bytes, a quarter of them behind a correct magic
// and protocol version.
HostileBurst randomBytes(const HostileZone& zone, std::mt19937& random);
// Random bodies behind a correct header at each server message type's exact length, with the
// counts of the variable types in range and the zone instance where the type carries one, so
// that every field test is reached. The hello and the pilot identity are left out: they are
// taken without a field test.
HostileBurst randomBodies(const HostileZone& zone, std::mt19937& random);
// Wrong lengths: fragments under 8 bytes, bare headers, and every server type one byte short
// and one byte long.
HostileBurst wrongLengths(const HostileZone& zone, std::mt19937& random);
// Wrong lengths: sixteen 1 MiB messages behind a correct header.
HostileBurst oversizedMessages(const HostileZone& zone, std::mt19937& random);
// Values out of range: every list count one past its limit, with the length that count gives.
HostileBurst countsOverLimit(const HostileZone& zone, std::mt19937& random);
// Values out of range: messages otherwise valid with one field past its limit (non-finite or
// too large positions, amounts, kinds, flags, result codes, texts).
HostileBurst fieldsOutOfRange(const HostileZone& zone, std::mt19937& random);
// Valid messages for another zone instance or pilot, of an old sequence, types the client never
// receives, and a grant for a zone that is not being entered.
HostileBurst foreignOrStale(const HostileZone& zone, std::mt19937& random);
// Transfer chunks whose head breaks one rule each, and transfers whose payload does not check.
HostileBurst badTransferChunks(const HostileZone& zone, std::mt19937& random);
// Floods of valid messages.
HostileBurst chatFlood(const HostileZone& zone, std::mt19937& random);
HostileBurst snapshotFlood(const HostileZone& zone, std::mt19937& random);
HostileBurst shipUpdateFlood(const HostileZone& zone, std::mt19937& random);
HostileBurst shipRemovalFlood(const HostileZone& zone, std::mt19937& random);
HostileBurst shotFlood(const HostileZone& zone, std::mt19937& random);
// Floods of the largest message types, with bodies that do not validate.
HostileBurst largestMessagesFlood(const HostileZone& zone, std::mt19937& random);
// 3000 transfers of two chunks each, opened with their first chunk and never finished.
HostileBurst openTransfers(const HostileZone& zone, std::mt19937& random);
// 1 MiB transfers opened with their first chunk until they claim more than the transfer budget.
HostileBurst transfersPastBudget(const HostileZone& zone, std::mt19937& random);
// What comes before an abrupt close: half of a ten-chunk transfer.
HostileBurst halfATransfer(const HostileZone& zone, std::mt19937& random);
// One message of another protocol version, after which the client ends the connection itself.
HostileBurst otherProtocolVersion(const HostileZone& zone, std::mt19937& random);

}  // namespace halcyra::testing
