#pragma once
// client/: the floor every game subsystem stands on. It holds the one object with all client
// state and the plain records its members need; no behaviour beyond construction. A group's types
// live in a small header beside the code that owns them and are included here, so this file reads
// as the table of contents of the client's state.
// May include: the lower libraries (platform/, rules/, net/, update/), render/kit/, and the type
// headers of the game folders.
//
// The one object that holds all client state. The program entry builds it once; every subsystem
// receives it by pointer. Members are laid out in groups, in the order their owners expect them;
// each group's members arrive with the code that owns them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/active_ship_state.h"
#include "client/module_slot.h"
#include "client/pilot_knowledge.h"
#include "client/refit_modal_state.h"
#include "client/space_dust.h"
#include "client/text_field.h"
#include "frontend/casino/casino_ui_state.h"
#include "frontend/field_guide_pages.h"
#include "hud/chart/zone_backdrop_state.h"
#include "hud/comms/comms_state.h"
#include "hud/diagnostics/diagnostics_state.h"
#include "hud/targets/contact_list.h"
#include "hud/zone/zone_hud_texts.h"
#include "net/login/password_text.h"
#include "net/network_client.h"
#include "render/draw_target.h"
#include "render/kit/text_overlay.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_pipeline.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/panel_pointer.h"
#include "render/world/zone_region.h"
#include "render/world/zone_structures.h"
#include "rules/item_kinds.h"
#include "rules/item_record.h"
#include "rules/item_rolls.h"
#include "rules/ship_record.h"
#include "shell/audio_engine.h"
#include "shell/companion/companion_display.h"
#include "shell/frame_stats.h"
#include "shell/passkey_file.h"
#include "shell/routing/module_hotkeys.h"
#include "shell/settings.h"
#include "sim/combat/effects.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/projectiles.h"
#include "sim/events/bookmark_save_status.h"
#include "sim/events/own_pilot_record.h"
#include "sim/events/own_ship_state_sync.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/pose_correction.h"
#include "sim/missions/freighter_track.h"
#include "sim/modules/mining.h"
#include "sim/notices.h"

#include "sim/zones/salvage_containers.h"

#include "sim/collision/terrain_index.h"
#include "sim/combat/world_fields.h"
#include "sim/commands/station_commands.h"
#include "sim/events/zone_event_chat.h"
#include "sim/zones/world_hazards.h"
#include "sim/zones/zone_entity.h"
#include "sim/zones/zone_objects.h"
#include "sim/zones/zone_record.h"

namespace halcyra::platform {
struct Window;
struct GpuDevice;
struct GpuProgram;
struct GpuVertexBuffer;
struct GpuInputLayout;
struct GpuSampler;
struct GpuTexture;
}  // namespace halcyra::platform

namespace halcyra::update {
struct Manifest;
}  // namespace halcyra::update

namespace halcyra {

struct ShapePictures;

struct ManifestCheck;

struct GameClient {
    GameClient();
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    // Window and graphics device.
    platform::Window* hwnd = nullptr;
    int32_t clientWidth = 1280;
    int32_t clientHeight = 720;
    std::string startupError;
    platform::GpuDevice* device = nullptr;
    platform::GpuVertexBuffer* geometryVertexBuffer = nullptr;
    platform::GpuProgram* geometryProgram = nullptr;
    platform::GpuInputLayout* geometryInputLayout = nullptr;
    // The geometry batch's discs and rings: the shape stream beside the geometry vertices.
    platform::GpuVertexBuffer* shapeVertexBuffer = nullptr;
    platform::GpuInputLayout* shapeInputLayout = nullptr;
    platform::GpuVertexBuffer* spriteVertexBuffer = nullptr;
    platform::GpuProgram* spriteProgram = nullptr;
    platform::GpuInputLayout* spriteInputLayout = nullptr;
    platform::GpuSampler* spriteSampler = nullptr;
    platform::GpuSampler* nebulaSampler = nullptr;
    uint8_t warp = 0;            // the software rasteriser draws
    uint8_t doubleBuffered = 0;  // frames are shown by a buffer swap
    TextOverlay textOverlay;
    DrawTarget drawTarget;  // what the frame draws into; empty for the main window

    // Texture catalogue.
    TextureCatalog textures;

    // Frame lists.
    GeometryBatch geometryBatch;
    std::vector<SpriteVertex> scaffoldSprites;
    std::vector<Spark> sparks;
    std::vector<DebrisPiece> debris;
    std::vector<BlastRing> blastRings;
    std::vector<ExplosionFlash> explosionFlashes;
    std::vector<FlickerSpark> flickerSparks;
    std::vector<BeamEffect> beams;

    // World.
    std::array<ZoneEntity, kZoneEntitySlots> entities{};
    std::array<WorldPoint, kZoneBackdropPoints> backdropPoints{};
    std::array<DustMote, kDustMoteCount> dustMotes{};
    std::array<DebrisFleck, kDebrisFleckCount> debrisFlecks{};
    std::vector<LocalPickup> localPickups;
    std::vector<WorldObstacle> obstacles;
    std::vector<ZoneGate> gates;
    std::vector<TerrainTile> terrainTiles;
    std::vector<ZoneRecord> zones;  // 0-6 the layer zones, then zones reached through gates
    int32_t currentZoneKind = 0;    // the record the live zone belongs to; 0-6 name its layer
    uint64_t selectedGateIndex = UINT64_MAX;  // the gate the next gate transfer enters
    float zoneIntensity = 0;                  // -0.5 calm .. 0.5 hostile
    uint8_t unknownPortalFlag = 0;
    WorldPoint unknownPortalPoint;
    // Set whenever the terrain tiles may have changed (from construction on): the scaffold
    // backdrop then hashes the tiles once and rebuilds its pieces only when the hash differs.
    uint8_t backdropRefresh = 1;
    float arrivalFlashTimer = 0;
    std::mt19937 rng;
    float clientClock = 0.0f;
    uint8_t zoneBackdropIndex = 255;  // faction backdrop 0-5, else deep space
    uint8_t liveViewActive = 0;       // the companion's live view is being drawn
    WorldPoint liveViewCentre;        // where the companion's live view looks while it is drawn

    // The frame's modes and gates.
    uint8_t frontEndTransition = 0;
    uint8_t serverDisconnectScreen = 0;
    uint64_t pendingShipRecordAck = 0;  // a restored ship record awaits the server's word
    uint8_t layerTransferActive = 0;
    int32_t routeCalibration = -1;  // the running route calibration, -1 none
    float gateCooldown = 0.0f;
    float nexusDockRadius = 190.0f;
    WorldPoint forgeDockPoint{1.0e9f, 1.0e9f};  // none until a layout names a forge
    float forgeDockRadius = 0.0f;
    uint8_t tradingOutpostPresent = 0;
    WorldPoint tradingOutpostPoint;
    std::vector<PulseWave> pulseWaves;
    std::vector<EmpPulseRing> empPulseRings;
    std::vector<FieldZone> fieldZones;
    double travelledX = 0.0;  // the space dust drifts by the distance flown
    double travelledY = 0.0;

    // The own ship's systems and controls in flight.
    float shieldRepairLevel = 0.0f;
    float hullRepairLevel = 0.0f;
    uint8_t gunsFiring = 0;  // latched while any gun cycles
    uint8_t firedThisFrame = 0;
    std::array<ContactRef, 22> weaponTargets{};
    float setThrottle = 0.0f;    // 0-1
    float shownThrottle = 0.0f;  // the gauge follows the set throttle
    uint8_t thrustHeld = 0;
    uint8_t steerHeld = 0;
    float inputHoldTimer = 0.0f;
    uint8_t shieldsArmed = 1;
    uint8_t shieldsAwaitingClearance = 0;
    uint8_t recoveryRequested = 0;
    // A stay stopped inside a harmonic field: the server was told of it, its notice was shown.
    // Both clear on the first frame the ship flies again.
    uint8_t harmonicStopReported = 0;
    uint8_t harmonicStopNoticeShown = 0;
    // The own ship's weapon upgrade levels: each gun level adds 5 % to gun ranges, each missile
    // level 4 % to missile ranges.
    int32_t gunUpgradeLevel = 0;
    int32_t missileUpgradeLevel = 0;

    // Frame timers.
    float travelRequestCooldown = 0.0f;
    float waypointFlashTimer = 0.0f;
    float moduleBarTimer = 0.0f;
    float zoneTransitionEffectTimer = 0.0f;
    float muzzleFlashTimer = 0.0f;
    float dockAnimationTimer = 0.0f;
    float casinoDoorTimer = 0.0f;
    float zoneEventTimer = 0.0f;
    float fittingBusyTimer = 0.0f;
    float linkTimer = 0.0f;
    float screenFlashTimer = 0.0f;

    // Own ship and its interface state.
    int32_t killCount = 0;
    std::array<int32_t, 4> resourceAmounts{};  // thousandths of a unit, ALLOY first
    int32_t seekerShotCounter = 0;             // gun shots since the last automatic seeker
    float overchargeTimer = 0.0f;
    float phaseCloakLevel = 0.0f;  // 1 when engaged, drained by the simulation
    float phaseCloakDrainTimer = 0.0f;
    ShipMaxima shipMaxima;
    float speedFactor = 1.0f;
    float speedBonus = 0.0f;
    float cameraZoom = 0.36f;
    std::vector<ItemRecord> cargoEntries;  // the active ship's hold, in list order
    std::array<ModuleSlot, kModuleSlotCount> moduleSlots{};
    std::array<float, kModuleSlotCount> slotCooldowns{};
    std::array<float, kItemKindCount> kindCooldowns{};
    std::array<float, kModuleSlotCount> slotOvershoot{};
    ModuleHotkeyTable moduleHotkeys;
    uint8_t pilotGuideOpen = 0;
    uint8_t pilotGuideFlightTab = 1;
    int32_t pressedHudControl = -1;
    int32_t hotkeyRebindSlot = -1;
    std::string hotkeyPrompt;
    uint8_t shipInfoOpen = 0;
    int32_t refitCargoIndex = 0;
    int32_t selectedCargoEntry = 0;
    int32_t cargoListPage = 0;
    int32_t stationPage = 0;
    // The hangar page's bay grid: its page (clamped while drawn) and the selected entry (-1 none).
    int32_t hangarPage = 0;
    int32_t selectedHangarEntry = -1;
    // The shipyard page's design group (0 general, 1 gunships, 2 mining ships) and selected hull
    // class.
    int32_t shipyardGroup = 0;
    int32_t shipyardClass = 1;
    // The FORGE SHOP page: the selected stock slot, the category (0 all, 1 ammunition, 2 hull
    // plating), the pressed control (-1 none) and the one purchase in flight with the seconds
    // left before it is given up.
    int32_t forgeStockSlot = 0;
    int32_t forgeStockCategory = 0;
    int32_t forgeShopPressed = -1;
    uint8_t forgePurchasePending = 0;
    float forgePurchaseTimer = 0.0f;
    // The ship information overlay's pressed control (103 its close button), -1 none.
    int32_t shipPanelPressed = -1;
    // The vault grid's page (clamped where used) and the cargo grid's selected resource row
    // (-1 none).
    int32_t vaultListPage = 0;
    int32_t selectedResourceRow = -1;
    int32_t refitTargetSlot = -1;
    float refitFlashTimer = 0.0f;
    float shipyardActionTimer = 0.0f;
    uint8_t pendingShipyardAction = 255;
    uint8_t pendingShipyardItemKind = 255;
    PilotKnowledge pilotKnowledge;

    // The pilot's stored assets as the server last sent them.
    PilotStorage pilotStorage;

    // Vault and station state.
    uint64_t vaultViewHash = 0;
    uint8_t pilotStorageReceived = 0;
    int32_t selectedVaultEntry = 0;
    int32_t itemMenuState = -1;    // the item action menu: -1 closed, else the kind of entry
    float itemMenuDelay = 0.0f;    // the chosen entry blinks this long before it runs
    int32_t itemMenuItem = -1;     // the item the menu was opened on
    int32_t itemMenuAction = -1;   // the chosen entry
    int32_t itemMenuQuantity = 0;  // the selected quantity a resource move takes
    float itemMenuOriginX = 0.0f;  // the menu's top-left corner in pixels
    float itemMenuOriginY = 0.0f;
    WorldPoint nexusDockPoint{620.0f, -340.0f};  // the live zone's station
    uint8_t docked = 0;
    uint8_t inAlienWreckageField = 0;
    uint8_t inCasino = 0;
    // The casino's page, pressed control, chip, buy-in, keno picks and menus; the comms panel
    // over it and the raise amount being typed are further down beside the comms window.
    CasinoTab casinoTab = CasinoTab::Lobby;
    int32_t pressedCasinoControl = -1;
    uint32_t casinoChipValue = kInitialCasinoChip;
    uint32_t holdemBuyIn = kInitialHoldemBuyIn;
    uint8_t kenoQuickPickCount = kInitialKenoQuickPick;
    std::array<uint8_t, 10> kenoPicks{};  // in the order picked, the rest 0
    uint8_t kenoPickCount = 0;
    uint8_t kenoPickMenuOpen = 0;
    DerbyShownProgress derbyShown;

    AudioEngine audio;
    NetworkClient network;
    PoseCorrection poseCorrection;

    // Frame statistics.
    FrameTimeStats frameStats;
    FrameTimeSummary frameSummary;
    uint8_t frameSummaryReady = 0;
    float presentMs = 0.0f;

    // Title, files and the device passkey.
    std::string windowTitle;
    std::filesystem::path settingsPath;
    SettingsFileState settingsFile;
    std::filesystem::path passkeyPath;
    DevicePasskey devicePasskey;

    // Text fields and login.
    TextFieldSpec pilotNameField = makeTextField(16, TextFieldPilotName);
    TextFieldSpec squadNumberField = makeTextField(4, TextFieldDigits);
    int32_t systemFeedScroll = 0;  // lines scrolled back from the newest; 0 shows the newest
    std::string pilotNameText;
    std::string savedPilotName;
    std::string loginMessage;
    std::string chatDraft;
    std::string squadNumberText;
    std::string squadEditText;

    // Feeds and front end.
    std::vector<SystemFeedEntry> systemFeed;  // oldest first
    float systemFeedShowTimer = 0.0f;         // the feed shows while above 0, opened or not
    uint8_t outOfWorld = 1;                   // the client starts on the out-of-world screens
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    uint8_t commsInputOpen = 0;
    uint8_t squadDialogOpen = 0;
    // The connection to the game server was started: online play, in which the server runs the
    // zone and the client shows it; clear, the client runs its own local universe.
    uint8_t networkStarted = 0;
    uint8_t frontScreen = 0;
    uint8_t soundEnabled = 1;
    int32_t frontEndState = 0;
    int32_t loginFormMode = 2;
    uint8_t escortMode = 0;
    uint8_t escortInstance = 0;  // the zone entered is an escort mission instance

    // Login, missions and the hangar store.
    uint32_t zoneInstanceId = 0;
    uint32_t hangarStoreRequestId = 0;
    float hangarStoreTimer = 0.0f;
    uint8_t hangarStoreInFlight = 0;
    uint8_t hangarStoreFailed = 0;
    uint8_t hangarStoreSilent = 0;
    uint8_t hangarStoreRetry = 0;
    uint8_t exitAfterHangarStore = 0;
    uint8_t signOutAfterHangarStore = 0;
    std::array<uint8_t, 4> designDigits{};  // 0-2 each
    uint8_t activeShipClass = 0;
    uint8_t resizePending = 0;
    int32_t lastSwapChainError = 0;
    float escortCameraZoom = 0.36f;
    uint8_t escortFollowActive = 0;  // the escort camera holds `escortFollowPoint`
    WorldPoint escortFollowPoint;

    // Hotkeys, guides and panels.
    ModuleHotkeyTable legacyHotkeys;
    uint8_t legacyHotkeysKept = 0;
    std::string legacyHotkeysText;
    uint8_t fieldGuideOpen = 0;
    uint8_t returnToFieldGuide = 0;
    int32_t fieldGuidePage = 0;
    int32_t guidePressed = -1;
    float fieldGuideOpenTimer = 0.0f;
    FieldGuideTextPages fieldGuideTextPages;
    uint8_t cargoFilterMask = 63;
    uint8_t vaultFilterMask = 63;
    uint8_t cargoFilterDropdownOpen = 0;
    int32_t pressedInventoryAction = -1;
    int32_t selectedQuantity = 1;
    int64_t pressedCargoHash = -1;
    int64_t pressedEntryKey = -1;
    uint8_t actionPopupOpen = 0;
    float actionPopupX = 0.0f;  // the popup's corner as fractions of the letterbox
    float actionPopupY = 0.0f;
    uint32_t pendingCargoActionId = 0;
    float pendingCargoActionTimer = 0.0f;
    std::string noticeText;
    float noticeTimer = 0.0f;  // the current notice shows while above 0
    std::string cargoActionSuccessText;
    int32_t renameHangarIndex = -2;  // -2 the active ship, 0-15 a hangar entry
    uint32_t renameShipId = 0;
    std::string shipNameText;
    uint8_t namingNewShip = 0;
    uint8_t newShipTransactionKind = 0;
    uint16_t newShipTransactionIndex = 0;
    // Its invalid flag marks a confirm that found no name; every edit clears it.
    TextFieldSpec shipNameField = makeTextField(23, TextFieldPrintable);
    uint8_t cashSaleMode = 0;
    uint32_t pendingSaleId = 0;
    float pendingSaleTimer = 0.0f;
    int32_t saleIndex = -1;
    uint8_t saleIsShip = 0;
    uint64_t saleHash = 0;
    uint64_t saleValue = 0;
    std::string saleTitle;
    uint8_t saleShipHasCargo = 0;
    std::string saleAmountLine;  // the confirmation's amount line, kept so a frame allocates none
    // The prepared cash-sale order; its item record is the stack chosen for sale.
    MarketOrderImage saleOrderImage = defaultMessageImage<MessageType::MarketOrder>();
    // The active ship's system bays (the stock systems of the first hull until the server's ship
    // arrives) and its power settings.
    std::array<ItemRecord, kSystemBayCount> shipSystems = makeStockShipSystems(1);
    PowerPrioritySettings powerPriority;
    uint8_t gameMenuFlag = 0;
    int32_t knowledgeTab = 0;
    int32_t gameMenuPressed = -1;
    int32_t knowledgeFactionFilter = -1;      // -1 every layer, else the faction row 0-5
    int32_t knowledgeBandFilter = 0;          // 0 every band, else 1, 2, 3, 4, 5 or 8
    int32_t knowledgeSectorFilter = 0;        // 0 every class, else SECURE ... HOSTILE as 1-4
    std::array<int32_t, 3> knowledgePages{};  // the page shown on each tab
    std::string knowledgeQuantityText = "100";
    uint8_t spectatorView = 0;
    float spectatorScale = 0.09f;  // pixels per world unit of the fixed overview
    WorldPoint spectatorCentre;
    uint8_t undockRequested = 0;
    // The ammunition the workshop keeps aboard, and which of the two it produces (1 missiles,
    // 2 slugs).
    uint16_t missileReserve = 600;
    uint16_t slugReserve = 1000;
    uint8_t ammunitionFlags = 0;

    // Flight control and autopilot.
    AutopilotState autopilot;
    // Controls that were on when a transition masked the controls; each stays off until it has
    // left the control word once.
    uint16_t heldControlMask = 0;
    uint8_t controlTransition = 0;       // a transit start or a closing modal masks the controls
    uint8_t serverNavigationActive = 0;  // a server-side navigation this client started
    std::vector<SensorContact> localContacts;   // the sensors' list while the client runs the zone
    std::vector<SensorContact> serverContacts;  // the server's list, copied by the network step
    // The zone transfer a transit starts: stage (0 none, 1-7), stage timer, kind (0 through the
    // selected gate, 1 to a local zone) and target local zone (-1 none).
    int32_t zoneTransitionState = 0;
    float zoneTransitionTimer = 0.0f;
    uint8_t zoneTransitionKind = 0;
    int32_t zoneTransitionTarget = -1;
    uint8_t transitionFromCalibration = 0;  // a finished route calibration started the transfer

    // Container panel, charts and the update check.
    uint8_t zoneChartOpen = 0;
    uint8_t uplinkFailureScreen = 0;
    TextFieldSpec chartTextField = makeTextField(32, TextFieldPrintable);
    // Shared with the check's worker thread, which may outlive the screen that started it.
    std::shared_ptr<ManifestCheck> manifestCheck;
    // Where the game's own update checks fetch the manifest; null asks the built-in address.
    bool (*manifestFetch)(update::Manifest& manifest, std::string& error) = nullptr;

    // Market and trade: the snapshot flag, CONFIRM TRADE with its draft and question, the order
    // side and resource, the open list (0 none, 1 type, 2 rarity, 3 sort) and the pressed control.
    uint8_t marketStatePresent = 0;
    uint8_t tradeOrderOpen = 0;
    uint8_t tradeBuyMode = 1;
    int32_t tradeResource = 0;
    int32_t marketDropdown = 0;
    int32_t marketPressedControl = -1;
    MarketOrderImage tradeOrderImage = defaultMessageImage<MessageType::MarketOrder>();
    std::string tradeConfirmText;

    // Control lock and the frozen frame.
    float controlLockCountdown = 0.0f;
    WorldPoint controlLockViewPoint;  // the view stays here while the countdown runs

    CompanionDisplay companion;

    // Connection and login: the login flags, the typed password and the uplink-failure screen.
    PasswordText passwordText;  // wiped on every reset, Backspace and exit
    uint8_t loginPending = 0;
    uint8_t passkeyLoginPending = 0;
    uint8_t autoPasskeyLogin = 0;
    uint8_t uplinkReconnecting = 0;
    uint8_t wasOnline = 0;
    int32_t lastDisconnectCount = 0;
    // The uplink failure screen's message (a disconnect's reason, the version refusal, an aborted
    // transfer), which also decides its title, and its status line. Its pressed button is the
    // zone chart's `pressedChartButton`.
    std::string uplinkDetail;
    std::string uplinkStatus;

    // Wrecks and loot: ids for salvage containers and the loot each one holds, by container id.
    uint32_t pickupIdCounter = 0;  // incremented before each use, so ids start at 1
    std::unordered_map<int32_t, std::vector<LocalPickup>> containerContents;

    // Module activation, the module bar and target locking.
    uint8_t trainingArenaActive = 0;    // the server's training arena holds the own ship
    float arenaOrientationSeconds = 0;  // combat abilities stay offline while above 0
    std::array<MiningLaserState, kModuleSlotCount> miningLasers{};
    // The asteroid the client asked to mine; once a laser cuts it, it becomes the autopilot's
    // mining focus.
    uint32_t pendingMiningTarget = 0;
    uint8_t ammunitionWorkshopOpen = 0;
    int32_t ammunitionWorkshopRow = -1;
    uint16_t ammunitionStockTarget = 0;  // the stock target being edited
    int32_t ammunitionStockSelection = -1;
    // Each kind's production as the server reports it, missiles then slugs: its status (1
    // fabricating, 2 stock complete, 3 paused for the capacitor reserve, 4 paused with the hold
    // full, 5 module unavailable, any other value off) and the fraction of the current cycle done.
    // Both come with the server's OwnShipState.
    std::array<uint8_t, 2> ammunitionProductionStatus{};
    std::array<float, 2> ammunitionCycleProgress{};
    std::vector<ContactRef> lockedTargets;    // in card order, at most the sensor capacity
    std::vector<ContactRef> sentTargetLocks;  // the list the server was last sent
    ContactRef selectedTarget;                // the top target card; id 0 none
    ContactRef menuTarget;                    // the contact the target menu is open on
    std::array<int32_t, kModuleSlotCount> slotRequestState{};  // +1 engage, -1 release in flight
    std::array<ContactRef, kModuleSlotCount> slotRequestedTarget{};
    std::array<float, kModuleSlotCount> slotFeedbackTimer{};  // the module bar flashes the slot
    uint64_t lockContactListKey = 0;  // which contact list the locks were taken from

    // Weapon fire, gun shots, projectiles and homing missiles.
    std::vector<Shot> shots;
    std::vector<Projectile> projectiles;
    std::vector<HomingMissile> homingMissiles;
    int32_t ownWeaponDamageKind = 0;  // the damage kind the own ship's shots carry
    // The server's weapon status as last applied, per slot: the retry wait after a stop, the
    // slot revision, and a target asked for but not yet confirmed with its wait.
    std::array<float, kModuleSlotCount> weaponRetryTimers{};
    std::array<float, kModuleSlotCount> weaponSlotRevisions{};
    std::array<float, kModuleSlotCount> weaponPendingTimers{};
    std::array<ContactRef, kModuleSlotCount> weaponPendingTargets{};
    uint32_t appliedWeaponStatusSequence = 0;
    // The module bar's full cooldown of each kind, raised by every local shot.
    std::array<float, kItemKindCount> kindCooldownMaxima{};
    // Attack orders on a faction ship held for the pilot's "ATTACK FACTION SHIP?" answer, the
    // zone instance they were given in, the target the pilot last confirmed, and the dialog.
    std::vector<TargetLockRequestImage> pendingFactionAttacks;
    uint32_t factionAttackZoneInstance = 0;
    ContactRef confirmedFactionTarget;
    uint8_t wasInFactionJurisdiction = 0;
    int32_t factionAttackSelection = -1;
    uint8_t factionAttackDialogOpen = 0;
    uint8_t factionAttackDialogPressed = 0;

    // Zone events: the server layout the world was last built from (the held instance is
    // `zoneInstanceId`), and the layout revision its sites were copied at.
    uint32_t heldLayoutId = 0;
    uint32_t heldLayoutRevision = 0;

    // Network step: link quality, the balance watch, other pilots' shield-hit flashes, the ship
    // record acknowledgement (its token is pendingShipRecordAck), the rest of the hangar store
    // state, the transit request in flight, the login flags and form, the cargo response, and the
    // server's own-ship state as last taken over, the uplink failure lines and the bookmark save.
    int32_t linkQuality = 0;  // 0 good, 1 degraded, 2 poor
    float linkBadSeconds = 0.0f;
    float linkGoodSeconds = 0.0f;
    uint64_t lastBurstBalance = 0;
    uint8_t lastBurstBalanceKnown = 0;
    std::unordered_map<uint32_t, float> hitFlashTimers;     // pilot id -> seconds left
    std::unordered_map<uint32_t, float> pilotShieldMemory;  // pilot id -> last shield value
    uint32_t shipRecordAckSequence = 0;  // the zone snapshot sequence when the ship was restored
    float shipRecordAckTimer = 0.0f;
    uint8_t shipRecordAckSent = 0;
    float hangarStoreDelay = 0.0f;
    uint8_t hangarStoreConfirmed = 0;
    uint32_t pendingTransitRequestId = 0;
    uint32_t pendingTransitInstance = 0;
    float transitCooldown = 0.0f;
    TextFieldSpec passwordField = makeTextField(kMaxPasswordLength, TextFieldPrintable, 1);
    std::string cargoActionPendingText;
    std::string cargoStatusText;
    uint8_t escortLobbyReady = 0;  // the own ready flag of the escort lobby
    OwnShipStateImage ownShipState = defaultMessageImage<MessageType::OwnShipState>();
    uint32_t lastOwnShipStateSequence = 0;
    float ownShipStateAge = 0.0f;
    AutopilotEcho autopilotEcho;
    uint8_t logoutComplete = 0;
    BookmarkSaveStatus bookmarkSaveStatus;

    // Frame composer, world markers and sensor scope: the frozen picture of a finished escort
    // mission, the world marks' client values, the panel gates of the frame and the pass trace
    // tests read (filled only while `tracePasses` is set).
    platform::GpuTexture* frozenFrame = nullptr;
    uint8_t riftDepth = 0;  // 0 outside a rift
    ZoneHudTexts zoneHudTexts;
    WorldPoint factionBasePoint;
    float factionBaseRadius = 0.0f;  // no base at 0 or less
    std::vector<WorldPoint> zoneMarkerPoints;
    int32_t shipPanelPage = 0;  // 0 details, 1 systems, else the vault
    uint8_t drawingShipPanel = 0;
    uint8_t astronavOpen = 0;
    uint8_t headingPicked = 0;  // a heading has been picked on the chart
    int32_t screenTab = 0;
    float dockingCountdown = 0.0f;
    float screenFadeLevel = 0.0f;
    std::string screenFadeText;
    uint8_t tracePasses = 0;
    std::vector<const char*> passTrace;

    // Panel hit tests and pointer handlers: the panel states their rectangles and handlers read.
    uint8_t hangarShipListMode = 0;
    int32_t astronavSelection = -1;  // the layer picked on the Astronav, -1 none
    uint8_t containerPanelOpen = 0;  // the salvage container panel
    uint8_t overlayPanelOpen = 0;
    uint8_t diagnosticsOpen = 0;
    DiagnosticsText diagnosticsText;  // the overlay's lines as last built
    float blackHoleBannerTimer = 0.0f;
    uint32_t spectatorFollowPilot = 0;  // the pilot the overview follows, 0 none
    uint8_t systemFeedOpened = 0;       // opened by the pilot; it also shows while its timer runs
    Vec2 menuAnchor{0.5f, 0.5f};        // the target menu's centre, fractions of the letterbox
    uint8_t rangeSubmenuOpen = 0;       // the target menu shows its range presets
    uint8_t inspectOpen = 0;            // the target menu shows the sensor inspection card
    uint8_t rangeEditing = 0;           // the target menu's range is being typed
    float customRange = 1000.0f;        // the target menu's range, 100-20000
    int32_t targetListScroll = 0;       // first row shown of the nearby-target list
    uint8_t filterMenuOpen = 0;         // the nearby-target list's filter menu
    uint8_t contactFilterMask = 31;     // contact categories the nearby-target list shows
    // The nearby-target list's presses, completed at the release: a row's lock strip (and
    // whether its contact was the selected target then), and a lock card or a locked row.
    ContactRef pressedRowRef;
    uint8_t pressedRowWasSelected = 0;
    ContactRef pressedLockRef;
    // The target menu's range page: its command (1 approach, 6 follow, 2 orbit) and the stored
    // range of each of the three; the SENSOR INSPECT card's request and its refresh countdown.
    NavMode rangeNavMode = NavOrbit;
    std::array<float, 3> modeRanges{1000.0f, 1000.0f, 1000.0f};
    float inspectRefreshTimer = 0.0f;
    uint32_t inspectRequestId = 0;
    uint8_t navPanelExpanded = 0;     // the NAV SYSTEM panel is unfolded
    uint8_t navPanelDragTouched = 0;  // the pilot steers by hand on the NAV panel
    float navSliderValue = 0.0f;      // the throttle last picked on the NAV slider
    uint8_t companionPass = 0;        // the companion window draws or handles input
    uint8_t mouseSteeringSuppressed = 0;
    HeadingPopup headingPopup;
    uint8_t chartLeftPressed = 0;
    uint8_t chartRightPressed = 0;
    int32_t pressedChartButton = -1;  // the zone chart command pressed, -1 none
    int32_t commsPressedPart = -1;    // the communications window part pressed, -1 none

    // Own-ship weapon fire and the terrain broad phase.
    uint8_t ownFireCommand = 0;  // the pilot gives the fire command this frame
    TerrainIndex terrainIndex;   // rebuilt whenever terrainTiles is built or replaced

    // Own-ship reconciliation and the server key setting. The inputs flown again from the
    // server's pose (kept for their room), the corrections counted and the last one measured,
    // the shields of the previous own-pilot record, and what that record said of the squad and
    // the training grounds (the grounds themselves are `trainingArenaActive` and
    // `arenaOrientationSeconds`).
    std::vector<ReplayStep> replaySteps;
    CorrectionCounts correctionCounts;
    CorrectionError correctionError;
    float lastOwnShields = 0.0f;
    uint16_t squadNumber = 0;      // 0 none
    uint8_t trainingSparring = 0;  // against a duelist; else a free-for-all
    float trainingExitSeconds = 0.0f;
    // The `server_public_key` setting as the file held it (empty: the built-in key), written
    // back by every save.
    std::string serverPublicKeyText;

    // World and ship drawing: the training grounds' turrets and ring-out strikes, and the
    // landmark points the world pass draws.
    uint8_t trainingMode = 0;                 // 0 none, 1 or 2 (free-for-all)
    std::vector<float> boundaryTurretAngles;  // by turret of the training grounds layout
    std::vector<RingOutStrike> ringOutStrikes;
    WorldPoint casinoPoint;  // the casino station of the chamber zone
    // Where an escort convoy loads its cargo and where it delivers, until the escort zone's
    // sites say otherwise.
    WorldPoint escortPickupPoint{-20520.0f, 0.0f};
    WorldPoint escortDeliveryPoint{20520.0f, 0.0f};
    std::vector<WorldPoint> midwayBasePoints;

    // Player commands: the dock cooldown, the container requests with the local container answer,
    // the structure depot, the trade awaited, the panels Escape closes and the refused close.
    float dockCooldown = 0.0f;  // counted down by the frame
    uint32_t containerPanelId = 0;
    // The row a right-click picked for COLLECT (0 none), drawn at the collect point (fractions of
    // the letterbox); the row last taken or chosen, drawn highlighted; what the last press hit.
    uint32_t containerSelectedRow = 0;
    uint32_t containerTakenRow = 0;
    float collectButtonX = 0.0f;
    float collectButtonY = 0.0f;
    uint32_t containerPressedValue = 0;
    uint32_t containerPressedPanel = 0;
    uint32_t containerRequestPending = 0;  // request id, or the local answer's sequence
    uint8_t containerTakeAll = 0;
    std::string containerStatusText;
    uint32_t containerRequestRow = 0;  // the row asked for, 0 a page view
    float containerRequestAge = 0.0f;
    uint32_t burstTakeRequestId = 0;  // one BURST take at a time
    uint8_t containerTakeIsBurst = 0;
    ContainerContentsImage localContainerContents =
        defaultMessageImage<MessageType::ContainerContents>();
    uint32_t localContainerSequence = 0;
    uint32_t localZoneInstance = 0;
    // The depot request in flight (its id, 0 none) and how long it has waited; the countdown to
    // the next board refresh.
    uint8_t depotListReceived = 0;  // the depot board (forgeJobStatus) is held
    uint32_t depotRequestPending = 0;
    float depotRequestAge = 0.0f;
    float depotRequestTimer = 0.0f;
    std::string depotStatusText;
    uint32_t pendingMarketRequestId = 0;
    std::string marketStatusText;
    // A close request refused while in the world; a second one within 5 s closes anyway.
    uint8_t closeRefused = 0;
    float closeRefusedClock = 0.0f;

    // Market, forge and escort lobby: the held market listing with the market query prepared
    // from it, the forge warning last announced, the depot's held job status, and the front-end
    // state of the mode and escort lobbies.
    uint8_t marketOpen = 0;  // docked at the trading outpost since the last frame
    MessageImage<MessageType::MarketUpdate> marketState{};  // valid while marketStatePresent
    MarketOrderImage marketOrderImage = defaultMessageImage<MessageType::MarketOrder>();
    float marketRequestWait = 0.0f;   // seconds the pending market order has waited
    float marketRefreshTimer = 0.0f;  // the next market query when at or below 0
    int32_t marketTab = 0;            // the order mode; 2 asks for the pilot's own listings
    int32_t marketSelectedRow = -1;
    uint64_t marketSelectedListingId = 0;
    std::string marketSearchText;
    uint8_t forgeWarningLevel = 0;  // 0 none, 1 visitor, 2 warning guns, 3 lethal rail
    uint32_t forgeWarningInstance = 0;
    // The depot board of this visit, read through sim/station_steps/depot_board_step.h; valid while
    // depotListReceived.
    MessageImage<MessageType::ForgeJobStatus> forgeJobStatus{};
    float forgeJobStatusAge = 0.0f;  // seconds since the held board arrived
    uint32_t depotSiteId = 0;        // the dockable structure of the visit, 0 none
    int32_t depotPressedService = -1;
    int32_t modeChoice = 0;  // the mode lobby's choice, 0-3
    uint8_t nameEditorActive = 0;
    uint8_t loginRequested = 0;

    // Server results: the last storage update's sequence and cargo hash, the docked action the
    // fitting result answers, the restated ship's per-kind values, the uplink arrival, the hangar
    // sync, and the training result the arena display shows.
    uint32_t lastStorageSequence = 0;
    uint64_t storageCargoHash = 0;
    std::array<int32_t, 10> shipKindValues{};
    uint8_t uplinkArrival = 0;  // the ship arrived docked through the pilot uplink
    uint8_t hangarSyncPending = 0;
    uint8_t trainingVictory = 0;
    uint8_t trainingRingOut = 0;  // eliminated at the free-for-all border

    // Transfer and docking: whether the offline zone switch of a transfer succeeded and where the
    // unknown portal returns the ship to.
    uint8_t zoneTransitionSucceeded = 0;
    WorldPoint portalReturnPoint;

    // Travel and navigation: the phase jump record (the pending request is
    // `serverNavigationActive`), the route calibration (its target is `routeCalibration`), the
    // waypoint, the bookmark editor (its request is `bookmarkSaveStatus`) and the typed range.
    float navRequestAge = 0.0f;
    float jumpStateTimeLeft = 0.0f;
    float jumpTimeSinceReport = 0.0f;
    uint8_t lastJumpState = 0;
    uint32_t lastJumpSequence = 0;
    int32_t calibrationOrigin = -1;
    float calibrationCountdown = 0.0f;
    int32_t calibrationNextAnnouncement = 0;
    uint8_t calibrationCancelSent = 0;
    uint32_t calibrationStatusSequence = 0;
    float calibrationTimeSinceStatus = 0.0f;
    float calibrationStatusElapsed = 0.0f;
    std::string transferStatusText;
    float transferStatusTimer = 0.0f;
    int32_t transferStatusLayer = -1;
    uint8_t sameLayerTransfer = 0;
    uint8_t waypointSet = 0;
    int32_t waypointId = 0;
    uint32_t waypointZoneInstance = 0;
    WorldPoint waypointPosition;
    std::string waypointName;
    int32_t selectedBookmarkSlot = -1;  // the waypoint's bookmark slot 0-31, -1 none
    uint8_t bookmarkDialogOpen = 0;
    std::string bookmarkNameText;
    int32_t bookmarkEditorSlot = -1;
    uint8_t bookmarkNameEmpty = 0;
    std::string rangeEntryText;
    uint8_t rangeEntryInvalid = 0;

    // Mining and salvage containers: the mining panel's asteroid and flag, the floating mining
    // lines and beams, the salvage share the zone generator sets for wreckage, the local contact
    // list's revision and instance, and the container panel's and hover card's states.
    uint32_t selectedAsteroid = 0;
    uint8_t miningPanelOpen = 0;
    Vec2 miningPanelPosition{0.38f, 0.42f};  // top-left corner, fractions of the letterbox
    std::vector<MiningText> miningTexts;     // at most kMiningTextLimit, oldest first
    std::vector<MiningBeam> miningBeams;
    float zoneSalvageFactor = 0.0f;
    uint32_t localContactRevision = 0;
    uint32_t localContactInstance = 0;
    float containerRefreshTimer = 0.0f;
    uint32_t containerSeenSequence = 0;
    std::vector<uint32_t> containerTakenItems;  // the rows a take-all has asked for
    int64_t containerHoldFullUnits = -1;        // cargo units at a "hold full" answer, -1 none
    RefusedContainerRow containerRefusedRow;
    uint8_t containerRefusedRowHeld = 0;
    uint32_t hoveredContainer = 0;
    float containerHoverTime = 0.0f;
    float containerHoverRequestTimer = 0.0f;
    uint32_t containerHoverInstance = 0;

    // Zone events: announced raider ships, the replicated ships' last shields, award popups,
    // the black-hole banner and the jump-arrival effect.
    struct AwardPopup {
        std::string text;
        float age = 0.0f;
        int32_t count = 1;
    };
    std::unordered_map<uint32_t, uint8_t> announcedShipIds;
    std::unordered_map<uint32_t, float> replicatedShieldMemory;  // ship id -> last shields
    std::vector<AwardPopup> awardPopups;                         // at most 8, oldest first
    std::string blackHoleBannerText;
    uint8_t jumpArrivalEffect = 0;
    std::vector<ChatLine> chatLog;                // at most 100, oldest first
    std::vector<std::string> chatDirectPartners;  // direct partners, newest first, at most 8
    // The comms window beside its draft, channel, target, log and flags named chat* and comms*
    // elsewhere here (`swallowNextChar` is its suppress-next-Enter): the attachment menu, the
    // casino state the channel rules last saw, the casino's chat panel, the location attached to
    // the next line and the chips of the last drawn log.
    uint8_t commsAttachmentMenuOpen = 0;
    uint8_t commsLastSeenCasino = 0;
    uint8_t casinoCommsOpen = 0;
    SharedLocation commsOutgoingAttachment{};
    std::vector<CommsLocationChip> commsLocationChips;

    // Frame timers, hazards, the training grounds, shields and station commands: the pilot flags
    // kept in step with the server, the spectator view's follow mode and selection, the heading
    // held while the control lock runs, the SHIP SYSTEMS selection, the mission upgrade panel and
    // the leave request's result.
    PilotFlagSync pilotFlagSync;
    uint8_t spectatorFollowShips = 0;  // follow a replicated ship rather than a zone pilot
    int32_t spectatorSelection = -1;
    float controlLockHeading = 0.0f;
    ShipSystemsSelection shipSystemsSelection;
    SlotChooserState slotChooser;    // the equipment slot chooser and its comparison card
    uint8_t missionUpgradeOpen = 0;  // the MISSION UPGRADE panel is up in flight
    uint8_t returnRequested = 0;     // the return after a finished run has been asked for

    // Out-of-world screen, display menu and update banner: the login panel's pressed button (0
    // primary, 1 secondary, -1 none) and the front-end state it went down in, the character an
    // Enter leaves behind, each window's pressed display button, and the in-game update check's
    // outcome flags (a server demand is remembered for the rest of the run).
    int32_t pressedFrontButton = -1;
    int32_t pressFrontEndState = 0;
    uint8_t swallowNextChar = 0;
    int32_t mainWindowButtonPressed = -1;
    int32_t companionWindowButtonPressed = -1;
    uint8_t newerReleaseAvailable = 0;
    uint8_t reloginAfterCheck = 0;
    uint8_t serverDemandedUpdate = 0;
    // Field guide, squad dialog, login step and world input: the squad dialog's held button, the
    // press records of the world's press handlers (-1 none, -2 a press spent closing a menu), the
    // login panel's press with the front-end state it was made in, and the quantity picker's
    // remembered entry key and cargo hash.
    int32_t pressedSquadButton = -1;
    int32_t pressedCargoFilterEntry = -1;
    int32_t navDragPart = -1;
    int32_t pressedTopBarButton = -1;
    int32_t quantityEntryKey = -1;
    uint64_t quantityCargoHash = 0;
    // Zone events, docking and escort (rest): the snapshot object revision the world copied, the
    // escort freighter's hit flash, the zone chart's location list page and the chat line picked.
    uint32_t heldSnapshotRevision = 0;
    float freighterHitFlash = 0.0f;
    FreighterTrack freighterTrack;
    int32_t zoneListPage = 0;         // may lie beyond the list after it shrank
    uint32_t selectedChatLineId = 0;  // 0 none
    // Input routing: the open states and pressed controls of the routed layers, the floating
    // panels' pointer capture, the window buttons and the drags of the world view.
    int32_t confirmPressed = -1;
    uint8_t saleConfirmOpen = 0;
    int32_t salePressed = -1;
    int32_t itemMenuPressed = -1;
    uint8_t shipNameDialogOpen = 0;
    // The rename button held: hangar entry + 10 for a stored ship, 8 for the active ship; while
    // the naming dialog is open, its control (0 close, 1 name field, 2 confirm). -1 none.
    int32_t pressedRenameControl = -1;
    uint8_t activePilotsOpen = 0;
    uint8_t activePilotsCloseArmed = 0;
    int32_t ammoPressed = -1;
    uint8_t cancelPressed = 0;
    uint8_t headingPopupOpen = 0;  // the nav panel's heading popup and its typed entry
    uint8_t headingEntryActive = 0;
    uint8_t headingEntryInvalid = 0;
    std::string headingEntryText;
    uint8_t missionResultOpen = 0;
    int32_t pointerCaptureKind =
        0;  // 1 target menu, 2 mining, 3 filter, 4 chart popup, 5 container
    uint8_t swallowRightRelease = 0;
    uint8_t miningDrag = 0;
    int32_t astronavPressed = -1;
    int32_t dockBarPressed = -1;
    int32_t escortLobbyPressedRow = -1;
    uint8_t storeShipPressed = 0;
    int32_t dockMenuPressed = -1;
    int32_t stationListPressed = -1;
    int32_t shipSystemsPressed = -1;
    int32_t shipOverviewPressed = -1;
    uint64_t shipOverviewPressHash = 0;  // the loadout when the overview control was pressed
    uint8_t systemFeedDragging = 0;
    float systemFeedGrabOffset = 0.0f;
    int32_t moduleBarScroll = 0;
    int32_t chartPressX = 0;
    int32_t chartPressY = 0;
    uint32_t chartPressInstance = 0;
    uint8_t spectatorPanning = 0;
    int32_t spectatorBarPressed = -1;
    int32_t panLastX = 0;
    int32_t panLastY = 0;
    uint8_t commsCollapsedByPlayer = 0;
    uint8_t chatChannel = 0;
    std::string chatDirectTarget;
    uint8_t raiseAmountEditing = 0;
    std::string raiseAmountText;
    uint8_t loginErrorShown = 0;
    uint8_t frontNoticeShown = 0;
    std::string tradeQuantityText = "1000";
    std::string tradePriceText = "1000";
    TextFieldSpec marketSearchField = makeTextField(47, TextFieldPrintable);
    TextFieldSpec tradeQuantityField = makeTextField(6, TextFieldDigits);
    TextFieldSpec tradePriceField = makeTextField(10, TextFieldDigits);
    int32_t containerPressedPart = -1;
    int32_t menuPressedItem = -1;
    int32_t pressedFilterItem = -1;
    int32_t marketListPage = 0;
    int32_t carriedItemsPage = 0;
    // Ship overview: the chosen category (-1 the category cards; 5 WEAPONS, whose cards are the
    // hardpoints a drag exchanges).
    int32_t shipOverviewTab = -1;
    // Its page of rows, the selected row of the category (clamped where used) and the fitted slot
    // that row stands for (-1 a system row or none).
    int32_t shipOverviewPage = 0;
    int32_t shipOverviewRow = 0;
    int32_t shipOverviewModuleSlot = -1;
    // Key commands, hotkeys and the companion window: the chat channel and its list, the
    // character of a key that already acted, the dialogs the game menu waits for, the docked lists'
    // edit, drag and two-way choice, the game menu's entry, the ACTIVE PILOTS screen and the main
    // window's full screen.
    uint8_t commsChannelMenuOpen = 0;
    int32_t listEditIndex = -1;
    int32_t listDragIndex = -1;
    int32_t dockedListChoice = 0;
    int32_t gameMenuSelection = -1;
    uint8_t mainFullscreen = 0;
    // World drawing: the scaffold backdrop's pieces, built from the terrain tiles whose hash is
    // kept beside them, and its girder quads of the frame (the module quads go in
    // `scaffoldSprites`).
    uint64_t terrainHash = 0;
    std::vector<ScaffoldPiece> scaffoldPieces;
    std::vector<SpriteVertex> scaffoldGirderSprites;
    // World drawing: the cached zone region the scope shades (rebuilt by
    // `refreshZoneLayoutCache` when the layout changes).
    ZoneRegionKey zoneRegionKey;
    std::vector<ZoneRegionTriangle> zoneRegionTriangles;
    std::vector<ZoneRegionSegment> zoneRegionOutline;
    // Zone region cache: the layout's blobs that touch the cached region.
    std::vector<ZoneObstacle> zoneRegionBlobs;
    // World drawing speed: pictures of the overlay shapes that repeat from frame to frame, made
    // the first time a frame draws one.
    std::unique_ptr<ShapePictures> shapePictures;
};

// Seed of the world random generator from a random-device value, the process id and the clock.
uint32_t worldSeed(uint32_t randomDeviceValue, uint32_t processId, uint64_t monotonicNanoseconds);

}  // namespace halcyra
