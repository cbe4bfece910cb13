/*
 * Sets up and tears down the client state: construction seeds the world generator and fills
 * members that need a call, destruction releases graphics objects before their device.
 */
#include "client/game_client.h"

#include "render/world/shape_pictures.h"

#include <chrono>

#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "sim/station_steps/market_forge_steps.h"

namespace halcyra {

uint32_t worldSeed(uint32_t randomDeviceValue, uint32_t processId, uint64_t monotonicNanoseconds) {
    // Only the low 32 bits of the product are kept; the multiplier is odd, so different process
    // ids give different values: 1 gives 0x9E3779B9, 2 gives 0x3C6EF372.
    const uint32_t pidPart =
        static_cast<uint32_t>(static_cast<uint64_t>(processId) * 0x9E3779B9ull);
    return randomDeviceValue ^ pidPart ^ static_cast<uint32_t>(monotonicNanoseconds >> 32) ^
           static_cast<uint32_t>(monotonicNanoseconds);
}

GameClient::GameClient() {
    const uint64_t now =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
    std::random_device device;
    rng.seed(worldSeed(device(), platform::currentProcessId(), now));
    defaultModuleHotkeys(&moduleHotkeys);
    marketOrderImage = blankMarketOrder();
}

// Defined out of line because destroying the shapePictures unique_ptr needs the complete type,
// which the class header only forward-declares.
GameClient::~GameClient() {
    // GPU objects exist only with a device (and its context) to release them through.
    if (device != nullptr) releaseGraphicsObjects(this);
    platform::destroyGpuDevice(device);
    device = nullptr;
    platform::wipeMemory(devicePasskey.passkey.data(), devicePasskey.passkey.size());
}

}  // namespace halcyra
