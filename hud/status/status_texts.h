#pragma once
// hud/status/: the flight HUD's small displays of the link to the game server and of the pilot's
// account: the presence line with its ping and loss card, the banners along the top of the
// screen and the BURST balance.
//
// They are drawn every frame while their values change a few times a second at most, so each
// text is made from its value here and kept until the value changes: a frame that shows the same
// values formats nothing and allocates nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "render/kit/triangle_batch.h"

namespace halcyra {

// A text made from one value, made again only when the value differs from the last one.
template <typename Key>
struct KeyedText {
    Key key{};
    bool made = false;
    std::string text;
};

template <typename Key, typename Make>
std::string_view keyedText(KeyedText<Key>& kept, const Key& key, Make make) {
    if (!kept.made || !(kept.key == key)) {
        kept.text.clear();
        make(key, &kept.text);
        kept.key = key;
        kept.made = true;
    }
    return kept.text;
}

// "UPLINK ONLINE" or "UPLINK OFFLINE".
std::string_view uplinkWord(bool online);
// The colour of the uplink word and of the ping card's status line: by the uplink quality level
// (0 healthy, 1 degraded, 2 and above interrupted) while the status snapshot says online, else
// the interrupted red.
Color linkColour(bool snapshotOnline, int32_t qualityLevel);

// "<n> PILOT ONLINE" for exactly one, "<n> PILOTS ONLINE" otherwise, or "PRESENCE UNAVAILABLE"
// before the server has reported its presence.
void presenceCountText(bool presenceKnown, uint32_t pilotsOnline, std::string* out);

// The ping and the larger packet loss of the status snapshot, either of them negative when not
// measured.
struct PingLoss {
    int32_t pingMs = -1;
    float lossPercent = -1.0f;
    friend bool operator==(const PingLoss&, const PingLoss&) = default;
};
PingLoss pingLossOf(int32_t pingMs, float lossLocalPercent, float lossRemotePercent);
// "PING 48 ms · LOSS 0.5%", with a dash for what was not measured.
void pingLossText(const PingLoss& figures, std::string* out);

// "1,234,567 BURST".
void burstBalanceText(uint64_t balance, std::string* out);

// "SERVER RESTART IN 60 SECONDS  -  DOCK NOW"; empty when no restart is announced (0).
void serverRestartText(uint16_t seconds, std::string* out);

}  // namespace halcyra
