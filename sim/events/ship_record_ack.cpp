/*
 * Keeps one acknowledgement armed at a time in four client fields: the number to confirm, the
 * snapshot sequence at the restore, a resend timer and a sent flag. A number of zero means nothing
 * is armed. If several updates arrive in one frame, each is applied in turn and the last one's
 * number is confirmed.
 */
#include "sim/events/ship_record_ack.h"

#include <span>

#include "client/game_client.h"
#include "sim/events/server_ship_snapshot.h"
#include "sim/notices.h"

namespace halcyra {

void applyShipRecordUpdates(GameClient* client) {
    for (const ShipRecordUpdateMessage& update : client->network.takeShipRecordUpdates()) {
        ByteReader in(std::span<const uint8_t>(update).subspan(kShipRecordUpdateShipOffset));
        applyServerShipSnapshot(client, readShipRecord(in), true);
        client->pendingShipRecordAck =
            loadU64<8>(std::span<const uint8_t, sizeof(ShipRecordUpdateMessage)>(update));
        client->shipRecordAckSequence = client->network.lastSnapshotSequence();
        // With the timer at zero, the next run sends without waiting.
        client->shipRecordAckTimer = 0.0f;
        client->shipRecordAckSent = 0;
        postNotice(client, "PILOT UPLINK · SHIP RESTORED", 3.0f);
    }
}

void runShipRecordAck(GameClient* client, float dt) {
    if (client->pendingShipRecordAck == 0) return;
    const uint32_t sequence = client->network.lastSnapshotSequence();
    // A zone snapshot newer than the restore, after the acknowledgement went out, shows the
    // server has the ship back in the zone.
    if (client->shipRecordAckSent && sequence != 0 && sequence != client->shipRecordAckSequence) {
        client->pendingShipRecordAck = 0;
        client->shipRecordAckSequence = 0;
        client->shipRecordAckTimer = 0.0f;
        client->shipRecordAckSent = 0;
        return;
    }
    client->shipRecordAckTimer -= dt;
    if (client->shipRecordAckTimer > 0.0f) return;
    if (client->network.sendShipRecordAck(client->pendingShipRecordAck))
        client->shipRecordAckSent = 1;
    // Restarted even when the send fails, so a failed attempt is also repeated after 0.75 seconds,
    // with the sent flag unchanged.
    client->shipRecordAckTimer = kShipRecordAckResendSeconds;
}

}  // namespace halcyra
