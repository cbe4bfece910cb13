/*
 * Gives the game its view of the network state held in Impl: numbers for outgoing requests, read
 * access to what has been received, and one-time pickup of queued events. Getters return values,
 * references, views or pointers into Impl without changing anything, while the take functions hand
 * over what is held and leave nothing behind for a second caller. Optional state comes back as a
 * pointer that is null while its presence flag is clear. Impl lives as long as the NetworkClient,
 * and its shutdown runs at the latest in the destructor.
 */
#include "net/network_client.h"

#include <sodium.h>

#include <algorithm>
#include <utility>

#include "net/network_client_impl.h"

namespace halcyra {

namespace {

// Moves the queue out; the queue is left empty (a moved-from vector is only "valid").
template <typename T>
std::vector<T> takeAll(std::vector<T>& queue) {
    // Swapping with an empty local vector costs the same for any queue length and copies no
    // element. The queue's storage leaves with the result, so the next append to that queue has to
    // allocate again.
    std::vector<T> taken;
    taken.swap(queue);
    return taken;
}

}  // namespace

// Defaulted here and not inside the class, this constructor counts as user-provided, so
// make_unique does not zero the members before it runs. A plain number or flag added to Impl
// therefore needs its own initializer there, or it starts with an indeterminate value.
NetworkClient::Impl::Impl() = default;
NetworkClient::Impl::~Impl() = default;

// Maps a message type to the counter that numbers its requests. Each listed type counts on its
// own, so a chat message and a portal request can both carry number 7, and an id identifies a
// request only together with its type. The pointer leads into Impl, so writing through it changes
// the real counter.
uint32_t* NetworkClient::Impl::requestCounter(MessageType type) {
    using T = MessageType;
    switch (type) {
        case T::PortalRequest:
            return &portalRequestCounter;
        case T::TransitRequest:
            return &transitRequestCounter;
        case T::RecoverPilotRequest:
            return &recoverPilotRequestCounter;
        case T::ChatSend:
            return &chatSendCounter;
        case T::ModuleCommand:
            return &moduleCommandCounter;
        case T::HangarStoreShip:
            return &hangarStoreShipCounter;
        case T::StationRequest:
            return &stationRequestCounter;
        case T::SquadChange:
            return &squadChangeCounter;
        case T::ModeRequest:
            return &modeRequestCounter;
        case T::EscortLobbyUpdate:
            return &escortLobbyUpdateCounter;
        case T::RouteCalibration:
            return &routeCalibrationCounter;
        case T::HarmonicFieldStop:
            return &harmonicFieldStopCounter;
        case T::FlightInput:
            return &flightInputCounter;
        case T::ZoneAction:
            return &zoneActionCounter;
        case T::WeaponFire:
            return &weaponFireCounter;
        case T::StarbaseTransaction:
            return &starbaseTransactionCounter;
        case T::MiningAssignment:
            return &miningAssignmentCounter;
        case T::MarketOrder:
            return &marketOrderCounter;
        case T::DepotRequest:
            return &depotRequestCounter;
        case T::PilotFlagsUpdate:
            return &pilotFlagsUpdateCounter;
        case T::TargetLockRequest:
            return &targetLockRequestCounter;
        case T::BookmarkRequest:
            return &bookmarkRequestCounter;
        case T::ContainerRequest:
            return &containerRequestCounter;
        case T::NavigationCommand:
            return &navigationCommandCounter;
        case T::LogoutRequest:
            return &logoutRequestCounter;
        case T::ObjectInteraction:
            return &objectInteractionCounter;
        // A type without a counter is a normal answer, not an error; nextRequestSequence turns
        // this null into 0. A new request type that needs numbering must get its own case,
        // otherwise its id is always 0.
        default:
            return nullptr;
    }
}

// Advances the counter for this type and returns the new value, so a counter at 0 gives 1 first.
// Every call uses up a number, so take it once per request and keep it if it is needed again.
uint32_t NetworkClient::Impl::nextRequestSequence(MessageType type) {
    uint32_t* counter = requestCounter(type);
    if (!counter) return 0;
    // The counter wraps at 32 bits; the server compares sequences by their signed difference,
    // which survives the wrap. 0 is passed over: callers read a request id of 0 as "nothing
    // was sent", and a flight input never carries sequence 0.
    if (++*counter == 0) ++*counter;
    // At 4294967295 the first increment wraps to 0 and the second makes it 1. As a signed 32-bit
    // difference, 1 is then 2 ahead of 4294967295, so it still compares as newer.
    return *counter;
}

// Each held shot is a raw wire record whose first four bytes are its id, so a fresh reader on the
// record yields the id with its first u32. The scan is linear, and an empty list reports every id
// as absent.
bool NetworkClient::Impl::isShotIdAbsent(uint32_t id) const {
    return std::none_of(zoneShots.begin(), zoneShots.end(), [id](const ZoneShot& shot) {
        ByteReader in(shot);
        return in.u32() == id;
    });
}

// Same scan as isShotIdAbsent, but these entries are already decoded and the id is a plain field.
// With no removed ships the answer is true.
bool NetworkClient::Impl::isRemovedShipAbsent(uint32_t id) const {
    return std::none_of(removedShips.begin(), removedShips.end(),
                        [id](const ShipTick& ship) { return ship.id == id; });
}

// The limit goes along with every append, so the queue's size does not depend on how often
// takeChatMessages is called.
void NetworkClient::Impl::queueChatMessage(const ChatMessageImage& message) {
    appendBounded(chatMessages, message, kMaxHeldChatMessages);
}

void NetworkClient::Impl::queueDestroyedObject(const EntityRemoval& removal) {
    appendBounded(destroyedObjects, removal, kMaxDestroyedObjects);
}

// Reserving sets room aside without adding elements, so sizes and contents stay as they were. It
// can move the storage, so no iterator or pointer into these lists may be held across the call.
void NetworkClient::Impl::reserveTransferLists() {
    completedTransfer.payload.reserve(kReservedTransferPayloadBytes);
    baselinePilots.reserve(kReservedBaselinePilots);
    baselineShips.reserve(kReservedBaselineShips);
    baselineShots.reserve(kReservedBaselineShots);
}

NetworkClient::NetworkClient() : impl_(std::make_unique<Impl>()) {}

// The body runs before impl_ is released, so shutdown still works on a complete Impl. After an
// explicit shutdown() this is a second call, which Impl::shutdown must tolerate.
NetworkClient::~NetworkClient() {
    impl_->shutdown(true);
}

// Impl is kept, so the getters and take functions can still be called afterwards.
void NetworkClient::shutdown() {
    impl_->shutdown(true);
}

bool NetworkClient::isOnline() const {
    return impl_->connectionState == ConnectionState::NetOnline;
}

// Both conditions are needed: a loginReady flag still set after the state has moved on does not
// count. Since one state is compared, this and isOnline are never true together.
bool NetworkClient::isLoginReady() const {
    return impl_->connectionState == ConnectionState::LoginRequired && impl_->loginReady != 0;
}

uint8_t NetworkClient::loginResultCode() const {
    return impl_->loginResultCode;
}

// The view does not own its characters; copy the text if it has to outlive a change of the login
// status.
std::string_view NetworkClient::loginStatusText() const {
    return impl_->loginStatusText;
}

std::string_view NetworkClient::pilotName() const {
    return impl_->pilotName;
}

uint32_t NetworkClient::ownPilotId() const {
    return impl_->ownPilotId;
}

uint64_t NetworkClient::burstBalance() const {
    return impl_->burstBalance;
}

uint32_t NetworkClient::currentLayerValue() const {
    return impl_->currentLayerValue;
}

uint16_t NetworkClient::ownSquadNumber() const {
    return impl_->ownSquadNumber;
}

// Decoded from the held presence bytes on each call, with no check that any presence has arrived.
// Ask presenceKnown first to tell a real count of 0 from no information.
uint16_t NetworkClient::pilotsOnline() const {
    return loadU16At(impl_->serverPresence, kServerPresencePilotsOffset);
}

uint16_t NetworkClient::serverRestartSeconds() const {
    return loadU16At(impl_->serverPresence, kServerPresenceRestartOffset);
}

// Sequence 0 stands for no presence yet. The online test hides values left from a connection that
// has ended, even though their bytes may still be held.
bool NetworkClient::presenceKnown() const {
    return isOnline() && impl_->presenceSequence != 0;
}

// This is the live list, not a copy, as with the other list getters here. Later changes show
// through the reference, and iterators or element pointers can go stale when the list changes.
const std::vector<ZonePilot>& NetworkClient::zonePilots() const {
    return impl_->zonePilots;
}

const std::vector<ReplicatedShip>& NetworkClient::zoneShips() const {
    return impl_->zoneShips;
}

// The elements use the ZoneWreck record layout, so they are read with the wreck offsets and size.
const std::vector<ZoneWreck>& NetworkClient::zoneAsteroids() const {
    return impl_->zoneAsteroids;
}

const std::vector<ZonePickup>& NetworkClient::zonePickups() const {
    return impl_->zonePickups;
}

const std::vector<ZoneEffectField>& NetworkClient::zoneEffectFields() const {
    return impl_->zoneEffectFields;
}

uint32_t NetworkClient::snapshotObjectRevision() const {
    return impl_->snapshotObjectRevision;
}

const std::vector<PilotNameRecord>& NetworkClient::pilotNameRecords() const {
    return impl_->pilotNameRecords;
}

// The same list as pilotNameRecords, with no filtering. A span fixes address and length at the
// time of the call, so fetch it again after the list may have changed, whereas the reference
// follows the list.
std::span<const PilotNameRecord> NetworkClient::activePilots() const {
    return impl_->pilotNameRecords;
}

const std::vector<SensorContactEntry>& NetworkClient::sensorContacts() const {
    return impl_->sensorContacts;
}

const ObjectUpdates& NetworkClient::objectUpdates() const {
    return impl_->objectUpdates;
}

const TargetLocks& NetworkClient::lockedTargets() const {
    return impl_->lockedTargets;
}

const EscortLobbyHead* NetworkClient::escortLobby() const {
    return impl_->escortLobbyPresent ? &impl_->escortLobby : nullptr;
}

// Returned whether or not a lobby is present; escortLobby being non-null is what tells that there
// is one.
const std::vector<EscortLobbyMember>& NetworkClient::escortLobbyMembers() const {
    return impl_->escortLobbyMembers;
}

const EscortMissionStatusImage* NetworkClient::escortMission() const {
    return impl_->escortMissionPresent ? &impl_->escortMission : nullptr;
}

const JurisdictionStatusImage* NetworkClient::jurisdictionStatus() const {
    return impl_->jurisdictionPresent ? &impl_->jurisdictionStatus : nullptr;
}

// Unlike the lobby and mission getters, this also requires being online, so bookmarks read as null
// as soon as the connection state changes, even with the presence flag still set.
const PilotBookmarksImage* NetworkClient::pilotBookmarks() const {
    return isOnline() && impl_->pilotBookmarksPresent ? &impl_->pilotBookmarks : nullptr;
}

const PilotFlagsStateImage* NetworkClient::pilotFlagsState() const {
    return isOnline() && impl_->pilotFlagsPresent ? &impl_->pilotFlagsState : nullptr;
}

const ZoneLayout* NetworkClient::zoneLayout() const {
    return impl_->zoneLayoutPresent ? &impl_->zoneLayout : nullptr;
}

const ZoneChartMask& NetworkClient::zoneChartMask() const {
    return impl_->zoneChartMask;
}

uint32_t NetworkClient::zoneLayoutRevision() const {
    return impl_->zoneLayoutRevision;
}

const ZoneFeatureImage* NetworkClient::zoneFeature() const {
    return impl_->zoneFeaturePresent ? &impl_->zoneFeature : nullptr;
}

bool NetworkClient::isZoneActive() const {
    return impl_->zoneActive != 0;
}

uint32_t NetworkClient::zoneInstanceId() const {
    return impl_->zoneInstanceId;
}

uint32_t NetworkClient::lastSnapshotSequence() const {
    return impl_->lastSnapshotSequence;
}

const NavigationStateImage& NetworkClient::navigationState() const {
    return impl_->navigationState;
}

const WeaponSlotStatusImage& NetworkClient::weaponSlotStatus() const {
    return impl_->weaponSlotStatus;
}

const SensorInspectResultImage& NetworkClient::sensorInspectResult() const {
    return impl_->sensorInspectResult;
}

const ContainerContentsImage& NetworkClient::containerContents() const {
    return impl_->containerContents;
}

const ContainerContentsImage& NetworkClient::containerPreview() const {
    return impl_->containerPreview;
}

const OwnShipStateImage& NetworkClient::appliedOwnShipState() const {
    return impl_->appliedOwnShipState;
}

const OwnShipStateImage& NetworkClient::latestOwnShipState() const {
    return impl_->latestOwnShipState;
}

const std::vector<CasinoParticipant>& NetworkClient::casinoWagers() const {
    return impl_->casinoWagers;
}

const std::vector<RouletteBet>& NetworkClient::rouletteBets() const {
    return impl_->rouletteBets;
}

// Reads the counter that nextRequestSequence advances for ZoneAction, without advancing it: after
// number 12 was handed out, this returns 12 until the next zone action is numbered.
uint32_t NetworkClient::lastZoneActionId() const {
    return impl_->zoneActionCounter;
}

// Ownership of the events passes to the caller in queue order, and a second call returns an empty
// vector until more arrive. If several parts of the game need them, one must take them and pass
// them on.
std::vector<EntityEventMessage> NetworkClient::takeEntityEvents() {
    return takeAll(impl_->entityEvents);
}

std::vector<BurstAwardMessage> NetworkClient::takeBurstAwards() {
    return takeAll(impl_->burstAwards);
}

std::vector<ResourceAwardMessage> NetworkClient::takeResourceAwards() {
    return takeAll(impl_->resourceAwards);
}

std::vector<ChatMessageImage> NetworkClient::takeChatMessages() {
    return takeAll(impl_->chatMessages);
}

std::vector<ZoneEventMessage> NetworkClient::takeZoneEvents() {
    return takeAll(impl_->zoneEvents);
}

std::vector<OwnShipRelocationMessage> NetworkClient::takeOwnShipRelocations() {
    return takeAll(impl_->ownShipRelocations);
}

std::vector<ModuleStateUpdateMessage> NetworkClient::takeCargoNotices() {
    return takeAll(impl_->cargoNotices);
}

std::vector<ActiveShipUpdateMessage> NetworkClient::takeActiveShipUpdates() {
    return takeAll(impl_->activeShipUpdates);
}

std::vector<PilotStorageUpdateMessage> NetworkClient::takePilotStorageUpdates() {
    return takeAll(impl_->pilotStorageUpdates);
}

std::vector<ForgeJobStatusMessage> NetworkClient::takeForgeJobStatus() {
    return takeAll(impl_->forgeJobStatus);
}

std::vector<MarketUpdateMessage> NetworkClient::takeMarketUpdates() {
    return takeAll(impl_->marketUpdates);
}

std::vector<SaleResultMessage> NetworkClient::takeSaleResults() {
    return takeAll(impl_->saleResults);
}

std::vector<ModeResultMessage> NetworkClient::takeModeResults() {
    return takeAll(impl_->modeResults);
}

std::vector<RiftEntryResultMessage> NetworkClient::takeRiftEntryResults() {
    return takeAll(impl_->riftEntryResults);
}

std::vector<HangarStoreResultMessage> NetworkClient::takeHangarStoreResults() {
    return takeAll(impl_->hangarStoreResults);
}

std::vector<ShipRecordUpdateMessage> NetworkClient::takeShipRecordUpdates() {
    return takeAll(impl_->shipRecordUpdates);
}

// Empties the queue that queueDestroyedObject fills, which makes room again under
// kMaxDestroyedObjects.
std::vector<EntityRemoval> NetworkClient::takeDestroyedObjects() {
    return takeAll(impl_->destroyedObjects);
}

// Reads and resets in one step so an amount is not counted twice: a held 4.0 is returned once, and
// the next call gives 0.0 if nothing was added.
float NetworkClient::takeValueAward() {
    return std::exchange(impl_->valueAwardSum, 0.0f);
}

// Hands the passkey out once. On false, out is left untouched, so the caller must check the result
// before using it.
bool NetworkClient::takeIssuedDevicePasskey(std::array<uint8_t, kIssuedPasskeyBytes>& out) {
    if (!impl_->issuedDevicePasskeyPresent) return false;
    // The copy has to come before the wipe, or out would receive the erased bytes. Its length
    // comes from the held key, which must not exceed kIssuedPasskeyBytes.
    std::copy(impl_->issuedDevicePasskey.begin(), impl_->issuedDevicePasskey.end(), out.begin());
    impl_->issuedDevicePasskey.wipe();
    // Without clearing the flag, a second call would return true and deliver the wiped bytes as a
    // passkey. From here on the caller's copy is the one to protect and erase.
    impl_->issuedDevicePasskeyPresent = 0;
    return true;
}

}  // namespace halcyra
