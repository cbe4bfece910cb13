/*
 * Keeps at most one GPU copy of the back buffer in client->frozenFrame: capture replaces it,
 * restore copies it back while the window keeps its size, and release frees it and nulls the
 * pointer.
 */
#include "render/frozen_frame.h"

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/draw_target.h"

namespace halcyra {

void captureFrozenFrame(GameClient* client) {
    // Dropped before the checks below, so a capture that gives up early cannot leave an older
    // picture for restoreFrozenFrame to show.
    releaseFrozenFrame(client);
    if (client->device == nullptr || client->clientWidth <= 0 || client->clientHeight <= 0) return;
    client->frozenFrame = platform::copyTargetToTexture(client->device, client->clientWidth,
                                                        client->clientHeight, nullptr);
}

bool restoreFrozenFrame(GameClient* client) {
    platform::GpuTexture* frame = client->frozenFrame;
    if (frame == nullptr) return false;
    if (platform::textureWidth(frame) != client->clientWidth ||
        platform::textureHeight(frame) != client->clientHeight) {
        releaseFrozenFrame(client);
        return false;
    }
    if (!bindDrawTarget(client)) return false;
    return platform::copyTextureToTarget(client->device, frame);
}

void releaseFrozenFrame(GameClient* client) {
    if (client->frozenFrame == nullptr) return;
    platform::releaseTexture(client->frozenFrame);
    client->frozenFrame = nullptr;
}

}  // namespace halcyra
