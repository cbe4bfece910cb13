#pragma once
// Stand-ins for functions that other work in progress provides; removed when that work lands.
#include <cstdint>
#include <vector>

namespace halcyra {

struct GameClient;

bool isShipSystemsControlEnabled(const GameClient* client, int32_t control);
struct OwnedDrive {
    uint8_t inVault = 0;
    int32_t index = 0;  // cargo index, or vault index when in the vault
};
std::vector<OwnedDrive> listOwnedDrives(const GameClient* client);

}  // namespace halcyra
