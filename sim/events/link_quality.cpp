/*
 * Grades the link from the connection figures of each call. A snapshot is first judged without
 * memory; timers of unbroken bad and good time then move the grade, so one odd figure changes
 * nothing. Being offline, or a zone snapshot gone stale, skips the timers and means poor at once.
 */
#include "sim/events/link_quality.h"

#include <algorithm>

#include "client/game_client.h"

namespace halcyra {

namespace {

// A long frame (a stall, a dragged window) counts for at most this much link time.
constexpr float kMaxLinkStep = 0.25f;
constexpr float kStaleSnapshotSeconds = 2.0f;
constexpr float kDegradeAfter = 3.0f;
constexpr float kPoorAfter = 1.0f;
constexpr float kRecoverAfter = 5.0f;

struct LinkVerdict {
    bool bad = false;
    bool veryBad = false;
    bool good = false;
};

// Bad and good leave a gap: a ping of 160 ms with no loss and a fresh snapshot is neither, which
// restarts both timers and keeps the grade.
LinkVerdict judgeLink(const NetworkStatusSnapshot& s) {
    const int32_t ping = s.pingMs;
    const float loss = std::max(s.lossLocalPercent, s.lossRemotePercent);
    const bool zone = s.zoneActive != 0;
    const float age = s.snapshotAge;
    LinkVerdict v;
    v.bad = ping > 180 || loss >= 5.0f || (zone && age > 0.75f);
    v.veryBad = ping > 400 || loss >= 15.0f;
    v.good = ping <= 140 && loss < 3.0f && (!zone || age < 0.5f);
    return v;
}

}  // namespace

void updateLinkQuality(GameClient* client, float dt) {
    const float d = std::clamp(dt, 0.0f, kMaxLinkStep);
    const NetworkStatusSnapshot& s = *client->network.networkStatus();
    if (!s.online || (s.zoneActive && s.snapshotAge > kStaleSnapshotSeconds)) {
        client->linkQuality = 2;
        client->linkBadSeconds = 0.0f;
        client->linkGoodSeconds = 0.0f;
        return;
    }
    // Without valid figures the grade and both timers stand still.
    if (!s.statusValid) return;
    const LinkVerdict v = judgeLink(s);
    client->linkBadSeconds = v.bad ? client->linkBadSeconds + d : 0.0f;
    client->linkGoodSeconds = v.good ? client->linkGoodSeconds + d : 0.0f;
    // Only a very bad link turns poor; a degraded one never becomes poor by time alone.
    if (v.bad && v.veryBad && client->linkBadSeconds >= kPoorAfter)
        client->linkQuality = 2;
    else if (v.bad && client->linkBadSeconds >= kDegradeAfter && client->linkQuality == 0)
        client->linkQuality = 1;
    // Five good seconds are the only way back, so a poor link that eases to merely bad stays at 2.
    if (client->linkGoodSeconds >= kRecoverAfter) {
        client->linkQuality = 0;
        client->linkBadSeconds = 0.0f;
    }
}

}  // namespace halcyra
