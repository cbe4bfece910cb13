#pragma once
// Ships the server restores: the restored record applied, and its acknowledgement repeated until
// the server shows, with a newer zone snapshot, that it has moved on.

namespace halcyra {

struct GameClient;

inline constexpr float kShipRecordAckResendSeconds = 0.75f;

// Applies the ShipRecordUpdates of the frame; each arms a new acknowledgement.
void applyShipRecordUpdates(GameClient* client);
// Sends or completes the armed acknowledgement.
void runShipRecordAck(GameClient* client, float dt);

}  // namespace halcyra
