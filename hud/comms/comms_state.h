#pragma once
// hud/comms/: the comms window: its state, channels, chat line and commands, layout, mouse and
// drawing, and the shared location a line carries. May include: the lower libraries and the other
// game folders (not the shell's top).
//
// The comms window's records: the chat channels, one entry of the channel selector, a line of the
// chat log and the location chips that the drawing of the log leaves for the hit test. The window
// itself (its geometry, hit test, input, typing, shared locations and drawing) is the rest of this
// folder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/requests/station_requests.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

using ChatChannel = uint8_t;
inline constexpr ChatChannel kChatLocal = 0;
inline constexpr ChatChannel kChatBroadcast = 1;
inline constexpr ChatChannel kChatSquad = 2;
inline constexpr ChatChannel kChatCasino = 3;
inline constexpr ChatChannel kChatDirect = 4;
// Server channels: they only occur on received lines.
inline constexpr ChatChannel kChatSystem = 5;
inline constexpr ChatChannel kChatAnchorSecurity = 6;

inline constexpr size_t kChatLogLimit = 100;
inline constexpr size_t kDirectPartnerLimit = 8;
inline constexpr size_t kChatDraftLimit = 120;
// LOCAL, SQUAD, BROADCAST, CASINO, the partners and a typed direct target.
inline constexpr size_t kMaxChatChannelChoices = 4 + kDirectPartnerLimit + 1;

// One entry of the channel selector. The target names a pilot of the client's direct partners or
// its direct target, so a list is read before either changes.
struct ChatChannelChoice {
    ChatChannel channel = kChatLocal;
    std::string_view target;  // empty except for DIRECT entries
};

struct ChatChannelList {
    std::array<ChatChannelChoice, kMaxChatChannelChoices> entries{};
    size_t count = 0;
};

// One line of the chat log.
struct ChatLine {
    std::string label;  // "TO " / "FROM " + the other pilot on direct lines, else the sender
    std::string text;
    float age = 0.0f;
    uint32_t value = 0;  // copied from the message, not shown
    ChatChannel channel = kChatLocal;
    int32_t layer = 0;  // the sender's layer, names LOCAL lines
    SharedLocation location{};
    uint32_t id = 0;  // the message's sequence
};

// A location chip of the drawn log and the line it belongs to.
struct CommsLocationChip {
    UiRect rect;
    uint32_t lineId = 0;
};

}  // namespace halcyra
