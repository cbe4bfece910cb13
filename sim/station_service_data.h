#pragma once
// The depot data behind the station services menu, as the server's depot messages leave it.

#include <array>
#include <cstdint>

namespace halcyra {

inline constexpr int kStationServiceRequestSlots = 3;

struct DepotDeliveryRequest {
    uint32_t required = 0;
    int32_t delivered = 0;
    uint8_t reserved = 0;
};

// The pilot's active claim on one delivery request; id 0 means no claim.
struct DepotClaim {
    uint64_t id = 0;
    uint64_t deadline = 0;  // server clock, seconds
    int32_t layer = -1;
    uint32_t depotSiteId = 0;
    int32_t resourceIndex = -1;
};

struct StationServiceData {
    uint8_t present = 0;
    uint64_t serverClockBase = 0;   // seconds
    float secondsSinceBase = 0.0f;  // counted locally since the base arrived
    int32_t requestCount = 0;
    std::array<DepotDeliveryRequest, kStationServiceRequestSlots> requests{};
    DepotClaim claim;
};

}  // namespace halcyra
