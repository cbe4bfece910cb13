#pragma once
// A client online in the surface system of a 2600 x 2600 Rz zone on a 1920 x 1080 client area
// (a letterbox without margin), the own ship alive at the origin; helpers for its sites, its
// bookmark list and its chart mask.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "client/game_client.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

inline constexpr uint32_t kChartZoneInstance = 7100;

struct ChartBookmark {
    uint8_t slot;
    uint8_t zone;
    float x, y;
    std::string_view name;
};

inline void enterChartSurfaceSystem(GameClient& client) {
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);
    client.outOfWorld = 0;
    client.frontScreen = 0;
    client.clientWidth = 1920;
    client.clientHeight = 1080;
    client.entities[0].alive = 1;
    client.networkStarted = 1;
    client.zoneInstanceId = kChartZoneInstance;
    net.connectionState = ConnectionState::NetOnline;
    net.zoneActive = 1;
    net.zoneInstanceId = kChartZoneInstance;
    net.zoneLayoutPresent = 1;
    net.zoneLayout.instanceId = kChartZoneInstance;
    net.zoneLayout.zoneClass = 2;
    net.zoneLayout.halfWidth = 2600.0f;
    net.zoneLayout.halfHeight = 2600.0f;
}

// A mask of the given form with every cell charted but the listed (column, row) cells.
inline void chartMaskAllBut(ZoneChartMask& mask, bool bounded,
                            std::initializer_list<std::pair<uint32_t, uint32_t>> clear) {
    const uint32_t columns = bounded ? 375 : 750;
    const uint32_t rows = bounded ? 211 : 422;
    mask.small = bounded ? 1 : 0;
    mask.words.assign((columns * rows + 63) / 64, ~uint64_t{0});
    mask.chartedCount = columns * rows;
    for (const auto& [c, r] : clear) {
        const uint32_t bit = c + r * columns;
        mask.words[bit / 64] &= ~(uint64_t{1} << (bit % 64));
        --mask.chartedCount;
    }
}

// A waypoint of this zone that is no bookmark.
inline void setChartWaypoint(GameClient& client) {
    client.waypointSet = 1;
    client.waypointZoneInstance = kChartZoneInstance;
    client.waypointPosition = {300.0f, 300.0f};
}

// The server's bookmark list with these records; `count` overrides the count byte.
inline void holdChartBookmarks(NetworkClientAccess::State& net,
                               std::span<const ChartBookmark> records, int count = -1) {
    auto& m = net.pilotBookmarks;
    m.fill(0);
    m[13] = static_cast<uint8_t>(count >= 0 ? count : static_cast<int>(records.size()));
    size_t at = 14;
    for (const ChartBookmark& b : records) {
        m[at] = b.slot;
        m[at + 1] = b.zone;
        std::memcpy(m.data() + at + 6, &b.x, 4);
        std::memcpy(m.data() + at + 10, &b.y, 4);
        std::memcpy(m.data() + at + 14, b.name.data(), b.name.size());
        at += 47;
    }
    net.pilotBookmarksPresent = 1;
}

struct ChartClient : ::testing::Test {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override { enterChartSurfaceSystem(client); }
    void addSite(uint32_t id, uint8_t kind, float x = 0, float y = 0, uint8_t flags = 0) {
        net.zoneLayout.sites.push_back({id, kind, flags, x, y, 100.0f});
    }
    void enterRift(uint8_t depth) {
        net.zoneLayout.zoneClass = 0;
        net.zoneLayout.levelLow = depth;
    }
    // The server's bookmark list with these records; `count` overrides the count byte.
    void holdBookmarks(std::initializer_list<ChartBookmark> records, int count = -1) {
        holdChartBookmarks(net, std::span<const ChartBookmark>(records.begin(), records.size()),
                           count);
    }
    void chartAllBut(bool bounded, std::initializer_list<std::pair<uint32_t, uint32_t>> clear) {
        chartMaskAllBut(net.zoneChartMask, bounded, clear);
    }
};

}  // namespace halcyra::testing
