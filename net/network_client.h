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

#include "net/economy_messages.h"
#include "net/flight_input_history.h"
#include "net/message_images.h"
#include "net/replicated_records.h"
#include "net/zone_layout.h"
#include "net/zone_messages.h"
#include "net/zone_snapshot.h"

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
// Weapon fire: an attack order held until the pilot confirms it.
using TargetLockRequestImage = MessageImage<MessageType::TargetLockRequest>;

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
    const std::vector<PilotNameRecord>& pilotNameRecords() const;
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
    // Asks the server to recover the destroyed own ship; false when nothing was sent.
    bool sendRecoverPilot();

    // Senders. NavigationCommand: a target id, a command (1 cancels the server-side navigation),
    // an option and two values; true only when sent. Filled in with the request senders.
    bool sendNavigationCommand(uint32_t targetId, uint8_t command, uint8_t option, float valueA,
                               float valueB);

    // Module activation and target locking: a module slot's ability (ModuleCommand) and the
    // lock list or one slot's target (a prepared TargetLockRequest image, whose sequence and zone
    // instance are filled in); true when sent. Filled in with the request senders.
    bool sendModuleCommand(uint8_t slot, uint8_t argumentA, uint8_t argumentB, uint16_t argumentC);
    bool sendTargetLocks(MessageImage<MessageType::TargetLockRequest>& request);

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

    // Network step: the requests it sends. Filled in with the request senders.
    bool requestMode(uint8_t mode);
    bool sendShipRecordAck(uint64_t restoreToken);

    // Casino table state: the held table advanced to the present local time; null while no
    // table is held. Valid until the next call or the next tick.
    const MessageImage<MessageType::CasinoTableState>* casinoTableNow();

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
