#pragma once
// The look of the status displays: their colours, boxes and the fractions their texts take, in
// one table the drawing files share.
#include "render/kit/text_overlay.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/ui/text_helpers.h"

namespace halcyra::status_look {

inline constexpr Color kLinkHealthy{0.43f, 0.66f, 0.53f, 0.92f};
inline constexpr Color kLinkDegraded{0.82f, 0.65f, 0.35f, 0.95f};
inline constexpr Color kLinkInterrupted{0.9f, 0.37f, 0.3f, 1.0f};
inline constexpr Color kPresenceDotOnline{0.43f, 0.66f, 0.53f, 0.92f};
inline constexpr Color kPresenceDotOffline{0.43f, 0.53f, 0.59f, 0.86f};
inline constexpr Color kCountAndName{0.65f, 0.73f, 0.77f, 0.9f};
inline constexpr Color kBalance{0.69f, 0.6f, 0.42f, 0.9f};
inline constexpr Color kCardFill{0.018f, 0.02f, 0.023f, 0.97f};
inline constexpr Color kCardOutline{0.4f, 0.44f, 0.48f, 0.48f};
inline constexpr Color kCardFigures{0.58f, 0.88f, 0.92f, 1.0f};

inline constexpr TextStyle kTextStyle = TextStyle::Regular12;

// The bottom centre box of the HUD holds the status box S at its lower right and the balance box
// W at its lower left, as fractions of that box.
inline constexpr int kBottomCentreBox = 4;
inline constexpr UiRect kStatusBox{0.68f, 0.675f, 0.345f, 0.23f};
inline constexpr UiRect kBalanceBox{-0.015f, 0.675f, 0.345f, 0.23f};

// Fractions of S.
inline constexpr RectFraction kUplinkWord{0.0f, 0.0f, 1.0f, 0.48f};
inline constexpr RectFraction kPresenceCount{0.085f, 0.53f, 0.915f, 0.47f};
inline constexpr float kDotX = 0.025f;       // of the width
inline constexpr float kDotY = 0.78f;        // of the height
inline constexpr float kDotRadius = 0.065f;  // of the height
inline constexpr int kDotSegments = 16;
// The card shows while the pointer is on the upper part of S, down to this share of its height.
inline constexpr float kUplinkLineHeight = 0.5f;

// The ping card, in HUD units from the top left corner of S, and its texts as fractions of it.
inline constexpr float kCardLift = 0.095f;
inline constexpr float kCardWidth = 0.255f;
inline constexpr float kCardHeight = 0.082f;
inline constexpr float kCardOutlineWidth = 1.0f;
inline constexpr RectFraction kCardStatus{0.045f, 0.06f, 0.91f, 0.38f};
inline constexpr RectFraction kCardFiguresLine{0.045f, 0.51f, 0.91f, 0.36f};

// Fractions of W.
inline constexpr RectFraction kPilotName{0.0f, 0.0f, 1.0f, 0.48f};
inline constexpr RectFraction kBalanceLine{0.0f, 0.53f, 1.0f, 0.47f};

// The restart warning, a fraction of the letterbox, drawn as an amber badge.
inline constexpr UiRect kRestartBanner{0.24f, 0.025f, 0.52f, 0.065f};
inline constexpr int32_t kRestartBadgeScheme = 1;

}  // namespace halcyra::status_look
