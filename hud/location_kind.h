#pragma once
// The kind byte of a zone site and of a location list entry. The server sends it in every
// `ZoneSite`; the location list, the waypoints and the zone labels read it, so its values are
// the wire values and never renumbered.

#include <cstdint>

namespace halcyra {

enum class LocationKind : uint8_t {
    Arrival = 0,  // the site a zone is entered at
    Nexus = 1,
    FrequencyRiftEntrance = 2,
    ConvoyCheckpoint = 3,  // a midway base of an escort mission
    EscortPickup = 4,
    EscortDelivery = 5,
    FactionBase = 6,
    CommsArray = 7,
    ResourceDepot = 8,
    MiningRefinery = 9,
    ListeningPost = 10,
    ServiceOutpost = 11,
    AsteroidBelt = 12,
    TradingOutpost = 13,
    MiningDepot = 14,
    TrainingGrounds = 15,
    TrainingGroundsAnnex = 16,  // the second kind the training grounds are sent as
    TrainingExit = 17,
    VezevOrodev = 18,
    FactionForge = 19,
    ZoneFront = 20,  // the zone's front or recovery site, named by zone and key
};

// The largest kind a server layout may carry.
inline constexpr uint8_t kMaxLocationKind = 20;

}  // namespace halcyra
