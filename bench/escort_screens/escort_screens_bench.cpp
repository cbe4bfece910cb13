// The escort screens at 1280 x 720 on Mesa's software rasteriser: the busy in-flight frame with
// the MISSION UPGRADE panel open over it, and each screen alone on a cleared window, drawn anew
// every frame or repeated while nothing changes: the lobby full of eight pilots with the widest
// names and a message line, the result of a failed paid run, and the upgrade panel. Each
// iteration ends by reading one pixel back, so the GL work is inside it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/busy_scene.h"
#include "bench/support/window_scene.h"
#include "client/game_client.h"
#include "frontend/escort/escort_lobby.h"
#include "frontend/escort/mission_result.h"
#include "frontend/escort/mission_upgrade_panel.h"
#include "tests/escort_screens/escort_records.h"

namespace {

using halcyra::GameClient;
using namespace halcyra::testing;

void holdFullLobby(GameClient* c) {
    c->outOfWorld = 1;
    c->frontEndState = 4;
    std::vector<halcyra::EscortLobbyMember> members;
    for (uint32_t k = 0; k < 8; ++k)
        members.push_back(escortMember(k == 0 ? kEscortOwnPilot : 1000 + k,
                                       std::string(16, k % 2 ? 'M' : 'W'),
                                       static_cast<uint8_t>(k % 3), k % 2 == 0));
    holdEscortLobby(*c, 2, std::move(members));
    NetworkClientAccess::state(c->network).burstBalance = 12345678901ull;
    c->loginMessage = "ESCORT LOBBY UPDATE DELAYED - WAITING FOR THE SERVER";
}

void holdRunningMission(GameClient* c) {
    c->escortMode = 1;
    c->escortInstance = 1;
    c->networkStarted = 1;
    c->activeShipClass = 3;
    holdEscortMission(*c, {.phase = 1, .tier = 2});
}

void holdFailedMission(GameClient* c) {
    holdRunningMission(c);
    holdEscortMission(*c, {.phase = 3, .failure = 1, .tier = 2, .recorded = 1});
}

void BM_FrameWithUpgradePanel(benchmark::State& state) {
    halcyra::bench::timeBusyFrames(
        state, "escort screens bench",
        [](GameClient* c) {
            holdRunningMission(c);
            c->missionUpgradeOpen = 1;
        },
        halcyra::bench::drawBusyFrame);
}
BENCHMARK(BM_FrameWithUpgradePanel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// kept 0: every frame draws anew; kept 1: a frame that queues what the one before queued only
// composites the kept pixels.
void BM_EscortLobby(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "escort screens bench", holdFullLobby,
                                    halcyra::drawEscortLobby);
}
void BM_MissionResult(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "escort screens bench", holdFailedMission,
                                    halcyra::drawMissionResult);
}
void BM_MissionUpgradePanel(benchmark::State& state) {
    halcyra::bench::timeScreenAlone(state, "escort screens bench", holdRunningMission,
                                    halcyra::drawMissionUpgradePanel);
}
BENCHMARK(BM_EscortLobby)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MissionResult)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MissionUpgradePanel)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
