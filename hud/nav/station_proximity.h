#pragma once
// Whether the own ship is close enough to a station of the zone to dock, trade or use it. Every
// screen, button and the frame itself ask these, so the gates and radii live only here.

namespace halcyra {

struct GameClient;
struct ZoneSite;

bool isNearCasino(const GameClient* client);
// The casino site holding the own ship; points into the held layout, valid until the next
// network tick.
const ZoneSite* casinoSiteInRange(const GameClient* client);
bool isNearFactionForge(const GameClient* client);
bool isNearTradingOutpost(const GameClient* client);
// The first dockable structure (resource depot, mining depot, training grounds) holding the own
// ship, in layout order; points into the held layout, valid until the next network tick.
const ZoneSite* dockableStructureInRange(const GameClient* client);
bool isDockedAtTradingOutpost(const GameClient* client);

}  // namespace halcyra
