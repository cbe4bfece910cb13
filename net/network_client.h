#pragma once
// net/: the game-server client and the game protocol: framing, decoders, transfers and senders.
// May include: net/, rules/ and platform/transport/ (and the system resolver and libsodium).
// Never the game code.
//
// The game-server client: the only object through which the rest of the client talks to the
// game server. A facade over a private Impl that owns the connection, the connection and login
// state, the request counters and all replicated server state.
//
// Accessors hand out values, or pointers and references into the client that stay valid for
// its whole life; what they point at may change at the next tick, and list contents may move
// when a list is refilled. Queue takers move a whole queue out and leave it empty.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "net/messages/economy_messages.h"
#include "net/messages/zone_layout.h"
#include "net/messages/zone_messages.h"
#include "net/messages/zone_objects.h"
#include "net/messages/zone_snapshot.h"
#include "net/receive/replicated_records.h"
#include "net/requests/flight_input_history.h"
#include "net/requests/station_requests.h"
#include "net/wire/message_images.h"
#include "net/wire/request_formats.h"

namespace halcyra {

namespace testing {
struct NetworkClientAccess;
}

enum class ConnectionState : int32_t {
    NetOffline = 0,
    NetConnecting = 1,
    LoginRequired = 2,
    Authenticating = 3,
    NetOnline = 4,
};

// The login result code held before the server has answered any login.
inline constexpr uint8_t kNoLoginResult = 7;

// Held and queued server records, as their wire images.
using EntityEventMessage = MessageImage<MessageType::EntityEvent>;
using BurstAwardMessage = MessageImage<MessageType::BurstAward>;
using ResourceAwardMessage = MessageImage<MessageType::ResourceAward>;
using ChatMessageImage = MessageImage<MessageType::ChatMessage>;
using ZoneEventMessage = MessageImage<MessageType::ZoneEvent>;
using OwnShipRelocationMessage = MessageImage<MessageType::OwnShipRelocation>;
using ModuleStateUpdateMessage = MessageImage<MessageType::ModuleStateUpdate>;
using ActiveShipUpdateMessage = MessageImage<MessageType::ActiveShipUpdate>;
using PilotStorageUpdateMessage = MessageImage<MessageType::PilotStorageUpdate>;
using ForgeJobStatusMessage = MessageImage<MessageType::ForgeJobStatus>;
using MarketUpdateMessage = MessageImage<MessageType::MarketUpdate>;
using SaleResultMessage = MessageImage<MessageType::SaleResult>;
using ModeResultMessage = MessageImage<MessageType::ModeResult>;
using RiftEntryResultMessage = MessageImage<MessageType::RiftEntryResult>;
using HangarStoreResultMessage = MessageImage<MessageType::HangarStoreResult>;
using ShipRecordUpdateMessage = MessageImage<MessageType::ShipRecordUpdate>;
using EscortLobbyHead = MessageImage<MessageType::EscortLobbyStatus>;
using EscortMissionStatusImage = MessageImage<MessageType::EscortMissionStatus>;
using JurisdictionStatusImage = MessageImage<MessageType::JurisdictionStatus>;
using PilotBookmarksImage = MessageImage<MessageType::PilotBookmarks>;
using PilotFlagsStateImage = MessageImage<MessageType::PilotFlagsState>;
using ZoneFeatureImage = MessageImage<MessageType::ZoneFeature>;
using NavigationStateImage = MessageImage<MessageType::NavigationState>;
using WeaponSlotStatusImage = MessageImage<MessageType::WeaponSlotStatus>;
using SensorInspectResultImage = MessageImage<MessageType::SensorInspectResult>;
using ContainerContentsImage = MessageImage<MessageType::ContainerContents>;
using OwnShipStateImage = MessageImage<MessageType::OwnShipState>;

// The own ship's status record the network step builds each frame for the tick.
using OwnShipStatus = MessageImage<MessageType::OwnShipStatus>;

static_assert(sizeof(EntityEventMessage) == 37 && sizeof(ResourceAwardMessage) == 44 &&
              sizeof(ZoneEventMessage) == 47 && sizeof(ActiveShipUpdateMessage) == 1410 &&
              sizeof(PilotStorageUpdateMessage) == 38451 && sizeof(ModeResultMessage) == 79 &&
              sizeof(RiftEntryResultMessage) == 25 && sizeof(HangarStoreResultMessage) == 86 &&
              sizeof(ShipRecordUpdateMessage) == 1394 && sizeof(EscortLobbyHead) == 17);

// The zone code the tick reads from the own ship's status record.
inline constexpr size_t kOwnShipStatusZoneCodeOffset = 32;

class NetworkClient {
public:
    NetworkClient();
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Ends networking for good; safe to call when networking never started, and twice.
    void shutdown();

    // Connection, tick and sealed login.
    // Starts networking once and an attempt at `address` ("host:port"); true when an attempt
    // was started or is under way, false only when networking could not start.
    bool connect(std::string_view address);
    // Closes the connection and stops reconnecting until the next connect.
    void disconnect();
    std::string_view stateName() const;
    // Connection ends the transport reported since start.
    uint32_t disconnectCount() const;
    // The server speaks another protocol version: no reconnect until the next connect.
    bool updateRequired() const;
    // The one per-frame entry: callbacks, receiving, time-outs, smoothing, the input stream.
    void tick(float dt, const OwnShipStatus& ownShip, uint32_t controls, float targetHeading);
    // Never null; rebuilt four times a second and at every connection end.
    const NetworkStatusSnapshot* networkStatus() const;
    // Mode 0 logs in, 1 creates the pilot; the password is read where it lies, never copied.
    bool sendLogin(std::string_view name, std::string_view password, uint8_t mode);
    bool sendPasskeyLogin(std::string_view name, std::span<const uint8_t, 32> passkey);
    // The key the login is sealed to and the transport authenticates the server with (the
    // `server_public_key` setting; its default is built in).
    void setServerPublicKey(const std::array<uint8_t, 32>& key);

    // Session and pilot.
    bool isOnline() const;
    bool isLoginReady() const;
    uint8_t loginResultCode() const;
    std::string_view loginStatusText() const;
    std::string_view pilotName() const;
    uint32_t ownPilotId() const;
    uint64_t burstBalance() const;
    uint32_t currentLayerValue() const;
    uint16_t ownSquadNumber() const;
    uint16_t pilotsOnline() const;
    uint16_t serverRestartSeconds() const;  // 0 = no restart announced
    bool presenceKnown() const;

    // Replicated zone lists.
    const std::vector<ZonePilot>& zonePilots() const;
    const std::vector<ReplicatedShip>& zoneShips() const;
    const std::vector<ZoneWreck>& zoneAsteroids() const;
    const std::vector<ZonePickup>& zonePickups() const;
    const std::vector<ZoneEffectField>& zoneEffectFields() const;
    // Changes whenever the asteroid, pickup or effect-field list changes; 0 before the first.
    uint32_t snapshotObjectRevision() const;
    const std::vector<PilotNameRecord>& pilotNameRecords() const;
    // The connected pilots of the ACTIVE PILOTS overlay: the pilot name records above, read
    // through activePilotEntry.
    std::span<const PilotNameRecord> activePilots() const;
    const std::vector<SensorContactEntry>& sensorContacts() const;
    const ObjectUpdates& objectUpdates() const;
    const TargetLocks& lockedTargets() const;

    // Held records; null while the record is not present.
    const EscortLobbyHead* escortLobby() const;
    const std::vector<EscortLobbyMember>& escortLobbyMembers() const;
    const EscortMissionStatusImage* escortMission() const;
    const JurisdictionStatusImage* jurisdictionStatus() const;
    const PilotBookmarksImage* pilotBookmarks() const;    // also null while not online
    const PilotFlagsStateImage* pilotFlagsState() const;  // also null while not online
    const ZoneLayout* zoneLayout() const;
    const ZoneChartMask& zoneChartMask() const;
    uint32_t zoneLayoutRevision() const;
    const ZoneFeatureImage* zoneFeature() const;
    bool isZoneActive() const;
    uint32_t zoneInstanceId() const;
    uint32_t lastSnapshotSequence() const;  // the server tick of the newest zone snapshot

    // Held records that always exist (their default images until the server restates them).
    const NavigationStateImage& navigationState() const;
    const WeaponSlotStatusImage& weaponSlotStatus() const;
    const SensorInspectResultImage& sensorInspectResult() const;
    const ContainerContentsImage& containerContents() const;
    const ContainerContentsImage& containerPreview() const;
    const OwnShipStateImage& appliedOwnShipState() const;
    const OwnShipStateImage& latestOwnShipState() const;
    const std::vector<CasinoParticipant>& casinoWagers() const;
    const std::vector<RouletteBet>& rouletteBets() const;
    // The request id of the last zone action sent, 0 before any.
    uint32_t lastZoneActionId() const;

    // The frame's controls (the flight model's control word) and heading target, kept for the
    // replay of unacknowledged input.
    void recordFlightInput(float dt, uint32_t controls, float headingTarget);

    // Zone and flight requests. Each sender takes the next value of its request kind's counter as
    // the message's sequence and sends the message reliably. It answers with a sent or accepted
    // flag (true only when the connection took the message) or a request id (the sequence, 0 when
    // nothing went out); a refusal is never explained, the caller posts its own notice. The
    // zone-bound ones need an active zone with an instance.
    //
    // Leaves the zone through the unknown portal; once sent, the zone is left locally at once and
    // only the portal return (zone action 6) may still go out for it.
    bool sendPortalRequest();
    // Travel through the gate `siteId` (non-zero); the request id.
    uint32_t sendTransitRequest(uint32_t siteId);
    // Asks the server to recover the destroyed own ship; needs no zone.
    bool sendRecoverPilot();
    // A module slot's ability (slot below 22) with its arguments; needs no zone and carries the
    // current zone instance, 0 when there is none.
    bool sendModuleCommand(uint8_t slot, uint8_t argumentA, uint8_t argumentB, uint16_t argumentC);
    // Route calibration toward the layer `target` (action 0 starts, 1 cancels). A start first
    // forgets the applied own-ship state, whether or not the request goes out.
    bool sendRouteCalibration(uint32_t target, uint8_t action);
    // The own ship stopped inside a harmonic field.
    bool sendHarmonicFieldStop();
    // Zone action `code` (0-21) under that code's rule for its arguments; the request id of the
    // last one is `lastZoneActionId`.
    bool sendZoneAction(uint8_t code, uint32_t value, uint32_t amount = 0, uint64_t reference = 0);
    // Weapon kind 0-2 fired along `aimAngle` (radians, at most pi either way).
    bool sendWeaponFire(uint8_t kind, float aimAngle);
    // Assigns one idle mining laser (or all of them) to the asteroid `targetId`, or releases it.
    bool sendMiningAssignment(uint32_t targetId, bool assign, bool allLasers);
    // The lock list or one slot's order as a prepared image; its sequence and zone instance are
    // filled in. True only when the connection took it.
    bool sendTargetLocks(MessageImage<MessageType::TargetLockRequest>& request);
    // A container page or a row taken, as a prepared image whose sequence and zone instance are
    // filled in; the request id only when the connection took it.
    uint32_t sendContainerRequest(MessageImage<MessageType::ContainerRequest>& request);
    // A target id, a command (1 cancels the server-side navigation), an option and two values;
    // true only when the connection took it.
    bool sendNavigationCommand(uint32_t targetId, uint8_t command, uint8_t option, float valueA,
                               float valueB);
    // Interaction `action` (0-3) with the object `objectId` (non-zero); the request id.
    uint32_t sendObjectInteraction(uint32_t objectId, uint8_t action);

    // Queue takers: each returns the whole queue, oldest first, and leaves it empty.
    std::vector<EntityEventMessage> takeEntityEvents();
    std::vector<BurstAwardMessage> takeBurstAwards();
    std::vector<ResourceAwardMessage> takeResourceAwards();
    std::vector<ChatMessageImage> takeChatMessages();
    std::vector<ZoneEventMessage> takeZoneEvents();
    std::vector<OwnShipRelocationMessage> takeOwnShipRelocations();
    std::vector<ModuleStateUpdateMessage> takeCargoNotices();
    std::vector<ActiveShipUpdateMessage> takeActiveShipUpdates();
    std::vector<PilotStorageUpdateMessage> takePilotStorageUpdates();
    std::vector<ForgeJobStatusMessage> takeForgeJobStatus();
    std::vector<MarketUpdateMessage> takeMarketUpdates();
    std::vector<SaleResultMessage> takeSaleResults();
    std::vector<ModeResultMessage> takeModeResults();
    std::vector<RiftEntryResultMessage> takeRiftEntryResults();
    std::vector<HangarStoreResultMessage> takeHangarStoreResults();
    std::vector<ShipRecordUpdateMessage> takeShipRecordUpdates();
    std::vector<EntityRemoval> takeDestroyedObjects();
    // The sum of the own-ship hit values accepted since the last take; the sum restarts at 0.
    float takeValueAward();
    // Copies out a passkey the server issued at login and wipes the held copy; false when none
    // is held.
    bool takeIssuedDevicePasskey(std::array<uint8_t, kIssuedPasskeyBytes>& out);

    // Transfers applied and zone entry.
    // Sends the layout acknowledgement of the pending zone; true when it was sent.
    bool acknowledgeZoneLayout(uint32_t instanceId, uint32_t layoutId);
    // The shots as drawn: each moved by its smoothing offset unless the way there touches a
    // blocking cell. Rebuilt on every call into a list the client owns.
    const std::vector<ZoneShot>& displayedShots() const;
    // The displayed shots as the zone's objects (shots, mines, missiles). Rebuilt on every call
    // into a list the client owns.
    const std::vector<ZoneObject>& zoneObjects() const;

    // Station, economy and social requests. Each answers with a sent flag (handed to the
    // connection), a request id (the sequence, 0 when nothing was sent) or an accepted flag (the
    // transport took it); refusals change nothing but the counters noted.
    // Chat line (request id); the counter moves for every non-empty text, refused or not.
    uint32_t sendChat(std::string_view text, uint8_t channel, std::string_view recipient,
                      const SharedLocation& location);
    uint32_t sendHangarStore(const ShipRecord& ship);  // request id
    bool sendShipRecordAck(uint64_t restoreToken);     // sent flag
    // Casino (accepted flag); the counter moves once online. Entering or leaving the casino
    // empties the held table; a keno ticket keeps its sequence pending until the table echoes it.
    bool sendStationRequest(uint8_t code, uint8_t argumentA, uint8_t argumentB, uint32_t amount,
                            uint8_t argumentC, std::span<const uint8_t, kStationKenoPicks> picks,
                            uint8_t pickCount);
    // Not a request: how fast the held keno draw is shown (1 to 3; other values are ignored).
    void setKenoDrawSpeed(uint8_t speed);
    bool sendSquadChange(uint16_t squadNumber);  // sent flag
    // Mode 0 leave, 1 space crawl, 2 escort lobby (sent flag). Once sent the client forgets its
    // zone and escort state until the next zone entry.
    bool requestMode(uint8_t mode);
    // Escort lobby (sent flags): a choice or option of 255 leaves it unchanged.
    bool setEscortReady(uint8_t ready);
    bool setEscortLobbyChoices(uint8_t choiceA, uint8_t choiceB);
    bool setEscortLobbyOption(uint8_t option);
    // Account starbase (sent flag); needs a zone instance but not an active zone.
    bool sendStarbaseTransaction(uint8_t code, uint16_t index, uint16_t amount,
                                 std::string_view shipName, uint64_t value);
    // Prepared images (request ids): the sequence (and, for the market and the depot, the zone
    // instance) is written into the caller's image.
    uint32_t sendMarketOrder(MarketOrderImage& order);
    uint32_t sendDepotRequest(DepotRequestImage& request);
    uint32_t sendBookmarkRequest(BookmarkRequestImage& request);
    uint32_t sendPilotFlagsUpdate(const PilotFlagBytes& flags);  // request id
    // Code 0 autopilot report, 1 log out, 2 cancel the countdown (accepted flag).
    bool sendLogoutRequest(uint8_t code, std::span<const uint8_t, kAutopilotStateBytes> autopilot);

    // Casino table state: the held table advanced to the present local time; null while no
    // table is held. Valid until the next call or the next tick.
    // Advancing to the present is a view of time passing, not a change a reader makes, so a
    // const client may ask.
    const MessageImage<MessageType::CasinoTableState>* casinoTableNow() const;

    // Own-ship reconciliation. Takes the pending own-pilot record of the server into `record`,
    // the inputs to fly again from its pose into `steps` (emptied first), whether the ship must
    // be put on the server's pose as it is (`snap`) and whether a resynchronisation with the
    // server is under way (`resync`). False when no record was pending.
    bool takeOwnPilotState(BaselinePilot& record, std::vector<ReplayStep>& steps, bool& snap,
                           bool& resync);

private:
    friend struct testing::NetworkClientAccess;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace halcyra
