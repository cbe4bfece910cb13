#pragma once
// The PILOT FIELD GUIDE: the new pilot's scroll of eight activities, each with its text and an
// action that opens the system map or sets a waypoint to the nearest place offering it. Which
// topics were seen and the automatic-guide switch are pilot flags the server keeps
// (`GameClient::pilotFlagSync`: flags 0-3 seen, flag 4 the switch).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"
#include "render/ui/button_widget.h"

namespace halcyra {

struct GameClient;

inline constexpr int32_t kFieldGuideTopicCount = 8;
inline constexpr float kFieldGuideOpeningSeconds = 0.32f;

// Buttons: 0-7 the topics, then these.
inline constexpr int32_t kFieldGuideClose = 8;
inline constexpr int32_t kFieldGuideAutomatic = 9;
inline constexpr int32_t kFieldGuideAction = 10;
inline constexpr int32_t kFieldGuideControls = 11;
inline constexpr int32_t kFieldGuideButtonCount = 12;
// The pager of a topic whose text takes more than one page, beside its title.
inline constexpr int32_t kFieldGuidePageBack = 12;
inline constexpr int32_t kFieldGuidePageNext = 13;

// The pilot flags the guide sets: topic 0, topic 1, topics 2-7 (one for all), the controls.
inline constexpr size_t kGuideSeenControls = 3;
inline constexpr size_t kAutomaticGuideFlag = 4;

struct FieldGuideTopic {
    std::string_view label;  // the button and the title
    std::string_view subtitle;
    std::string_view text;  // paragraphs separated by one empty line
    // The action opens the system map; else it routes to the nearest place offering the topic's
    // service (`serviceLocationKind` of the topic index).
    bool opensMap;
};

extern const std::array<FieldGuideTopic, kFieldGuideTopicCount> kFieldGuideTopics;

// The button rectangles, shared by drawing and the hit test.
UiRect fieldGuideButtonRect(const GameClient* client, int32_t button);
// The button under the point (edges included), -1 for none and while the guide unrolls. The
// pager's buttons are found only while the selected topic has more than one page.
int32_t hitTestPilotGuide(const GameClient* client, float x, float y);
// The action button's label for the selected topic.
std::string_view fieldGuideActionLabel(const GameClient* client);
// How a button is drawn with the mouse over it or not.
ButtonState fieldGuideButtonState(const GameClient* client, int32_t button, bool hovered);

void drawFieldGuide(GameClient* client);

// Sets one of the pilot's seen flags of the guide and has the pilot flags sent.
void markGuideSeen(GameClient* client, size_t flag);
// Closes the guide as its close button does: the first topic counts as seen.
void closeFieldGuide(GameClient* client);
// Mouse down and up while the guide is open; a release acts only on the button pressed.
void pressFieldGuideButton(GameClient* client, float x, float y);
void releaseFieldGuideButton(GameClient* client, float x, float y);

}  // namespace halcyra
