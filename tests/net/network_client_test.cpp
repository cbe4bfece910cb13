// The network client before and without a connection: the default images its held records
// start from, what the accessors return empty and once state is held, the queue takers, the
// value and passkey takers, and the per-kind request counters.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "net/wire/message_images.h"
#include "rules/ship_record.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using T = MessageType;

// The encoded default record, as it is expected inside a storage update image. The writer must
// still be ok at the end, or the images would be compared with a broken expectation.
std::vector<uint8_t> encodedPilotStorage() {
    std::vector<uint8_t> bytes(kPilotStorageSize);
    ByteWriter out(bytes);
    writePilotStorage(out, PilotStorage());
    EXPECT_TRUE(out.ok());
    return bytes;
}

// The expected image: zero bytes behind a valid header, then the listed defaults.
struct ImageCase {
    MessageType type;
    // Runs on a message that already has its header and zero bytes, so it needs to set just the
    // values that differ from zero.
    std::function<void(MessageBuilder&)> defaults;
};

// Indexes the type table directly, without a bounds check, so the type must be one that the table
// holds.
std::vector<uint8_t> imageOf(MessageType type) {
    const size_t size = kMessageTypes[static_cast<size_t>(type)].size;
    std::vector<uint8_t> image(size, 0xAA);  // the fill must clear what was there
    fillDefaultMessageImage(type, image);
    return image;
}

// Compares whole images byte for byte, so a default that is missing from the list fails just as a
// wrong one does. The offsets are plain numbers counted from the start of the message, header
// included.
TEST(DefaultMessageImages, HoldTheHeaderTheSizeAndOnlyTheListedValues) {
    // Encoded once and captured by reference in the cases below; they run inside this function,
    // while both buffers still exist.
    const auto shipRecord = encodeShipRecord(ShipRecord());
    const auto storage = encodedPilotStorage();
    const auto none = [](MessageBuilder&) {};
    const std::vector<ImageCase> cases = {
        {T::JurisdictionStatus, [](MessageBuilder& m) { m.u32(16, 11840); }},
        {T::CasinoTableState,
         [](MessageBuilder& m) {
             m.u16(40, 0xFF00);
             // Ten seats of 83 bytes start at offset 54. The marked field of seat 0 is at 106,
             // that of seat 9 at 853, and the seats end at 884, where the next field begins.
             for (size_t seat = 0; seat < 10; ++seat)
                 m.u16(54 + seat * 83 + 52, 0xFFFF);
             m.u32(884, 0xFFFFFFFF).u8(888, 255);
             m.u8(929, 0).u8(930, 0xFF).u8(931, 0).u8(932, 0xFF);
             m.u16(943, 255).f32(945, 80.0f).u32(949, 1);
             m.fill(1309, 16, 0xFF);
             m.u16(1386, 2);
         }},
        {T::CasinoGameOutcome,
         [](MessageBuilder& m) {
             m.u8(12, 0).u8(13, 0xFF).f32(15, 80.0f).u32(19, 1);
             const uint8_t weights[8] = {40, 18, 13, 10, 8, 6, 3, 2};
             const uint16_t starts[8] = {0, 29, 58, 87, 116, 145, 174, 203};
             // Three tables lie back to back: weights at 23 to 30, two-byte starts at 31 to 46,
             // and the numbers 0 to 7 at 47 to 54. The 0xFF run then takes 55 to 62.
             for (size_t i = 0; i < 8; ++i) {
                 m.u8(23 + i, weights[i]);
                 m.u16(31 + 2 * i, starts[i]);
                 m.u8(47 + i, static_cast<uint8_t>(i));
             }
             m.fill(55, 8, 0xFF);
         }},
        {T::EscortLobbyStatus, [](MessageBuilder& m) { m.u8(15, 8); }},
        {T::EscortMissionStatus, [](MessageBuilder& m) { m.f32(20, 780.0f).u8(76, 255); }},
        {T::PilotBookmarks, [](MessageBuilder& m) { m.u16(12, 1); }},
        {T::PilotFlagsState, [](MessageBuilder& m) { m.u8(16, 1).u8(17, 1); }},
        {T::OwnShipState, [](MessageBuilder& m) { m.f32(55, 40.0f).u32(136, 0xFFFFFFFF); }},
        {T::ZoneFeature, [](MessageBuilder& m) { m.u32(8, 1); }},
        {T::ContainerContents,
         [](MessageBuilder& m) {
             // Twelve rows of 41 bytes start at offset 27, so row 1 is at 68 and row 11 at 478. A
             // default row is not plain zeros: code that resets one by zeroing it would lose the
             // 0xFF, the ones, the -1.0 and the 100.0.
             for (size_t row = 0; row < 12; ++row) {
                 const size_t at = 27 + row * 41;
                 m.u8(at + 12, 0).u8(at + 13, 1).u8(at + 14, 0xFF);
                 m.u32(at + 28, 1).f32(at + 32, -1.0f).f32(at + 36, 100.0f);
             }
         }},
        {T::HangarStoreResult, [](MessageBuilder& m) { m.u8(20, 3); }},
        {T::ShipRecordUpdate, [&](MessageBuilder& m) { m.raw(16, shipRecord); }},
        {T::HangarStoreShip, [&](MessageBuilder& m) { m.raw(12, shipRecord); }},
        {T::ActiveShipUpdate, [&](MessageBuilder& m) { m.raw(24, shipRecord); }},
        {T::PilotStorageUpdate,
         [&](MessageBuilder& m) {
             // The encoded storage goes in first at offset 20; the fields after it are set by
             // offset. The 11840 is the same value that currentLayerValue() returns on a new
             // client.
             m.raw(20, storage);
             m.u8(37614, 1).u8(37616, 2).u32(37617, 11840).u16(37621, 3);
         }},
        {T::MarketUpdate,
         [](MessageBuilder& m) {
             // Twelve entries of 53 bytes start at offset 5839; the byte set to 255 is at 5855 in
             // the first and at 6438 in the last.
             for (size_t i = 0; i < 12; ++i)
                 m.u8(5839 + i * 53 + 16, 255);
         }},
        {T::SessionHello, none},
        {T::ServerPresence, none},
        {T::SensorInspectResult, none},
        {T::NavigationState, none},
        {T::WeaponSlotStatus, none},
        {T::OwnShipRelocation, none},
        {T::ModeResult, none},
        {T::ModuleStateUpdate, none},
        {T::ForgeJobStatus, none},
        {T::StateTransferChunk, none},
        {T::EntityEvent, none},
        {T::ChatMessage, none},
    };
    for (const ImageCase& c : cases) {
        const MessageTypeInfo* info = messageTypeInfo(static_cast<uint16_t>(c.type));
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(std::string(info->name));
        MessageBuilder expected(c.type, info->size);
        c.defaults(expected);
        const std::vector<uint8_t> image = imageOf(c.type);
        EXPECT_TRUE(hasMessageHeader(image, c.type));
        EXPECT_EQ(image, expected.bytes);
        // A fixed-size image has exactly its message's length, so a received message of the
        // type can be copied over it whole.
        if (info->sizeRule == MessageSizeRule::Fixed) {
            EXPECT_TRUE(isWholeMessage(image, c.type));
        }
    }
}

TEST(DefaultMessageImages, EmbeddedRecordsAreTheRulesDefaults) {
    // The ship record inside the image is a current-format record; the pilot storage has
    // sixteen default hangar bays and no vault items.
    const auto image = defaultMessageImage<T::ShipRecordUpdate>();
    ShipRecord ship;
    // A value the defaults do not have, so the 1 expected below must come from decoding the image.
    ship.hullClass = 99;
    ASSERT_TRUE(decodeShipRecord(
        std::span<const uint8_t>(image).subspan(kShipRecordUpdateShipOffset), ship));
    EXPECT_EQ(ship.formatVersion, kShipRecordFormatVersion);
    EXPECT_EQ(ship.hullClass, 1);

    const auto update = defaultMessageImage<T::PilotStorageUpdate>();
    ByteReader in(std::span<const uint8_t>(update).subspan(kPilotStorageUpdateStorageOffset,
                                                           kPilotStorageSize));
    PilotStorage storage;
    ASSERT_TRUE(readPilotStorage(in, storage));
    EXPECT_EQ(storage.formatVersion, kPilotStorageFormatVersion);
    EXPECT_EQ(storage.vault[0].kind, kind::Empty);
    EXPECT_EQ(storage.vault[kVaultStackLimit - 1].kind, kind::Empty);
}

TEST(DefaultMessageImages, AShortBufferIsFilledOnlyAsFarAsItGoes) {
    // Ten bytes hold the 8-byte header and two bytes of the body. The fill must clear those two
    // and not write further, since the full image is far larger than the buffer.
    std::vector<uint8_t> tooShort(10, 0xAA);
    fillDefaultMessageImage(T::PilotStorageUpdate, tooShort);
    EXPECT_TRUE(hasMessageHeader(tooShort, T::PilotStorageUpdate));
    EXPECT_EQ(tooShort[8], 0);
    EXPECT_EQ(tooShort[9], 0);
}

// A client that has never connected.
class FreshNetworkClient : public ::testing::Test {
protected:
    NetworkClient client;
    // A reference into the client, so tests can set held state directly without a connection. It
    // must be declared after the client, because members are initialised in order of declaration.
    NetworkClientAccess::State& state = NetworkClientAccess::state(client);
};

// Accessors come in several kinds: those that return a pointer give null while nothing is held,
// lists come back empty, and those that return a message image give the default image, which has a
// valid header.
TEST_F(FreshNetworkClient, AccessorsReturnTheDocumentedDefaults) {
    EXPECT_FALSE(client.isOnline());
    EXPECT_FALSE(client.isLoginReady());
    EXPECT_EQ(client.loginResultCode(), 7);
    EXPECT_EQ(client.loginStatusText(), "");
    EXPECT_EQ(client.pilotName(), "");
    EXPECT_EQ(client.ownPilotId(), 0u);
    EXPECT_EQ(client.burstBalance(), 0u);
    EXPECT_EQ(client.currentLayerValue(), 11840u);
    EXPECT_EQ(client.ownSquadNumber(), 0);
    EXPECT_EQ(client.pilotsOnline(), 0);
    EXPECT_EQ(client.serverRestartSeconds(), 0);
    EXPECT_FALSE(client.presenceKnown());

    EXPECT_EQ(client.zoneLayout(), nullptr);
    EXPECT_EQ(client.escortLobby(), nullptr);
    EXPECT_EQ(client.escortMission(), nullptr);
    EXPECT_EQ(client.jurisdictionStatus(), nullptr);
    EXPECT_EQ(client.zoneFeature(), nullptr);
    EXPECT_EQ(client.pilotBookmarks(), nullptr);
    EXPECT_EQ(client.pilotFlagsState(), nullptr);

    EXPECT_TRUE(client.zonePilots().empty());
    EXPECT_TRUE(client.zoneShips().empty());
    EXPECT_TRUE(client.zoneAsteroids().empty());
    EXPECT_TRUE(client.zonePickups().empty());
    EXPECT_TRUE(client.zoneEffectFields().empty());
    EXPECT_TRUE(client.pilotNameRecords().empty());
    EXPECT_TRUE(client.sensorContacts().empty());
    EXPECT_TRUE(client.objectUpdates().segments.empty());
    EXPECT_TRUE(client.objectUpdates().trackedShots.empty());
    EXPECT_TRUE(client.lockedTargets().entries.empty());
    EXPECT_TRUE(client.escortLobbyMembers().empty());
    EXPECT_TRUE(client.casinoWagers().empty());
    EXPECT_TRUE(client.rouletteBets().empty());

    const ZoneChartMask& mask = client.zoneChartMask();
    EXPECT_TRUE(mask.words.empty());
    EXPECT_EQ(mask.chartedCount, 0u);
    EXPECT_EQ(mask.small, 0);
    EXPECT_EQ(client.zoneLayoutRevision(), 0u);
    EXPECT_FALSE(client.isZoneActive());
    EXPECT_EQ(client.zoneInstanceId(), 0u);
    EXPECT_EQ(client.lastSnapshotSequence(), 0u);
    EXPECT_EQ(client.lastZoneActionId(), 0u);

    EXPECT_EQ(client.navigationState(), defaultMessageImage<T::NavigationState>());
    EXPECT_TRUE(hasMessageHeader(client.navigationState(), T::NavigationState));
    EXPECT_EQ(client.weaponSlotStatus(), defaultMessageImage<T::WeaponSlotStatus>());
    EXPECT_EQ(client.sensorInspectResult(), defaultMessageImage<T::SensorInspectResult>());
    EXPECT_EQ(client.containerContents(), defaultMessageImage<T::ContainerContents>());
    EXPECT_EQ(client.containerPreview(), defaultMessageImage<T::ContainerContents>());
    EXPECT_EQ(client.appliedOwnShipState(), defaultMessageImage<T::OwnShipState>());
    EXPECT_EQ(client.latestOwnShipState(), defaultMessageImage<T::OwnShipState>());
}

TEST_F(FreshNetworkClient, HeldStateStartsAtItsDefaults) {
    EXPECT_EQ(state.sockets, nullptr);
    EXPECT_EQ(state.connection, 0u);
    EXPECT_EQ(state.connectionState, ConnectionState::NetOffline);
    EXPECT_EQ(state.networkingStarted, 0);
    EXPECT_EQ(state.transfers.transferBudget, 67108864u);
    EXPECT_EQ(state.transfers.transferBytesHeld, 0u);
    EXPECT_EQ(state.issuedDevicePasskeyPresent, 0);

    // The held layout has its defaults from the start, although zoneLayout() returns null until
    // the layout is marked as present.
    const ZoneLayout& layout = state.zoneLayout;
    EXPECT_EQ(layout.layoutId, 1u);
    EXPECT_EQ(layout.flags, 3);
    EXPECT_EQ(layout.halfWidth, 2600.0f);
    EXPECT_EQ(layout.halfHeight, 2600.0f);
    EXPECT_EQ(layout.classA, 255);
    EXPECT_EQ(layout.classB, 255);
    EXPECT_TRUE(layout.sites.empty() && layout.rasters.empty() && layout.areas.empty() &&
                layout.obstacles.empty());

    const NetworkStatusSnapshot& status = state.status;
    // Ping, loss, jitter and the time since the last transfer start at -1, which no measurement
    // can give, so they differ from a real zero. The queue delay starts at 0 instead.
    EXPECT_EQ(status.pingMs, -1);
    EXPECT_EQ(status.lossLocalPercent, -1.0f);
    EXPECT_EQ(status.lossRemotePercent, -1.0f);
    EXPECT_EQ(status.jitterMs, -1.0f);
    EXPECT_EQ(status.secondsSinceStateTransfer, -1.0f);
    EXPECT_EQ(status.queueDelayMs, 0.0f);
    EXPECT_EQ(status.statusValid, 0);

    EXPECT_EQ(state.casinoTable, defaultMessageImage<T::CasinoTableState>());
    EXPECT_EQ(state.casinoState.rouletteOutcome, defaultMessageImage<T::CasinoGameOutcome>());
    EXPECT_EQ(state.casinoState.derbyRace, defaultMessageImage<T::CasinoGameOutcome>());
}

TEST_F(FreshNetworkClient, ShutdownWithoutNetworkingIsHarmlessAndRepeatable) {
    // The hook is static and shared by the clients in the process, so one left behind by an
    // earlier test would show here.
    EXPECT_EQ(NetworkClientAccess::State::active, nullptr);
    // With no sockets interface held, shutdown has nothing to close and must not go through the
    // null pointer; the second call finds the same state.
    client.shutdown();
    client.shutdown();
    EXPECT_FALSE(client.isOnline());
    EXPECT_EQ(state.sockets, nullptr);
    // The destructor shuts down once more.
}

TEST(NetworkClientLifetime, TheFinalShutdownUnhooksTheStatusCallback) {
    {
        NetworkClient client;
        NetworkClientAccess::State& state = NetworkClientAccess::state(client);
        // What starting networking does.
        NetworkClientAccess::State::active = &state;
        state.autoReconnect = 1;
        client.shutdown();
        EXPECT_EQ(NetworkClientAccess::State::active, nullptr);
        EXPECT_EQ(state.autoReconnect, 0);
    }
    {
        // Declared in an outer block so that it outlives the client below. When it leaves scope
        // itself, its destructor clears the hook, which the last check of the test confirms.
        NetworkClient other;
        NetworkClientAccess::State::active = &NetworkClientAccess::state(other);
        {
            // Its destructor shuts it down, and that must compare the hook with its own state
            // before clearing it, or the other client would lose its status callback.
            NetworkClient client;  // destroyed without ever starting
        }
        // Another client's shutdown leaves the live hook alone.
        EXPECT_EQ(NetworkClientAccess::State::active, &NetworkClientAccess::state(other));
    }
    EXPECT_EQ(NetworkClientAccess::State::active, nullptr);
}

TEST_F(FreshNetworkClient, TransferListsAreReservedOnce) {
    state.reserveTransferLists();
    // The checks use >= because reserve() may allocate more than it was asked for. The 100, 177
    // and 512 below match the limits on the first three counts of a zone snapshot.
    EXPECT_GE(state.completedTransfer.payload.capacity(), 1024u);
    EXPECT_GE(state.baselinePilots.capacity(), 100u);
    EXPECT_GE(state.baselineShips.capacity(), 177u);
    EXPECT_GE(state.baselineShots.capacity(), 512u);
}

TEST_F(FreshNetworkClient, AccessorsViewTheHeldRecordsWithoutCopying) {
    state.jurisdictionPresent = 1;
    state.escortLobbyPresent = 1;
    state.escortMissionPresent = 1;
    state.zoneFeaturePresent = 1;
    state.zoneLayoutPresent = 1;
    // The addresses are compared, not the contents: a caller sees later changes to the held record
    // and must copy what it wants to keep.
    EXPECT_EQ(client.jurisdictionStatus(), &state.jurisdictionStatus);
    EXPECT_EQ(client.escortLobby(), &state.escortLobby);
    EXPECT_EQ(client.escortMission(), &state.escortMission);
    EXPECT_EQ(client.zoneFeature(), &state.zoneFeature);
    EXPECT_EQ(client.zoneLayout(), &state.zoneLayout);
    EXPECT_EQ(&client.navigationState(), &state.navigationState);
    EXPECT_EQ(&client.zonePilots(), &state.zonePilots);
    EXPECT_EQ(&client.lockedTargets(), &state.lockedTargets);

    state.pilotName = "ACE PILOT";
    state.loginStatusText = "WELCOME";
    EXPECT_EQ(client.pilotName(), "ACE PILOT");
    EXPECT_EQ(client.loginStatusText(), "WELCOME");

    // Pilots online and the restart countdown are read from the held presence image.
    MessageBuilder presence(T::ServerPresence, 16);
    // Offset 12 holds the pilots online and offset 14 the restart seconds, two bytes each.
    presence.u32(8, 9).u16(12, 42).u16(14, 30);
    std::copy(presence.bytes.begin(), presence.bytes.end(), state.serverPresence.begin());
    EXPECT_EQ(client.pilotsOnline(), 42);
    EXPECT_EQ(client.serverRestartSeconds(), 30);
}

// A record shows only when it is held and the client is online. The flags stay set in the offline
// cases, so hiding must come from the connection state and not from cleared records.
TEST_F(FreshNetworkClient, OnlineOnlyRecordsAndFlagsFollowTheConnectionState) {
    struct Case {
        ConnectionState state;
        bool present;
        bool visible;
    };
    const Case cases[] = {
        {ConnectionState::NetOffline, true, false},
        {ConnectionState::NetConnecting, true, false},
        {ConnectionState::LoginRequired, true, false},
        {ConnectionState::Authenticating, true, false},
        {ConnectionState::NetOnline, true, true},
        {ConnectionState::NetOnline, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        state.connectionState = c.state;
        state.pilotBookmarksPresent = c.present;
        state.pilotFlagsPresent = c.present;
        // Presence has no flag of its own: a sequence of 0 means that none has arrived.
        state.presenceSequence = c.present ? 5 : 0;
        EXPECT_EQ(client.pilotBookmarks() != nullptr, c.visible);
        EXPECT_EQ(client.pilotFlagsState() != nullptr, c.visible);
        EXPECT_EQ(client.presenceKnown(), c.visible);
        EXPECT_EQ(client.isOnline(), c.state == ConnectionState::NetOnline);
    }

    // Login readiness is the opposite case: the flag counts in LoginRequired and is ignored once
    // authentication has begun.
    struct LoginCase {
        ConnectionState state;
        uint8_t loginReady;
        bool ready;
    };
    const LoginCase loginCases[] = {
        {ConnectionState::LoginRequired, 1, true},
        {ConnectionState::LoginRequired, 0, false},
        {ConnectionState::Authenticating, 1, false},
        {ConnectionState::NetOnline, 1, false},
    };
    for (const LoginCase& c : loginCases) {
        state.connectionState = c.state;
        state.loginReady = c.loginReady;
        EXPECT_EQ(client.isLoginReady(), c.ready) << static_cast<int>(c.state);
    }
}

// Two distinguishable entries of a queue's element type.
template <typename Image>
Image entry(uint8_t mark) {
    Image image{};
    // Marks the last byte, whose place follows from the entry's size, so one helper serves queues
    // of different element types.
    image[image.size() - 1] = mark;
    return image;
}

// take is called twice: the first call must return both entries and leave the held vector empty,
// the second must return nothing. A failed size check returns from this helper alone, so the
// caller still goes on to the next queue.
template <typename Image>
void expectTakesWholeQueue(const char* name, std::vector<Image>& queue,
                           const std::function<std::vector<Image>()>& take) {
    SCOPED_TRACE(name);
    queue.push_back(entry<Image>(1));
    queue.push_back(entry<Image>(2));
    const std::vector<Image> first = take();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].back(), 1);  // oldest first
    EXPECT_EQ(first[1].back(), 2);
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(take().empty());  // a second take in the same frame finds nothing
}

// The queues are filled one at a time and are empty again after each call, so a taker wired to
// another queue would return nothing and fail the size check.
TEST_F(FreshNetworkClient, QueueTakersTakeTheWholeQueueOnce) {
    NetworkClient& c = client;
    // The element type is written out because it cannot be deduced from a lambda passed for the
    // std::function parameter.
    expectTakesWholeQueue<EntityEventMessage>("entity events", state.entityEvents,
                                              [&] { return c.takeEntityEvents(); });
    expectTakesWholeQueue<BurstAwardMessage>("burst awards", state.burstAwards,
                                             [&] { return c.takeBurstAwards(); });
    expectTakesWholeQueue<ResourceAwardMessage>("resource awards", state.resourceAwards,
                                                [&] { return c.takeResourceAwards(); });
    expectTakesWholeQueue<ChatMessageImage>("chat", state.chatMessages,
                                            [&] { return c.takeChatMessages(); });
    expectTakesWholeQueue<ZoneEventMessage>("zone events", state.zoneEvents,
                                            [&] { return c.takeZoneEvents(); });
    expectTakesWholeQueue<OwnShipRelocationMessage>("relocations", state.ownShipRelocations,
                                                    [&] { return c.takeOwnShipRelocations(); });
    expectTakesWholeQueue<ModuleStateUpdateMessage>("cargo notices", state.cargoNotices,
                                                    [&] { return c.takeCargoNotices(); });
    expectTakesWholeQueue<ActiveShipUpdateMessage>("active ship", state.activeShipUpdates,
                                                   [&] { return c.takeActiveShipUpdates(); });
    expectTakesWholeQueue<PilotStorageUpdateMessage>("pilot storage", state.pilotStorageUpdates,
                                                     [&] { return c.takePilotStorageUpdates(); });
    expectTakesWholeQueue<ForgeJobStatusMessage>("forge", state.forgeJobStatus,
                                                 [&] { return c.takeForgeJobStatus(); });
    expectTakesWholeQueue<MarketUpdateMessage>("market", state.marketUpdates,
                                               [&] { return c.takeMarketUpdates(); });
    expectTakesWholeQueue<SaleResultMessage>("sales", state.saleResults,
                                             [&] { return c.takeSaleResults(); });
    expectTakesWholeQueue<ModeResultMessage>("modes", state.modeResults,
                                             [&] { return c.takeModeResults(); });
    expectTakesWholeQueue<RiftEntryResultMessage>("rift entries", state.riftEntryResults,
                                                  [&] { return c.takeRiftEntryResults(); });
    expectTakesWholeQueue<HangarStoreResultMessage>("hangar store", state.hangarStoreResults,
                                                    [&] { return c.takeHangarStoreResults(); });
    expectTakesWholeQueue<ShipRecordUpdateMessage>("ship records", state.shipRecordUpdates,
                                                   [&] { return c.takeShipRecordUpdates(); });
    expectTakesWholeQueue<EntityRemoval>("destroyed objects", state.destroyedObjects,
                                         [&] { return c.takeDestroyedObjects(); });
}

// Both queues go through an appending function that enforces the cap; the test above pushes to the
// vectors directly and so bypasses it.
TEST_F(FreshNetworkClient, CappedQueuesDropTheOldest) {
    struct Case {
        const char* what;
        size_t limit;
        std::function<void(uint8_t)> append;
        std::function<std::vector<uint8_t>()> takeMarks;
    };
    const Case cases[] = {
        {"chat", 32, [&](uint8_t mark) { state.queueChatMessage(entry<ChatMessageImage>(mark)); },
         [&] {
             std::vector<uint8_t> marks;
             for (const auto& m : client.takeChatMessages())
                 marks.push_back(m.back());
             return marks;
         }},
        {"destroyed objects", 64,
         [&](uint8_t mark) { state.queueDestroyedObject(entry<EntityRemoval>(mark)); },
         [&] {
             std::vector<uint8_t> marks;
             for (const auto& m : client.takeDestroyedObjects())
                 marks.push_back(m.back());
             return marks;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The <= appends one entry more than the limit. For chat that is 33 entries, marked 0 to
        // 32, of which 1 to 32 remain. Both limits stay below 256, so the marks fit in a byte.
        for (size_t i = 0; i <= c.limit; ++i)
            c.append(static_cast<uint8_t>(i));
        const std::vector<uint8_t> marks = c.takeMarks();
        ASSERT_EQ(marks.size(), c.limit);
        EXPECT_EQ(marks.front(), 1);  // entry 0 was dropped
        EXPECT_EQ(marks.back(), static_cast<uint8_t>(c.limit));
    }
}

// Taking returns the sum and sets it back to 0, so an award is counted once.
TEST_F(FreshNetworkClient, ValueAwardIsSummedUntilTaken) {
    EXPECT_EQ(client.takeValueAward(), 0.0f);
    state.valueAwardSum += 2.5f;
    state.valueAwardSum += 4.0f;
    EXPECT_EQ(client.takeValueAward(), 6.5f);
    EXPECT_EQ(client.takeValueAward(), 0.0f);
}

TEST_F(FreshNetworkClient, IssuedPasskeyIsHandedOutOnceAndWiped) {
    std::array<uint8_t, kIssuedPasskeyBytes> out{};
    EXPECT_FALSE(client.takeIssuedDevicePasskey(out));

    std::array<uint8_t, kIssuedPasskeyBytes> issued{};
    // Counting from 1 gives neighbouring bytes different values, so a shifted or partial copy
    // would show.
    for (size_t i = 0; i < issued.size(); ++i)
        issued[i] = static_cast<uint8_t>(i + 1);
    state.issuedDevicePasskey = issued;
    state.issuedDevicePasskeyPresent = 1;
    ASSERT_TRUE(client.takeIssuedDevicePasskey(out));
    EXPECT_EQ(out, issued);
    // The held bytes are cleared along with the flag, so the key does not stay behind in this
    // field once it is handed out.
    EXPECT_EQ(state.issuedDevicePasskey, (std::array<uint8_t, kIssuedPasskeyBytes>{}));
    EXPECT_EQ(state.issuedDevicePasskeyPresent, 0);

    std::array<uint8_t, kIssuedPasskeyBytes> again{};
    EXPECT_FALSE(client.takeIssuedDevicePasskey(again));
    EXPECT_EQ(again, (std::array<uint8_t, kIssuedPasskeyBytes>{}));
}

TEST_F(FreshNetworkClient, EveryRequestKindHasACounterOfItsOwn) {
    // Holds counter addresses, not values: the counters all read 0 here, so the address is what
    // tells them apart.
    std::set<uint32_t*> counters;
    for (MessageType type : kCountedRequests) {
        const MessageTypeInfo* info = messageTypeInfo(static_cast<uint16_t>(type));
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(std::string(info->name));
        EXPECT_EQ(info->direction, MessageDirection::ToServer);
        uint32_t* counter = state.requestCounter(type);
        ASSERT_NE(counter, nullptr);
        // insert() reports false when the address is already there, which means two request kinds
        // share a counter.
        EXPECT_TRUE(counters.insert(counter).second) << "shares a counter";
        EXPECT_EQ(*counter, 0u);
    }
    EXPECT_EQ(counters.size(), 26u);

    // Requests without a counter, and server messages.
    for (MessageType type :
         {T::LoginRequest, T::ShipRecordAck, T::TransferAck, T::ChatMessage, T::OwnShipState}) {
        // Callers must be ready for null: the acknowledgements, for instance, have no counter.
        // nextRequestSequence() answers 0 for these types, a value the counted kinds skip.
        EXPECT_EQ(state.requestCounter(type), nullptr) << static_cast<int>(type);
        EXPECT_EQ(state.nextRequestSequence(type), 0u) << static_cast<int>(type);
    }
}

TEST_F(FreshNetworkClient, RequestCountersIncrementBeforeUseAndNeverReset) {
    // The first request of every kind carries 1, the next 2, whatever other kinds did between.
    for (MessageType type : kCountedRequests)
        EXPECT_EQ(state.nextRequestSequence(type), 1u) << static_cast<int>(type);
    for (MessageType type : kCountedRequests)
        EXPECT_EQ(state.nextRequestSequence(type), 2u) << static_cast<int>(type);

    // The zone action id is read from the ZoneAction counter, so it follows the last number handed
    // out. Reading it does not advance it: the next request still gets 3.
    EXPECT_EQ(client.lastZoneActionId(), 2u);
    EXPECT_EQ(state.nextRequestSequence(T::ZoneAction), 3u);
    EXPECT_EQ(client.lastZoneActionId(), 3u);

    // A shutdown does not reset them.
    client.shutdown();
    // ChatSend used 1 and 2 above; starting again at 1 would repeat numbers that were already
    // handed out.
    EXPECT_EQ(state.nextRequestSequence(T::ChatSend), 3u);
}

TEST_F(FreshNetworkClient, RequestCountersWrapAt32BitsPassingOverZero) {
    // Two below the wrap. The first step gives 0xFFFFFFFF; the second would give 0 and moves on to
    // 1, which keeps 0 free as the answer for types without a counter.
    state.marketOrderCounter = 0xFFFFFFFEu;
    EXPECT_EQ(state.nextRequestSequence(T::MarketOrder), 0xFFFFFFFFu);
    EXPECT_EQ(state.nextRequestSequence(T::MarketOrder), 1u);
    EXPECT_EQ(state.nextRequestSequence(T::MarketOrder), 2u);
    // The wrapped value still reads as newer than the one before it.
    EXPECT_TRUE(isSequenceAfter(1u, 0xFFFFFFFFu));
}

TEST_F(FreshNetworkClient, AbsenceTestsLookForTheId) {
    ZoneShot shot{};
    // The id is in the first four bytes, low byte first: 78 56 34 12 reads as 0x12345678. The
    // byte-swapped value below must count as absent.
    shot[0] = 0x78;
    shot[1] = 0x56;
    shot[2] = 0x34;
    shot[3] = 0x12;
    state.zoneShots.push_back(shot);
    EXPECT_FALSE(state.isShotIdAbsent(0x12345678));
    EXPECT_TRUE(state.isShotIdAbsent(0x78563412));
    EXPECT_TRUE(state.isShotIdAbsent(0));

    // 77 is the id and 1000 the value stored beside it. Searching for 1000 shows that the second
    // value is not compared.
    state.removedShips.push_back({77, 1000});
    EXPECT_FALSE(state.isRemovedShipAbsent(77));
    EXPECT_TRUE(state.isRemovedShipAbsent(1000));
}

}  // namespace
}  // namespace halcyra
