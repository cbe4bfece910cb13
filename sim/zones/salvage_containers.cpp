/*
 * Runs salvage containers on the client, and the player's engage command. In play without a
 * server, and in the alien wreckage field, it turns loose pickups into containers and rebuilds the
 * local contact list from them at each update. The open panel works as a cycle of request and
 * answer: a request's id waits in containerRequestPending, and a later update accepts an answer by
 * its sequence number, then steps a take-all or counts towards the next refresh. Local answers
 * carry sequence numbers too, so both sources take the same path. The contact list also decides
 * whether the panel may stay open.
 */
#include "sim/zones/salvage_containers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "hud/faction_attack_dialog.h"
#include "hud/targets/contact_list.h"
#include "net/wire/request_formats.h"
#include "render/camera.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "rules/byte_codec.h"
#include "rules/cargo_rules.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/ship_classes.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/player_requests.h"
#include "sim/modules/mining.h"
#include "sim/notices.h"
#include "sim/station_steps/cargo_capacity.h"
#include "sim/zones/container_contents.h"
#include "sim/zones/container_requests.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

constexpr int32_t kContainerPickup = 12;
constexpr float kContainerIntegrity = 100.0f;
constexpr float kContainerLifeSeconds = 600.0f;
constexpr float kContainerContactRange = 7111.111f;
constexpr float kContainerContactRadius = 42.0f;
constexpr float kPanelReach = 1000.0f;
constexpr float kHoverRequestInterval = 0.5f;
constexpr float kHoverPointerShare = 0.008f;
constexpr float kResponseTimeout = 8.0f;
constexpr float kRefreshSeconds = 1.0f;
constexpr float kHintNoticeSeconds = 2.0f;
constexpr float kAcquiredNoticeSeconds = 3.2f;
constexpr float kCargoFullNoticeSeconds = 3.0f;
constexpr uint8_t kActionListPage = 0;
constexpr uint8_t kActionHoverPreview = 2;

// The difference is taken with wrappedDelta, so a point just across the world's edge counts as
// near. The result stays squared, and limits must be squared before comparing.
float squaredDistanceFromOwnShip(const GameClient* client, WorldPoint point) {
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, point);
    return d.x * d.x + d.y * d.y;
}

std::array<uint32_t, 4> heldResources(const GameClient* client) {
    return cappedResourceAmounts(std::span<const int32_t, 4>(client->resourceAmounts),
                                 client->activeShipClass);
}

int64_t cargoUnitsNow(const GameClient* client) {
    return cargoUnitsUsed(client->cargoEntries, heldResources(client));
}

// Copies of a picked-up knowledge item join the stacks of the same kind and target, a hundred to
// a stack; the rest opens a new stack. Nothing changes when a new stack would not fit.
bool stackKnowledgeIntoCargo(GameClient* client, const ItemRecord& item) {
    std::vector<ItemRecord>& cargo = client->cargoEntries;
    std::array<ItemRecord, kCargoStackLimit> stacks{};
    const size_t held = std::min(cargo.size(), stacks.size());
    std::copy_n(cargo.begin(), held, stacks.begin());
    uint8_t count = static_cast<uint8_t>(held);
    if (cargo.size() > stacks.size() || !addItemToCargoStacks(stacks, count, item)) {
        postNotice(client, "CARGO HOLD FULL", kCargoFullNoticeSeconds);
        return false;
    }
    // The stacks were worked on in a copy, so the hold changes here, after success, and count may
    // have grown by a new stack.
    cargo.assign(stacks.begin(), stacks.begin() + count);
    postNotice(client, std::string(kItemKindCatalogue[item.kind]) + " ACQUIRED",
               kAcquiredNoticeSeconds);
    client->audio.playUpgradePickup();
    return true;
}

// Maps a row's pickup kind to a resource index: 0 and 8 give 0, and 4 to 6 give 1 to 3, so 5 gives
// 2. -1 marks a row that is judged as an item.
int resourceOfRow(uint8_t pickupKind) {
    if (pickupKind == 0 || pickupKind == 8) return 0;
    if (pickupKind >= 4 && pickupKind <= 6) return pickupKind - 3;
    return -1;
}

// A resource row fits as soon as there is any room for it, while an item needs its full units. The
// item is rebuilt from its kind alone, with default values in the other fields.
bool refusedRowFits(const GameClient* client, const RefusedContainerRow& row) {
    const int resource = resourceOfRow(row.pickupKind);
    if (resource >= 0) return resourceRoomAboard(client, resource) > 0;
    ItemRecord item;
    item.kind = row.itemKind;
    return freeCargoCapacityNow(client) >= cargoUnitsNow(client) + item.cargoUnits();
}

void resetPanel(GameClient* client) {
    closeContainerPanel(client);
    client->containerRefreshTimer = 0;
    client->containerRefusedRowHeld = 0;
}

bool panelMustClose(const GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    if (!own.alive || client->docked) return true;
    if (serverKeepsContainers(client) && !client->network.isZoneActive()) return true;
    const SensorContact* contact =
        findContact(client, ContactRef{client->containerPanelId, kContactContainer});
    if (contact == nullptr) return true;
    return squaredDistanceFromOwnShip(client, WorldPoint{contact->x, contact->y}) >
           kPanelReach * kPanelReach;
}

// Keeps the hold-full text until the load has dropped below its level at the refusal and the
// refused row, if known, would fit. With a capacity of 50, a refusal at 40 and a row of 15 units,
// a load of 38 keeps the text (53 is over 50) and 35 clears it. A negative containerHoldFullUnits
// means no such text is shown.
void clearHoldFullHint(GameClient* client) {
    if (client->containerHoldFullUnits < 0) return;
    if (cargoUnitsNow(client) >= client->containerHoldFullUnits) return;
    if (client->containerRefusedRowHeld && !refusedRowFits(client, client->containerRefusedRow))
        return;
    client->containerStatusText.clear();
    client->containerHoldFullUnits = -1;
    client->containerRefusedRowHeld = 0;
}

bool containsText(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Takes a new answer; false when it closed the panel.
bool takeAnswer(GameClient* client, const ContainerContentsImage& contents,
                const ContainerPageHead& head) {
    client->containerSeenSequence = head.sequence;
    client->containerRequestAge = 0;
    client->containerRequestPending = 0;
    // The signed difference keeps the order right when the counter wraps: id 0xFFFFFFFF and
    // sequence 1 differ by 2, so the take counts as answered. An id of 0 means no burst take is
    // awaited.
    if (client->burstTakeRequestId != 0 &&
        static_cast<int32_t>(head.sequence - client->burstTakeRequestId) >= 0) {
        client->burstTakeRequestId = 0;
    }
    if (!head.valid) {
        closeContainerPanel(client);
        postNotice(client, head.text, kHintNoticeSeconds);
        return false;
    }
    if (head.filledRows == 0) {
        closeContainerPanel(client);
        return false;
    }
    const bool cargoRefusal = (head.text.size() > 4 && containsText(head.text, "CARGO")) ||
                              (head.text.size() > 13 && containsText(head.text, "cargo capacity"));
    if (cargoRefusal) {
        const int64_t used = cargoUnitsNow(client);
        client->containerStatusText =
            used < freeCargoCapacityNow(client) ? "NOT ENOUGH CARGO SPACE" : "CARGO HOLD FULL";
        client->containerHoldFullUnits = used;
        client->containerRefusedRowHeld = 0;
        for (size_t i = 0; i < head.filledRows; ++i) {
            // The refused row is looked for on the answered page. If it is found, its kinds are
            // kept for clearHoldFullHint; if not, the hint depends on the load alone.
            const ContainerRow row = readContainerRow(contents, i);
            if (client->containerRequestRow == 0 || row.id != client->containerRequestRow) continue;
            client->containerRefusedRow = RefusedContainerRow{row.id, row.kind, row.item.kind};
            client->containerRefusedRowHeld = 1;
        }
    } else if (client->containerRequestRow != 0 && head.text != "Transferred to ship" &&
               head.text != "Item already removed" && !head.text.empty()) {
        client->containerStatusText = std::string(head.text);
    }
    // Cleared last because both branches above need to know which row was asked for.
    client->containerRequestRow = 0;
    return true;
}

// The next page of a take-all: asked for, or the take-all ends on a failed send.
void askNextPage(GameClient* client, uint16_t page) {
    if (!serverKeepsContainers(client)) {
        transferContainerLocally(client, page, 0);
        // The local answer is already written, so its sequence is set as pending and the next
        // update takes it like a server's answer.
        client->containerRequestPending = client->localContainerSequence;
        return;
    }
    ContainerRequestImage request = defaultMessageImage<MessageType::ContainerRequest>();
    const std::span<uint8_t> bytes(request);
    ByteWriter(bytes.subspan(kContainerRequestContainerOffset)).u32(client->containerPanelId);
    bytes[kContainerRequestTakeOffset] = kActionListPage;
    ByteWriter(bytes.subspan(kContainerRequestPageOffset)).u16(page);
    const uint32_t id = client->network.sendContainerRequest(request);
    if (id == 0) {
        client->containerTakeAll = 0;
        client->containerStatusText = "CONTAINER LINK UNAVAILABLE";
        postNotice(client, client->containerStatusText, kHintNoticeSeconds);
        return;
    }
    client->containerRequestPending = id;
}

void stepTakeAll(GameClient* client, const ContainerContentsImage& contents,
                 const ContainerPageHead& head) {
    // Holds the rows already asked for. A refused row stays on the page, and without this list the
    // take-all would ask for it over and over.
    std::vector<uint32_t>& asked = client->containerTakenItems;
    for (size_t i = 0; i < head.filledRows; ++i) {
        const uint32_t id = readContainerRow(contents, i).id;
        if (std::find(asked.begin(), asked.end(), id) != asked.end()) continue;
        asked.push_back(id);
        openContainer(client, head.page, id);
        return;
    }
    // The page is left once each of its rows has been asked for. With ten rows a page, for
    // example, and 12 in total, page 0 gives 10 < 12 and page 1 follows; there 20 < 12 fails and
    // the take-all ends.
    if ((size_t{head.page} + 1) * kContainerRowsPerPage < head.totalRows)
        askNextPage(client, static_cast<uint16_t>(head.page + 1));
    else
        client->containerTakeAll = 0;
}

bool hoverAllowed(const GameClient* client) {
    return worldInputAllowed(client) && client->menuTarget.id == 0 && !client->filterMenuOpen &&
           !pointerOverHud(client, static_cast<float>(client->mouseX),
                           static_cast<float>(client->mouseY));
}

uint32_t containerUnderPointer(const GameClient* client) {
    // The larger of a share of the view height and the container's radius on screen, so a
    // container stays easy to hit when zoomed far out. A height of 1000 gives at least 8; a scale
    // of 0.5 raises it to 21.
    const float reach = std::max(kHoverPointerShare * letterboxRect(client).height,
                                 kContainerContactRadius * pixelsPerWorldUnit(client));
    float best = reach * reach;
    uint32_t found = 0;
    for (const LocalPickup& p : client->localPickups) {
        if (!p.active || p.kind != kContainerPickup) continue;
        const auto id = static_cast<uint32_t>(p.id);
        if (findContact(client, ContactRef{id, kContactContainer}) == nullptr) continue;
        const Vec2 at = worldToScreen(client, WorldPoint{p.x, p.y});
        const float dx = at.x - static_cast<float>(client->mouseX);
        const float dy = at.y - static_cast<float>(client->mouseY);
        const float d = dx * dx + dy * dy;
        if (d <= best) {
            best = d;
            found = id;
        }
    }
    return found;
}

size_t hullSlotCount(const GameClient* client) {
    return std::min<size_t>(shipClass(client->activeShipClass).slotCount, kModuleSlotCount);
}

void engageWeapons(GameClient* client, ContactRef target) {
    syncTargetLocks(client);
    for (size_t r = 0; r < hullSlotCount(client); ++r) {
        const ModuleSlot& slot = client->moduleSlots[r];
        if (!slot.present || !isWeaponKind(slot.kind) ||
            (client->weaponTargets[r].id == target.id &&
             client->weaponTargets[r].kind == target.kind))
            continue;
        TargetLockRequestImage order = makeTargetLockRequest(
            client, 1, static_cast<uint8_t>(r), std::span<const ContactRef>(&target, 1));
        // An order held back for confirmation is not sent here, and as with a failed send, this
        // loop does not mark the slot as requested.
        if (queueFactionAttackConfirmation(client, order)) continue;
        if (!client->network.sendTargetLocks(order)) continue;
        client->slotRequestState[r] = 1;
        client->slotRequestedTarget[r] = target;
    }
}

void releaseWeapons(GameClient* client) {
    for (size_t r = 0; r < hullSlotCount(client); ++r) {
        const ModuleSlot& slot = client->moduleSlots[r];
        const bool weapon = slot.present && isWeaponKind(slot.kind);
        const bool laser = slot.present && slot.kind == kind::MiningLasers;
        if (!weapon && !laser) continue;
        // An empty target list asks for the release. Mining lasers get the request too, but the
        // request state below is tracked for weapons alone.
        TargetLockRequestImage order =
            makeTargetLockRequest(client, 1, static_cast<uint8_t>(r), {});
        if (!client->network.sendTargetLocks(order) || !weapon) continue;
        client->slotRequestState[r] = -1;
        client->slotRequestedTarget[r] = ContactRef{};
    }
    client->pendingMiningTarget = 0;
    client->autopilot.miningFocus = 0;
}

}  // namespace

// Valid knowledge items go to stacking; any other item takes an entry of its own, which needs both
// a free entry and enough units. The hold is changed after those tests, so a false return leaves
// it as it was.
bool pickUpItemIntoCargo(GameClient* client, const ItemRecord& item) {
    if (isKnowledgeKind(item.kind) && item.isValidKnowledgeItem())
        return stackKnowledgeIntoCargo(client, item);
    if (client->cargoEntries.size() >= static_cast<size_t>(kCargoStackLimit) ||
        freeCargoCapacityNow(client) < cargoUnitsNow(client) + item.cargoUnits()) {
        postNotice(client, "CARGO HOLD FULL", kCargoFullNoticeSeconds);
        return false;
    }
    client->cargoEntries.push_back(item);
    client->selectedCargoEntry = static_cast<int32_t>(client->cargoEntries.size()) - 1;
    std::string text(rarityName(item.quality));
    text += ' ';
    text += item.kind < kItemKindCount ? kItemKindCatalogue[item.kind] : "ITEM";
    text += " ACQUIRED";
    postNotice(client, text, kAcquiredNoticeSeconds);
    client->audio.playUpgradePickup();
    return true;
}

void updateSalvageContainers(GameClient* client, float dt) {
    if (client->networkStarted && !client->inAlienWreckageField) return;

    const size_t count = client->localPickups.size();
    for (size_t i = 0; i < count; ++i) {
        LocalPickup& pickup = client->localPickups[i];
        if (!pickup.active || pickup.kind == kContainerPickup) continue;
        // The loot is copied out before the pickup is overwritten and becomes the container's
        // single content. Both get fresh ids: with the counter at 7, the loot is 8 and the
        // container 9. The container kind keeps later updates from wrapping it again.
        LocalPickup loot = pickup;
        loot.id = static_cast<int32_t>(++client->pickupIdCounter);
        pickup.kind = kContainerPickup;
        pickup.id = static_cast<int32_t>(++client->pickupIdCounter);
        pickup.life = kContainerLifeSeconds;
        pickup.integrity = kContainerIntegrity;
        client->containerContents[pickup.id] = std::vector<LocalPickup>{loot};
    }

    ++client->localContactRevision;
    client->localContactInstance = client->zoneInstanceId != 0 ? client->zoneInstanceId : 1;
    client->localContacts.clear();
    const ZoneEntity& own = client->entities[0];
    for (LocalPickup& p : client->localPickups) {
        if (p.kind != kContainerPickup) continue;
        // A negative life does not count down, so such a container does not expire by age.
        if (p.active && p.life >= 0) {
            p.life -= dt;
            if (p.life <= 0) p.active = 0;
        }
        if (p.integrity <= 0) p.active = 0;
        if (!p.active) {
            client->containerContents.erase(p.id);
            continue;
        }
        const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, WorldPoint{p.x, p.y});
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // Written as a negation so that a NaN distance is dropped too; the limit also keeps the
        // cast to 16 bits below in range.
        if (!(distance <= kContainerContactRange)) continue;
        SensorContact contact;
        contact.id = static_cast<uint32_t>(p.id);
        contact.x = p.x;
        contact.y = p.y;
        contact.kind = kContactContainer;
        contact.distance = static_cast<uint16_t>(distance);
        contact.radius = kContainerContactRadius;
        client->localContacts.push_back(contact);
    }
    // Distances are whole units here, so 120.2 and 120.9 tie at 120; the stable sort keeps tied
    // contacts in pickup order, which stops them swapping places between updates.
    std::stable_sort(
        client->localContacts.begin(), client->localContacts.end(),
        [](const SensorContact& a, const SensorContact& b) { return a.distance < b.distance; });
}

void updateContainerHover(GameClient* client, float dt) {
    client->containerHoverRequestTimer = std::max(0.0f, client->containerHoverRequestTimer - dt);
    client->containerHoverTime += dt;
    if (client->zoneInstanceId != client->containerHoverInstance) {
        client->hoveredContainer = 0;
        client->containerHoverTime = 0;
        client->containerHoverInstance = client->zoneInstanceId;
    }
    const uint32_t hovered = hoverAllowed(client) ? containerUnderPointer(client) : 0;
    if (hovered != client->hoveredContainer) {
        client->hoveredContainer = hovered;
        client->containerHoverTime = 0;
    }
    if (!client->networkStarted || client->inAlienWreckageField || hovered == 0 ||
        client->containerHoverRequestTimer > 0)
        return;
    ContainerRequestImage request = defaultMessageImage<MessageType::ContainerRequest>();
    const std::span<uint8_t> bytes(request);
    ByteWriter(bytes.subspan(kContainerRequestContainerOffset)).u32(hovered);
    bytes[kContainerRequestTakeOffset] = kActionHoverPreview;
    client->network.sendContainerRequest(request);
    // The wait restarts whether or not the send worked, and a change of hovered container does not
    // shorten it, so at most one preview goes out per half second.
    client->containerHoverRequestTimer = kHoverRequestInterval;
}

void updateContainerPanel(GameClient* client, float dt) {
    if (!client->containerPanelOpen) return;
    if (panelMustClose(client)) {
        resetPanel(client);
        return;
    }
    // Emptied while no take-all runs, so the next one starts with no row marked as asked for.
    if (!client->containerTakeAll) client->containerTakenItems.clear();
    const ContainerContentsImage& contents = shownContainerContents(client);
    const ContainerPageHead head = readContainerPageHead(contents);
    clearHoldFullHint(client);

    const bool ours = head.container == client->containerPanelId;
    const uint32_t pending = client->containerRequestPending;
    // An answer is new when its sequence differs from the last seen one. While a request is
    // pending, older answers are ignored: with 12 awaited, 11 is passed over and 12 or 13 is
    // taken. The signed difference copes with the counter wrapping.
    if (ours && head.sequence != client->containerSeenSequence &&
        (pending == 0 || head.sequence == pending ||
         static_cast<int32_t>(head.sequence - pending) > 0)) {
        if (!takeAnswer(client, contents, head)) return;
    }

    // Read again from the client because takeAnswer clears it. While it is set, neither a take-all
    // step nor a refresh runs, and after eight seconds the wait is given up.
    if (client->containerRequestPending != 0) {
        client->containerRequestAge += dt;
        if (client->containerRequestAge > kResponseTimeout) {
            client->containerRequestPending = 0;
            client->containerTakeAll = 0;
            client->containerStatusText = "COLLECTION RESPONSE DELAYED";
        }
        return;
    }
    if (client->containerTakeAll && ours) {
        stepTakeAll(client, contents, head);
        return;
    }
    // Counts idle time alone, as waiting and take-all steps return above. The refresh repeats the
    // shown page and takes nothing; page 0 is asked for while the answer at hand belongs to
    // another container.
    client->containerRefreshTimer += dt;
    if (client->containerRefreshTimer >= kRefreshSeconds) {
        client->containerRefreshTimer = 0;
        openContainer(client, ours ? head.page : 0, 0);
    }
}

// Releasing needs no target. Engaging needs a selected target that is locked and still among the
// contacts; then asteroids go to the mining lasers, containers get a hint, and the rest go to the
// weapons.
void engageSelectedTarget(GameClient* client, bool engage) {
    if (!worldInputAllowed(client)) return;
    if (!engage) {
        releaseWeapons(client);
        return;
    }
    const ContactRef target = client->selectedTarget;
    if (target.id == 0 || !isContactLocked(client, target) ||
        findContact(client, target) == nullptr)
        return;
    if (target.kind == kContactContainer) {
        postNotice(client, "CONTAINER · APPROACH AND OPEN", kHintNoticeSeconds);
        return;
    }
    if (target.kind == kContactAsteroid) {
        assignMiningLasers(client, target.id, true, true);
        return;
    }
    engageWeapons(client, target);
}

}  // namespace halcyra
