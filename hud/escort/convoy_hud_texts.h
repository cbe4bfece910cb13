#pragma once
// The escort convoy HUD's and route markers' texts, colours, layout fractions and world
// distances, in one table.
#include <cstdint>
#include <string_view>

#include "render/kit/triangle_batch.h"
#include "render/ui/text_helpers.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

// Colours.
inline constexpr Color kConvoyPanelColour{0.004f, 0.018f, 0.032f, 0.34f};
// The freighter line, and the pickup and delivery captions.
inline constexpr Color kConvoyFreighterColour{1.0f, 0.62f, 0.18f, 1.0f};
inline constexpr Color kConvoyTimerColour{0.85f, 1.0f, 1.0f, 1.0f};
// The timer below 90 s, enemy locks on the freighter, and the attack captions.
inline constexpr Color kConvoyAlertColour{1.0f, 0.72f, 0.2f, 1.0f};
inline constexpr Color kConvoyCalmColour{0.58f, 0.88f, 0.92f, 1.0f};
inline constexpr Color kConvoyShieldColour{0.18f, 0.72f, 1.0f, 1.0f};
inline constexpr Color kConvoyHullColour{0.25f, 0.95f, 0.46f, 1.0f};
inline constexpr Color kMidwayCaptionColour{0.35f, 1.0f, 1.0f, 1.0f};

// Texts.
inline constexpr const char* kFreighterLinePattern = "FREIGHTER \u00b7 %d%%";
inline constexpr const char* kTimerPattern = "%02d:%02d";
inline constexpr const char* kEnemyLocksPattern = "%u ENEMY LOCKS";
inline constexpr std::string_view kShieldBarName = "SHIELD";
inline constexpr std::string_view kHullBarName = "HULL";
inline constexpr std::string_view kUpgradeLabel = "UPGRADE";
inline constexpr std::string_view kUpgradedLabel = "UPGRADED";
inline constexpr std::string_view kUnderAttackCaption = "CONVOY UNDER ATTACK";
inline constexpr std::string_view kRescueCaption = "TRACTOR LINK \u00b7 MIDPOINT RESCUE";
inline constexpr std::string_view kPickupCaption = "MINING DEPOT \u00b7 CARGO PICKUP";
inline constexpr std::string_view kDeliveryCaption = "TRADING OUTPOST \u00b7 DELIVERY";
inline constexpr std::string_view kMidwayCaption = "MIDWAY BASE \u00b7 OPTIONAL UPGRADES";

// The panel, in fractions of the letterbox, and its lines in fractions of the panel.
inline constexpr RectFraction kConvoyPanel{0.012f, 0.016f, 0.27f, 0.132f};
inline constexpr RectFraction kFreighterLineBox{0.035f, 0.015f, 0.72f, 0.21f};
inline constexpr RectFraction kTimerBox{0.78f, 0.015f, 0.19f, 0.21f};
inline constexpr float kShieldBarRow = 0.25f;
inline constexpr float kHullBarRow = 0.46f;
inline constexpr RectFraction kEnemyLocksBox{0.035f, 0.72f, 0.61f, 0.23f};
inline constexpr TextStyle kConvoyTextStyle = TextStyle::Regular12;
inline constexpr int32_t kTimerAlertSeconds = 90;
// The escort row that is the HUD's upgrade button.
inline constexpr int32_t kConvoyUpgradeRow = 12;

// World distances in Rz (offsets on screen are these times the pixels per unit; down is +).
inline constexpr float kUnderAttackCaptionDrop = 180.0f;
inline constexpr float kRescueCaptionDrop = 250.0f;
// The pickup caption stands at a fixed point, not at the pickup point.
inline constexpr WorldPoint kPickupCaptionPoint{-20250.0f, 0.0f};
inline constexpr float kPickupCaptionDrop = 440.0f;
inline constexpr float kDeliveryCaptionDrop = -400.0f;
inline constexpr float kMidwayCaptionDrop = -800.0f;

// The depot's three structures around the pickup point.
inline constexpr int kDepotStructureCount = 3;
inline constexpr float kDepotStructureSpacing = 430.0f;
inline constexpr float kDepotStructureReach = 1050.0f;  // above for even, below for odd ones
inline constexpr float kDepotStructureSize = 70.0f;
inline constexpr float kDepotStructureTurn = 0.9f;  // radians per structure
inline constexpr float kDepotLiveViewReach = 4400.0f;
inline constexpr float kDepotBeamReach = 1500.0f;
inline constexpr float kDepotBeamIntensity = 1.0f;

// The freighter sprite and the bar over it.
inline constexpr float kFreighterSpriteSize = 170.1f;
inline constexpr float kFreighterBarRise = -190.0f / 0.72f;
inline constexpr float kFreighterBarWidth = 145.0f / 0.72f;

}  // namespace halcyra
