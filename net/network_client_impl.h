#pragma once
// The state behind NetworkClient, shared by the files of this folder that fill it (receive,
// transfers, connection, senders). Fields follow the order of their roles: connection, zone
// lists, held records and queues, flight input, zone entry and transfers, login and session,
// request counters, sequence gates, timers, status, connection end and lifecycle.
//
// Every field not given a default below starts as zero, false, empty or null.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/login/secret_memory.h"
#include "net/messages/casino_table.h"
#include "net/network_client.h"
#include "net/receive/transfer_assembler.h"
// Connection, tick and sealed login.
#include "net/login/server_endpoint.h"
#include "net/login/server_key.h"
#include "platform/transport/transport.h"

namespace halcyra {

namespace transport {
struct Sockets;
}
// The host-name lookup shared with its worker thread (owned by the connection code).
struct Resolution;

inline constexpr uint32_t kDefaultLayerValue = 11840;

// Records and lists the zone state transfer fills; reserved once when networking starts so the
// first transfer does not grow them.
inline constexpr size_t kReservedTransferPayloadBytes = 1024;
inline constexpr size_t kReservedBaselinePilots = 100;
inline constexpr size_t kReservedBaselineShips = 177;
inline constexpr size_t kReservedBaselineShots = 512;

// The request kinds that draw their sequence from a counter of their own. LoginRequest,
// ShipRecordAck and TransferAck have none.
inline constexpr std::array<MessageType, 26> kCountedRequests = {
    MessageType::PortalRequest,       MessageType::TransitRequest,
    MessageType::RecoverPilotRequest, MessageType::ChatSend,
    MessageType::ModuleCommand,       MessageType::HangarStoreShip,
    MessageType::StationRequest,      MessageType::SquadChange,
    MessageType::ModeRequest,         MessageType::EscortLobbyUpdate,
    MessageType::RouteCalibration,    MessageType::HarmonicFieldStop,
    MessageType::FlightInput,         MessageType::ZoneAction,
    MessageType::WeaponFire,          MessageType::StarbaseTransaction,
    MessageType::MiningAssignment,    MessageType::MarketOrder,
    MessageType::DepotRequest,        MessageType::PilotFlagsUpdate,
    MessageType::TargetLockRequest,   MessageType::BookmarkRequest,
    MessageType::ContainerRequest,    MessageType::NavigationCommand,
    MessageType::LogoutRequest,       MessageType::ObjectInteraction,
};

struct NetworkClient::Impl {
    // Connection.
    transport::Sockets* sockets = nullptr;
    uint32_t connection = 0;
    std::string serverAddress;

    // Replicated zone lists.
    std::vector<ZonePilot> zonePilots;
    std::vector<ZonePilot> receivedPilots;
    std::vector<ReplicatedShip> zoneShips;
    std::vector<ReplicatedShip> receivedShips;
    std::vector<ShipTick> removedShips;
    std::vector<ShipTick> shipUpdateTicks;
    std::vector<ZoneShot> zoneShots;
    std::unordered_map<uint32_t, ShotTrailOffset> shotTrails;
    ObjectUpdates objectUpdates;
    std::vector<EntityRemoval> destroyedObjects;
    std::vector<ZoneWreck> zoneAsteroids;
    std::vector<ZonePickup> zonePickups;
    std::vector<ZoneEffectField> zoneEffectFields;
    // Counts every change of the three object lists above so the world copies them only when
    // they changed; never 0 once anything was received.
    uint32_t snapshotObjectRevision = 0;
    void noteSnapshotObjectsChanged() {
        if (++snapshotObjectRevision == 0) snapshotObjectRevision = 1;
    }
    std::vector<PilotRosterEntry> pilotRoster;
    std::vector<PilotNameRecord> pilotNameRecords;
    std::vector<SensorContactEntry> sensorContacts;

    // Held records, with their present flags, and the event queues.
    JurisdictionStatusImage jurisdictionStatus =
        defaultMessageImage<MessageType::JurisdictionStatus>();
    uint8_t jurisdictionPresent = 0;
    CasinoState casinoState;
    MessageImage<MessageType::CasinoTableState> casinoTable =
        defaultMessageImage<MessageType::CasinoTableState>();
    std::vector<CasinoParticipant> casinoWagers;
    std::vector<RouletteBet> rouletteBets;
    uint8_t casinoTablePresent = 0;
    EscortLobbyHead escortLobby = defaultMessageImage<MessageType::EscortLobbyStatus>();
    std::vector<EscortLobbyMember> escortLobbyMembers;
    uint8_t escortLobbyPresent = 0;
    EscortMissionStatusImage escortMission =
        defaultMessageImage<MessageType::EscortMissionStatus>();
    uint8_t escortMissionPresent = 0;
    std::vector<ModeResultMessage> modeResults;
    std::vector<EntityEventMessage> entityEvents;
    std::vector<BurstAwardMessage> burstAwards;
    std::vector<ResourceAwardMessage> resourceAwards;
    std::vector<ChatMessageImage> chatMessages;
    std::vector<ZoneEventMessage> zoneEvents;
    PilotBookmarksImage pilotBookmarks = defaultMessageImage<MessageType::PilotBookmarks>();
    uint8_t pilotBookmarksPresent = 0;
    uint32_t bookmarkRequestCounter = 0;
    PilotFlagsStateImage pilotFlagsState = defaultMessageImage<MessageType::PilotFlagsState>();
    uint8_t pilotFlagsPresent = 0;
    uint32_t pilotFlagsUpdateCounter = 0;
    std::vector<ForgeJobStatusMessage> forgeJobStatus;
    uint32_t depotRequestCounter = 0;
    uint32_t forgeStatusSequence = 0;
    SensorInspectResultImage sensorInspectResult =
        defaultMessageImage<MessageType::SensorInspectResult>();
    uint32_t objectInteractionCounter = 0;
    std::vector<MarketUpdateMessage> marketUpdates;
    std::vector<SaleResultMessage> saleResults;
    uint32_t marketOrderCounter = 0;
    uint32_t marketUpdateSequence = 0;
    uint32_t saleResultSequence = 0;
    std::vector<ModuleStateUpdateMessage> cargoNotices;
    uint32_t miningAssignmentCounter = 0;
    uint32_t moduleStateSequence = 0;
    std::vector<OwnShipRelocationMessage> ownShipRelocations;
    std::vector<RiftEntryResultMessage> riftEntryResults;
    std::vector<HangarStoreResultMessage> hangarStoreResults;
    std::vector<ShipRecordUpdateMessage> shipRecordUpdates;
    std::vector<ActiveShipUpdateMessage> activeShipUpdates;
    std::vector<PilotStorageUpdateMessage> pilotStorageUpdates;
    BaselinePilot ownPilotState{};
    uint32_t ownPilotStateTick = 0;
    uint8_t ownPilotStatePending = 0;
    OwnShipStateImage appliedOwnShipState = defaultMessageImage<MessageType::OwnShipState>();
    OwnShipStateImage latestOwnShipState = defaultMessageImage<MessageType::OwnShipState>();
    uint32_t logoutRequestCounter = 0;

    // Flight input.
    std::deque<std::array<uint8_t, kFlightInputSize>> sentFlightInputs;
    FlightInputHistory inputHistory;
    uint32_t resyncSequence = 0;
    uint8_t historyTruncated = 0;
    uint8_t resyncPending = 0;
    uint8_t inputSentSinceRecord = 0;

    // Zone entry and transfers.
    ZoneLayout zoneLayout;
    ZoneChartMask zoneChartMask;
    uint32_t zoneLayoutRevision = 0;
    EntitySequences entitySequences;
    RealmHealthRecord realmHealth{};
    uint64_t lastStateTransferTime = 0;  // steady-clock nanoseconds; 0 = never
    float pilotStateAge = 0;
    float shotStateAge = 0;
    uint64_t rejectedStateUpdates = 0;
    ZoneFeatureImage zoneFeature = defaultMessageImage<MessageType::ZoneFeature>();
    uint8_t zoneLayoutPresent = 0;
    uint8_t layoutAcknowledged = 0;
    uint8_t baselineApplied = 0;
    uint8_t baselineAcknowledged = 0;
    uint8_t zoneActive = 0;
    // The pending transfers with their byte budget (64 MiB) and the bytes they hold.
    TransferAssembler transfers;
    // The last completed transfer: its head and payload, and the one being assembled into.
    CompletedTransfer completedTransfer;
    CompletedTransfer assembledTransfer;
    std::vector<BaselinePilot> baselinePilots;
    std::vector<ReplicatedShip> baselineShips;
    std::vector<ZoneShot> baselineShots;
    uint8_t zoneFeaturePresent = 0;

    // Login and session.
    uint8_t loginReady = 0;
    MessageImage<MessageType::SessionHello> sessionHello =
        defaultMessageImage<MessageType::SessionHello>();
    uint8_t loginResultCode = kNoLoginResult;
    std::string loginStatusText;
    std::string pilotName;
    SecretArray<uint8_t, kIssuedPasskeyBytes> issuedDevicePasskey;  // kept out of core dumps
    uint8_t issuedDevicePasskeyPresent = 0;
    uint64_t burstBalance = 0;
    uint32_t currentLayerValue = kDefaultLayerValue;
    uint16_t ownSquadNumber = 0;
    MessageImage<MessageType::ServerPresence> serverPresence =
        defaultMessageImage<MessageType::ServerPresence>();
    ConnectionState connectionState = ConnectionState::NetOffline;
    uint32_t ownPilotId = 0;

    // Request counters (the others sit beside the records of their kind) and the highest
    // flight input the server reported processed.
    uint32_t flightInputCounter = 0;
    uint32_t weaponFireCounter = 0;
    uint32_t acknowledgedInputSequence = 0;
    uint32_t portalRequestCounter = 0;
    uint32_t transitRequestCounter = 0;
    uint32_t routeCalibrationCounter = 0;
    uint32_t recoverPilotRequestCounter = 0;
    uint32_t harmonicFieldStopCounter = 0;
    uint32_t zoneActionCounter = 0;
    uint32_t starbaseTransactionCounter = 0;
    uint32_t chatSendCounter = 0;
    uint32_t moduleCommandCounter = 0;
    uint32_t hangarStoreShipCounter = 0;
    uint32_t stationRequestCounter = 0;
    uint32_t squadChangeCounter = 0;
    uint32_t modeRequestCounter = 0;
    uint32_t escortLobbyUpdateCounter = 0;

    // Received-sequence gates: the newest accepted sequence of each restated server record.
    uint32_t presenceSequence = 0;
    uint32_t jurisdictionSequence = 0;
    uint32_t chatSequence = 0;
    uint32_t zoneEventSequence = 0;
    uint32_t rosterSequence = 0;
    uint32_t escortLobbySequence = 0;
    uint32_t burstAwardSequence = 0;
    uint32_t ownShipHitSequence = 0;
    uint32_t ownShipRelocationSequence = 0;
    uint32_t entityEventSequence = 0;
    uint32_t resourceAwardSequence = 0;
    uint32_t shotSequence = 0;
    uint32_t entityUpdateSequence = 0;
    uint32_t escortMissionSequence = 0;

    TargetLocks lockedTargets;
    ContainerContentsImage containerContents =
        defaultMessageImage<MessageType::ContainerContents>();
    ContainerContentsImage containerPreview = defaultMessageImage<MessageType::ContainerContents>();
    NavigationStateImage navigationState = defaultMessageImage<MessageType::NavigationState>();
    uint32_t containerRequestCounter = 0;
    uint32_t navigationCommandCounter = 0;
    WeaponSlotStatusImage weaponSlotStatus = defaultMessageImage<MessageType::WeaponSlotStatus>();
    uint32_t targetLockRequestCounter = 0;

    // Zone sequence gates.
    uint32_t lastSnapshotSequence = 0;
    uint32_t newestServerTick = 0;
    uint32_t contactsSequence = 0;
    uint32_t zoneFeatureSequence = 0;
    uint32_t zoneInstanceId = 0;
    uint32_t pendingInstanceId = 0;
    uint32_t zoneLayoutBytes = 0;
    uint64_t zoneLayoutHash = 0;

    // Timers and counters.
    uint32_t zoneCode = 0;
    float valueAwardSum = 0;
    float flightInputTimer = 0;
    float reconnectTimer = 0;
    float statusTimer = 0;
    float snapshotAge = 0;
    float shipStateAge = 0;
    uint64_t messagesReceived = 0;
    uint64_t bytesReceived = 0;

    NetworkStatusSnapshot status;

    // The record of the last connection end.
    int32_t lastEndState = 0;
    int32_t lastEndReason = 0;
    uint32_t disconnectCount = 0;
    std::array<char, 128> lastEndText{};

    // Lifecycle.
    uint8_t networkingStarted = 0;
    uint8_t autoReconnect = 0;
    uint8_t updateRequired = 0;
    float handshakeTimer = 0;
    std::shared_ptr<Resolution> resolution;

    // Transfers applied and zone entry.
    // Progress of the zone's lists: the baseline's tick is the floor below which updates are
    // refused; each update kind keeps the sequence of its last applied transfer.
    uint32_t baselineTick = 0;
    uint32_t ownPilotFloorTick = 0;
    uint32_t lastPilotUpdateTick = 0;
    uint32_t lastShipUpdateTick = 0;
    uint32_t lastShotUpdateTick = 0;
    uint32_t lastSceneryUpdateTick = 0;
    uint32_t lastRemovalTick = 0;
    uint32_t baselineTransferId = 0;
    uint64_t baselineHash = 0;
    // The layout transfer the layout acknowledgement names, and the last decoded layout image,
    // against which the next layout delta may be XOR-coded.
    uint32_t layoutTransferId = 0;
    std::vector<uint8_t> zoneLayoutImage;
    uint32_t zoneLayoutImageRevision = 0;
    uint32_t lastItemDeliverySequence = 0;
    std::vector<ZoneShot> displayedShotList;
    std::vector<ZoneObject> zoneObjectList;
    // Scratch lists of the scenery updates, kept for their capacity.
    std::vector<ZoneWreck> sceneryWrecks;
    std::vector<ZonePickup> sceneryPickups;
    std::vector<ZoneEffectField> sceneryEffectFields;

    // The one entry point of every completed transfer; branches on its kind.
    void applyStateTransfer(const CompletedTransfer& transfer);
    // Sends one TransferAck for the transfer; true when the transport accepted it.
    bool acknowledgeTransfer(const CompletedTransfer& transfer, uint8_t status);
    bool sendTransferAck(const TransferHead& head, uint8_t status);
    void applyZoneBaseline(const CompletedTransfer& transfer);
    void applyPilotUpdates(const CompletedTransfer& transfer);
    void applyShipUpdates(const CompletedTransfer& transfer);
    void applyShotUpdates(const CompletedTransfer& transfer);
    void applySceneryUpdates(const CompletedTransfer& transfer);
    void applyEntityRemovals(const CompletedTransfer& transfer);
    void applySensorContactList(const CompletedTransfer& transfer);
    void applyEscortMissionTransfer(const CompletedTransfer& transfer);
    void applyPilotNameList(const CompletedTransfer& transfer);
    void applyTargetLocks(const CompletedTransfer& transfer);
    void applyItemDelivery(const CompletedTransfer& transfer);
    void applyRealmHealth(const CompletedTransfer& transfer);
    void applyZoneLayoutTransfer(const CompletedTransfer& transfer);
    void applyZoneLayoutDelta(const CompletedTransfer& transfer);
    // The type-4 and type-41 steps of the receive loop.
    void receiveZoneLayoutUpdate(std::span<const uint8_t> message);
    void receiveZoneEntryGranted(std::span<const uint8_t> message);
    // Forgets the zone-bound state for a new layout; `transfer` is the kind-0 transfer that
    // brought it (null for a type-4 message), which also restarts the entry's own records.
    void resetZoneBoundState(const ZoneLayout& layout, const CompletedTransfer* transfer);
    // The gate of the pilot, ship, shot and scenery updates: the zone is active, the scope is
    // its instance and the sequence is newer than the last update and not behind `floor`; a
    // refusal is counted.
    bool acceptZoneUpdate(const TransferHead& head, uint32_t lastTick, uint32_t floor);
    // Records an applied update's sequence as its kind's last and the newest server tick.
    void noteZoneUpdate(uint32_t& lastTick, uint32_t sequence);
    // The name field of a pilot from the pilot name list, else from the roster, when valid.
    const uint8_t* knownPilotName(uint32_t pilotId) const;
    // Raises an entity kind's floor tick to `tick` and forgets removed entities older than it.
    void raiseEntityFloor(uint8_t kind, uint32_t tick);
    // The replicated-list rules on this client's own lists.
    bool acceptEntityTick(uint8_t kind, uint32_t id, uint32_t tick);
    void fillZonePilotNames();

    // The one Impl with networking started, through which the transport's static status
    // callback reaches it; cleared by the final shutdown.
    static inline Impl* active = nullptr;

    Impl();
    ~Impl();

    // Reserves the zone state transfer's lists once, when networking starts, so applying the
    // first transfer does not grow them.
    void reserveTransferLists();

    // What every request to the server shares (net/requests/request_link.cpp). A request needs the
    // session online over a live connection; a zone-bound one also an active zone with an
    // instance. `sendRequest` hands a whole message to the connection, reliably, and returns the
    // transport's result (1 when accepted).
    bool requestLinkReady() const;
    bool zoneRequestReady() const;
    int sendRequest(std::span<const uint8_t> message);

    // The counter a request kind draws its sequence from; null for a type without one.
    uint32_t* requestCounter(MessageType type);
    // Increments the kind's counter and returns the new value, which the request carries (the
    // first request of a kind carries 1). The counter wraps at 32 bits, passing over 0, and is
    // never reset while the client lives. 0 for a type without a counter.
    uint32_t nextRequestSequence(MessageType type);

    // True when no shot in flight carries `id` (a fired shot is appended only when new).
    bool isShotIdAbsent(uint32_t id) const;
    // True when no removed ship carries `id` (an update for a removed ship is dropped).
    bool isRemovedShipAbsent(uint32_t id) const;

    // Appends to the capped queues, dropping the oldest entry past the cap.
    void queueChatMessage(const ChatMessageImage& message);
    void queueDestroyedObject(const EntityRemoval& removal);

    // Receive dispatcher: the server's messages taken off the connection and applied, each
    // through its type's acceptance rules (net/receive_*.cpp).
    static constexpr int kReceiveBatchMessages = 16;
    using ReceiveFunction = int (*)(transport::Sockets*, transport::ConnectionHandle,
                                    transport::Message*, int);
    // The transport's receive call; tests put a scripted source in its place.
    ReceiveFunction receiveFunction = &transport::receiveMessagesOnConnection;
    std::array<transport::Message, kReceiveBatchMessages> receiveBatch;
    // Decoding space reused from one message to the next, so a steady frame allocates nothing.
    ZoneSnapshotContent receivedSnapshot;
    PilotRosterContent receivedRoster;
    SensorContactsContent receivedContacts;
    EscortLobbyContent receivedEscortLobby;
    struct Receive;
    void receiveMessages();
    // Counts one message, tests its frame and applies it by its type; no result, as every
    // failed test only releases the message.
    void receiveMessage(std::span<const uint8_t> message);

    // Ends networking; `final` ends it for good (program exit). Nothing to release while
    // networking never started.
    void shutdown(bool final);

    // Connection, tick and sealed login.
    static constexpr float kResolveRetrySeconds = 5.0f;
    static constexpr float kConnectRetrySeconds = 3.0f;
    static constexpr float kHandshakeTimeoutSeconds = 12.0f;
    transport::Key serverPublicKey = builtInServerPublicKey();
    // Scratch list of the rasters a shot may reach this frame, kept to avoid allocating.
    std::vector<const ZoneRaster*> shotRasterCandidates;

    // The transport's status callback; reaches the Impl through `active`.
    static void onConnectionStatusChanged(const transport::ConnectionStatusChange& change, void*);
    bool startNetworking(std::string_view address);
    void tryConnect();
    void handleConnectionStatus(const transport::ConnectionStatusChange& change);
    void runHandshakeTimeout(float dt);
    void runReconnectCountdown(float dt);
    // A server of another protocol version: close for good, ask for an update.
    void endForUpdate();
    void resetReplicatedState();
    void resetStatusSnapshot();
    void wipeIssuedPasskey();
    void tick(float dt, const OwnShipStatus& ownShip, uint32_t controls, float targetHeading);
    void streamFlightInput(float dt, uint32_t controls, float targetHeading);
    void recordFlightInput(float dt, uint32_t controls, float targetHeading);
    void markHistoryTruncated();
    void refreshStatusSnapshot();
    bool sendLoginRequest(std::string_view name, std::string_view secret, uint8_t mode);
    bool sendPasskeyLogin(std::string_view name, std::span<const uint8_t, 32> passkey);
    void receiveSessionHello(std::span<const uint8_t> message);
    void receiveLoginResult(std::span<const uint8_t> message);
    void applyLoginResult(std::span<const uint8_t> message);

    // Station, economy and social requests (net/requests/station_requests.cpp,
    // economy_requests.cpp, social_requests.cpp): the senders the NetworkClient fronts, and what a
    // sent mode change forgets.
    bool sendStationRequest(uint8_t code, uint8_t argumentA, uint8_t argumentB, uint32_t amount,
                            uint8_t argumentC, std::span<const uint8_t, kStationKenoPicks> picks,
                            uint8_t pickCount);
    bool sendModeRequest(uint8_t mode);
    bool sendEscortLobbyUpdate(uint8_t ready, uint8_t change, uint8_t choiceA, uint8_t choiceB,
                               uint8_t option);
    bool sendStarbaseTransaction(uint8_t code, uint16_t index, uint16_t amount,
                                 std::string_view shipName, uint64_t value);
    void forgetZoneForModeChange();
    // The zone's held records back to their default images: the server lock list, the weapon
    // slot status, the newest own ship state, both container images and the navigation state.
    void resetHeldZoneRecords();
    // The request id of a request-id sender: the sequence when the transport took the message.
    static uint32_t requestIdOf(int sendResult, uint32_t sequence);

    // Casino table state: the gate of the table messages, the clock the table is advanced on
    // (the transport's local time in seconds; tests put their own), and the receiver the
    // dispatcher hands the three casino messages to, with the local time of their arrival;
    // true when the message was stored.
    uint32_t casinoSequence = 0;
    double (*casinoClock)() = casinoLocalSeconds;
    bool receiveCasinoMessage(const uint8_t* bytes, size_t length, double localTime);

    // Zone and flight requests (net/requests/zone_requests.cpp, net/requests/flight_requests.cpp).
    // A sent portal request leaves the zone locally and raises `portalTransferPending`, under which
    // the portal return (zone action 6) may still go out for the zone left; once that return is
    // sent, the zone it leaves is forgotten. The connection-end reset lowers the flag.
    uint8_t portalTransferPending = 0;
    // What a new layout and the portal return both forget (net/messages/zone_entry.cpp): the zone's
    // held records and sequence gates, and the flight-input stream, which restarts from the
    // last input the server acknowledged.
    void resetZoneRecords();
    // Drops the inputs the server has not acknowledged and restarts the input history from what
    // it did: the own ship is about to be placed anew, so replaying old inputs would be wrong.
    void restartFlightInput();
    void leaveZoneLocally();
    void forgetLeftZone();
    bool sendZoneAction(uint8_t code, uint32_t value, uint32_t amount, uint64_t reference);
    bool sendRouteCalibration(uint32_t target, uint8_t action);
};

}  // namespace halcyra
