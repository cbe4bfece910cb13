/*
 * Applies the queued mining-laser records to the client's lasers, skipping those of another zone
 * instance. A record holds two parallel arrays, the targets and then the timers, followed by a
 * text that becomes a notice. Records are taken in order, so the last matching one decides the
 * laser states, while each one with a text posts it.
 */
#include <cstring>
#include <string>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "sim/events/zone_events.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

constexpr size_t kLaserInstanceAt = 12;
constexpr size_t kLaserTargetsAt = 16;
constexpr size_t kLaserValuesAt = kLaserTargetsAt + 4 * kModuleSlotCount;
constexpr size_t kLaserTextAt = kLaserValuesAt + 4 * kModuleSlotCount;
constexpr size_t kLaserTextBytes = 64;
constexpr float kLaserNoticeSeconds = 2.5f;

}  // namespace

void applyMiningLaserStates(GameClient* client) {
    for (const ModuleStateUpdateMessage& state : client->network.takeCargoNotices()) {
        ByteReader instance(std::span<const uint8_t>(state).subspan(kLaserInstanceAt, 4));
        if (instance.u32() != client->zoneInstanceId) continue;
        ByteReader targets(std::span<const uint8_t>(state).subspan(kLaserTargetsAt));
        ByteReader values(std::span<const uint8_t>(state).subspan(kLaserValuesAt));
        // Both readers move on by one entry per laser, which keeps target and timer paired.
        for (MiningLaserState& laser : client->miningLasers) {
            laser.asteroidId = targets.u32();
            laser.cycleTimer = values.f32();
            laser.progress = 0;
        }
        const char* text = reinterpret_cast<const char*>(state.data() + kLaserTextAt);
        // The text may fill all 64 bytes without a NUL.
        const size_t length = strnlen(text, kLaserTextBytes);
        if (length > 0) postNotice(client, std::string_view(text, length), kLaserNoticeSeconds);
    }
}

}  // namespace halcyra
