#pragma once
// The HUD's panels filled as a busy session fills them: a chatty comms log with a long draft, the
// system feed full and scrolled back, the diagnostics overlay with every figure.
#include <string>

#include "client/game_client.h"
#include "hud/comms/shared_location.h"
#include "sim/notices.h"
#include "tests/support/network_client_access.h"

namespace halcyra::bench {

// A chatty channel, the pilot typing a long line with the own position attached.
inline void openBusyComms(GameClient* c) {
    c->networkStarted = 1;
    c->chatDirectPartners = {"WREN", "ORIN VALE", "KESTREL-7", "NOVA"};
    for (uint32_t i = 1; i <= 100; ++i) {
        ChatLine line;
        line.id = i;
        line.channel = static_cast<uint8_t>(i % 5);
        line.label = i % 5 == 4 ? "FROM WREN" : "ORIN VALE";
        line.text = "line " + std::to_string(i) + " of a busy channel, long enough to wrap once";
        c->chatLog.push_back(std::move(line));
    }
    c->commsInputOpen = 1;
    c->chatDraft = std::string(110, 'x');
    c->commsOutgoingAttachment = makeSharedLocation(c, true);
    c->commsChannelMenuOpen = 1;
}

inline void holdFullFeed(GameClient* c) {
    c->outOfWorld = 0;
    c->frontScreen = 0;
    c->entities[0].alive = 1;
    c->systemFeedOpened = 1;
    c->systemFeed.clear();
    for (int i = 0; i < 100; ++i)
        c->systemFeed.push_back(
            SystemFeedEntry{"WAYPOINT " + std::to_string(i) + " REACHED AFTER A LONG CRUISE", 5.0f,
                            static_cast<uint16_t>(i % 4 + 1), static_cast<NoticeCategory>(i % 6)});
    c->systemFeedScroll = 40;
}

inline void holdBusyDiagnostics(GameClient* c) {
    auto& s = testing::NetworkClientAccess::state(c->network).status;
    s.online = 1;
    s.pingMs = 48;
    s.lossLocalPercent = 0.25f;
    s.lossRemotePercent = 1.5f;
    s.jitterMs = 3.2f;
    s.queueDelayMs = 1234.5f;
    s.outPacketsPerSecond = 1234.5f;
    s.secondsSinceStateTransfer = 0.5f;
    c->frameSummary =
        FrameTimeSummary{59.9f, 16.7f, 33.1f, 1.2f, 4.8f, 6.3f, 11.9f, 2.1f, 9.4f, 60};
    c->frameSummaryReady = 1;
    c->diagnosticsOpen = 1;
}

}  // namespace halcyra::bench
