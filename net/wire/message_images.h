#pragma once
// Held server records are kept as whole wire images, header included, so a decoder can check a
// received message and copy it over the image in one step, and readers get pointers without a
// copy. Every image starts from a default: a valid header for its type and the few non-zero
// values the server's own defaults carry. A reset restores the same image.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/wire/message_framing.h"

namespace halcyra {

// The image of a fixed-size type; for the variable types the size is that of the head without
// any counted records (17 bytes for EscortLobbyStatus, 52 for a StateTransferChunk head).
template <MessageType T>
inline constexpr size_t kMessageImageSize = kMessageTypes[static_cast<size_t>(T)].size;

template <MessageType T>
using MessageImage = std::array<uint8_t, kMessageImageSize<T>>;

// Writes the header of `type` and its defaults over `image`, which is zeroed first. Writes
// past the end of a short image are dropped; callers pass an image of the type's size.
void fillDefaultMessageImage(MessageType type, std::span<uint8_t> image);

template <MessageType T>
MessageImage<T> defaultMessageImage() {
    MessageImage<T> image{};
    fillDefaultMessageImage(T, image);
    return image;
}

// The offsets the defaults are written at; readers of the images use the same ones.
inline constexpr size_t kShipRecordUpdateShipOffset = 16;
inline constexpr size_t kHangarStoreShipShipOffset = 12;
inline constexpr size_t kActiveShipUpdateShipOffset = 24;
// The request a ship result answers and whether it was accepted.
inline constexpr size_t kActiveShipUpdateRequestOffset = 16;
inline constexpr size_t kActiveShipUpdateSuccessOffset = 1409;
inline constexpr size_t kPilotStorageUpdateStorageOffset = 20;
inline constexpr size_t kServerPresencePilotsOffset = 12;
inline constexpr size_t kServerPresenceRestartOffset = 14;

}  // namespace halcyra
