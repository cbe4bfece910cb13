#pragma once
// The per-type steps of the receive dispatcher, split by family over net/receive/receive_zone.cpp,
// net/receive/receive_pilot.cpp and net/receive/receive_economy.cpp. Each takes a message that
// passed the frame tests (header, server type, exact length), applies its type's field rules,
// instance binding and sequence gate, and stores, applies or queues it; a failed test leaves
// everything as it was.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "net/network_client_impl.h"

namespace halcyra {

struct NetworkClient::Impl::Receive {
    using Bytes = std::span<const uint8_t>;

    // Zone lists and zone events.
    static void zoneSnapshot(Impl& net, Bytes message);
    static void entityEvent(Impl& net, Bytes message);
    static void shotFired(Impl& net, Bytes message);
    static void entityUpdate(Impl& net, Bytes message);
    static void pilotRoster(Impl& net, Bytes message);
    static void sensorContacts(Impl& net, Bytes message);
    static void zoneFeature(Impl& net, Bytes message);
    static void zoneEntryGranted(Impl& net, Bytes message);
    // True when queued.
    static bool receiveZoneEvent(Impl& net, Bytes message);

    // The own pilot, its ship and its stored assets.
    static void pilotIdentity(Impl& net, Bytes message);
    static void ownShipHit(Impl& net, Bytes message);
    static void resourceAward(Impl& net, Bytes message);
    static void burstAward(Impl& net, Bytes message);
    static void riftEntryResult(Impl& net, Bytes message);
    static void hangarStoreResult(Impl& net, Bytes message);
    static void shipRecordUpdate(Impl& net, Bytes message);
    static void pilotFlagsState(Impl& net, Bytes message);
    static void pilotBookmarks(Impl& net, Bytes message);
    static void ownShipState(Impl& net, Bytes message);
    // True when queued.
    static bool applyOwnShipRelocation(Impl& net, Bytes message);
    static bool receiveActiveShipUpdate(Impl& net, Bytes message);
    static bool receivePilotStorageUpdate(Impl& net, Bytes message);

    // Presence, chat, lobbies and missions, trade and production, module and weapon states,
    // containers, navigation and inspections.
    static void serverPresence(Impl& net, Bytes message);
    static void jurisdictionStatus(Impl& net, Bytes message);
    static void chatMessage(Impl& net, Bytes message);
    static void modeResult(Impl& net, Bytes message);
    static void escortLobbyStatus(Impl& net, Bytes message);
    static void escortMissionStatus(Impl& net, Bytes message);
    static void moduleStateUpdate(Impl& net, Bytes message);
    static void marketUpdate(Impl& net, Bytes message);
    static void saleResult(Impl& net, Bytes message);
    static void forgeJobStatus(Impl& net, Bytes message);
    static void weaponSlotStatus(Impl& net, Bytes message);
    static void containerContents(Impl& net, Bytes message);
    static void navigationState(Impl& net, Bytes message);
    // True when stored.
    static bool receiveSensorInspectResult(Impl& net, Bytes message);
};

// A fixed-size message whose length the frame tests proved, as a view of static size, so its
// fields are read with one load each (rules/byte_codec.h).
template <MessageType T>
std::span<const uint8_t, kMessageImageSize<T>> fixedView(std::span<const uint8_t> message) {
    return std::span<const uint8_t, kMessageImageSize<T>>(message.data(), kMessageImageSize<T>);
}

// A held image as a view of static size.
template <size_t N>
std::span<const uint8_t, N> heldView(const std::array<uint8_t, N>& image) {
    return std::span<const uint8_t, N>(image);
}

template <MessageType T>
void copyImage(std::span<const uint8_t, kMessageImageSize<T>> message, MessageImage<T>& image) {
    std::memcpy(image.data(), message.data(), image.size());
}

// Appends the message to its queue with one copy (the largest image is 38 KB).
template <MessageType T>
void queueImage(std::vector<MessageImage<T>>& queue,
                std::span<const uint8_t, kMessageImageSize<T>> message) {
    queue.emplace_back();
    copyImage<T>(message, queue.back());
}

// The same for a queue with a limit, which drops its oldest entries past it.
template <MessageType T>
void queueImage(std::vector<MessageImage<T>>& queue,
                std::span<const uint8_t, kMessageImageSize<T>> message, size_t limit) {
    MessageImage<T> image;
    copyImage<T>(message, image);
    appendBounded(queue, image, limit);
}

// Every server sequence sits at offset 8.
template <size_t N>
uint32_t sequenceOf(std::span<const uint8_t, N> message) {
    return loadU32<8>(message);
}

// Raises the newest server tick any zone message has shown.
inline void raiseNewestServerTick(uint32_t& newest, uint32_t tick) {
    if (isSequenceAfter(tick, newest)) newest = tick;
}

}  // namespace halcyra
