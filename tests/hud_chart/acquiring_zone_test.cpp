// The acquiring-zone veil: when it shows, what its lines say, where the title lands and that a
// steady frame of it allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "client/game_client.h"
#include "hud/chart/acquiring_zone.h"
#include "net/receive/replicated_records.h"
#include "tests/hud_chart/chart_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

using testing::ChartClient;
using testing::heapAllocations;

// Connected and in the world, the entry grant not yet received.
struct AcquiringZone : ChartClient {
    void SetUp() override {
        // The base set-up runs first, so clearing zoneActive afterwards is what the tests see.
        ChartClient::SetUp();
        net.zoneActive = 0;
    }
};

// The first check proves that the starting state shows the veil. Every case then rebuilds that
// state and changes one field, so a hidden veil can only come from that field.
TEST_F(AcquiringZone, ShowsOnlyWhileConnectedInTheWorldBeforeTheZoneIsActive) {
    EXPECT_TRUE(isAcquiringZoneShown(&client));
    struct Case {
        const char* what;
        // A plain function pointer accepts only lambdas that capture nothing, so a case reaches
        // the client and the network state through its two arguments.
        void (*apply)(GameClient&, testing::NetworkClientAccess::State&);
    };
    const Case cases[] = {
        {"zone active",
         [](GameClient&, testing::NetworkClientAccess::State& n) { n.zoneActive = 1; }},
        {"offline",
         [](GameClient&, testing::NetworkClientAccess::State& n) {
             n.connectionState = ConnectionState::NetOffline;
         }},
        {"still connecting",
         [](GameClient&, testing::NetworkClientAccess::State& n) {
             n.connectionState = ConnectionState::Authenticating;
         }},
        {"online play not started",
         [](GameClient& c, testing::NetworkClientAccess::State&) { c.networkStarted = 0; }},
        {"front end",
         [](GameClient& c, testing::NetworkClientAccess::State&) { c.outOfWorld = 1; }},
        {"pocket zone behind an unknown portal",
         [](GameClient& c, testing::NetworkClientAccess::State&) { c.inAlienWreckageField = 1; }},
        {"zone transition screen",
         [](GameClient& c, testing::NetworkClientAccess::State&) { c.zoneTransitionState = 3; }},
    };
    for (const Case& k : cases) {
        GameClient fresh;
        // The fresh client does not pass through the fixture's SetUp, so the same state is built
        // by hand here, with zoneActive cleared before the case is applied.
        testing::enterChartSurfaceSystem(fresh);
        testing::NetworkClientAccess::State& n = testing::NetworkClientAccess::state(fresh.network);
        n.zoneActive = 0;
        k.apply(fresh, n);
        EXPECT_FALSE(isAcquiringZoneShown(&fresh)) << k.what;
        // The draw is called although the veil is hidden, because it has to make that decision
        // itself and leave the batch empty.
        drawAcquiringZone(&fresh);
        EXPECT_TRUE(fresh.geometryBatch.empty()) << k.what << ": nothing drawn";
    }
}

TEST_F(AcquiringZone, StatusLineSwitchesWhenTheLayoutIsAcceptedAndTheRevisionLineStays) {
    NetworkStatusSnapshot status;
    status.layoutId = 7;
    status.layoutBytes = 41230;
    // A string_view owns no characters. With two buffers the second call cannot overwrite the text
    // that the first result may still refer to, which would make the comparison below pass for
    // nothing.
    AcquiringRevisionBuffer before, after;
    EXPECT_EQ(acquiringStatusText(status), "VALIDATING IMMUTABLE ZONE LAYOUT");
    const std::string_view revision = acquiringRevisionText(status, before);
    status.layoutAcknowledged = 1;
    EXPECT_EQ(acquiringStatusText(status), "LAYOUT VERIFIED  AWAITING ACTIVATION");
    EXPECT_EQ(acquiringRevisionText(status, after), revision);
}

TEST_F(AcquiringZone, RevisionLineReadsPlainNumbersAndIsAbsentWithoutASize) {
    struct Case {
        uint32_t revision, bytes;
        std::string_view text;
    };
    // The largest values give the longest line: two numbers of ten digits bring it to 33
    // characters, which the buffer has to hold. A revision of 0 is still printed; only a size of 0
    // leaves the line empty.
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    const Case cases[] = {
        {7, 41230, "REV 7   41230 BYTES"},
        {0, 1, "REV 0   1 BYTES"},
        {kMax, kMax, "REV 4294967295   4294967295 BYTES"},
        {7, 0, ""},
    };
    for (const Case& k : cases) {
        NetworkStatusSnapshot status;
        status.layoutId = k.revision;
        status.layoutBytes = k.bytes;
        AcquiringRevisionBuffer buffer;
        EXPECT_EQ(acquiringRevisionText(status, buffer), k.text) << k.revision << " " << k.bytes;
    }
}

TEST_F(AcquiringZone, CoversTheClientAndCentresTheTitleAt472By308On1280By720) {
    client.clientWidth = 1280;
    client.clientHeight = 720;
    // 14 characters at a cell size of 4 take 336 pixels, 24 for each, and (1280 - 336) / 2 is 472.
    EXPECT_FLOAT_EQ(centredPixelTextLeft(1280.0f, 14, 4.0f), 472.0f);
    drawAcquiringZone(&client);
    const GeometryBatch& batch = client.geometryBatch;
    // The loop below reads six vertices by index, so a shorter batch has to end the test here.
    ASSERT_GE(batch.size(), 6u);
    // Vertices are stored from -1 to 1 with y pointing up, so y is flipped on the way back to
    // pixels. The title's left edge, 472, is stored as 472 / 640 - 1 = -0.2625.
    const auto pixel = [&](const GeometryVertex& v) {
        return Vec2{(v.x + 1.0f) * 0.5f * 1280.0f, (1.0f - v.y) * 0.5f * 720.0f};
    };
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    // Six vertices make the two triangles of one rectangle. Being first in the batch, the veil
    // lies beneath the text that follows.
    for (size_t i = 0; i < 6; ++i) {
        const Vec2 p = pixel(batch[i]);
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        EXPECT_NEAR(batch[i].a, 0.96f, 1e-6f) << "the veil first";
    }
    EXPECT_NEAR(left, 0.0f, 0.01f);
    EXPECT_NEAR(top, 0.0f, 0.01f);
    EXPECT_NEAR(right, 1280.0f, 0.01f);
    EXPECT_NEAR(bottom, 720.0f, 0.01f);
    // The title's cells are the only ones in its green.
    float titleLeft = 1e9f, titleTop = 1e9f;
    size_t statusCells = 0, revisionCells = 0;
    for (size_t i = 6; i < batch.size(); ++i) {
        const GeometryVertex& v = batch[i];
        // The lines are told apart by exact colour values, here and in the two counts below. A
        // changed tint would no longer match and the title's position would stay at 1e9.
        if (v.r == 0.35f && v.g == 1.0f) {
            titleLeft = std::min(titleLeft, pixel(v).x);
            titleTop = std::min(titleTop, pixel(v).y);
        }
        statusCells += v.r == 0.48f;
        revisionCells += v.r == 0.28f;
    }
    EXPECT_NEAR(titleLeft, 472.0f, 0.01f);
    EXPECT_NEAR(titleTop, 308.0f, 0.01f);
    EXPECT_GT(statusCells, 0u);
    EXPECT_EQ(revisionCells, 0u) << "no layout size reported yet";
}

TEST_F(AcquiringZone, ASteadyFrameAllocatesNothing) {
    // Room is reserved up front so that growth of the batch is not counted as an allocation of the
    // frame.
    client.geometryBatch.reserve(kGeometryBatchCapacity);
    // With a size reported, the revision line is drawn too, so the measured frame covers the title
    // and both lines.
    net.status.layoutAcknowledged = 1;
    net.status.layoutId = 7;
    net.status.layoutBytes = 41230;
    // The first frame is a warm-up: whatever is set up on first use happens before the counter is
    // read.
    drawAcquiringZone(&client);
    const size_t warm = client.geometryBatch.size();
    client.geometryBatch.clear();
    const int64_t before = heapAllocations();
    drawAcquiringZone(&client);
    EXPECT_EQ(heapAllocations(), before);
    // An equal vertex count shows that the second frame drew as much as the first and did not
    // avoid allocating by skipping work.
    EXPECT_EQ(client.geometryBatch.size(), warm);
}

}  // namespace
}  // namespace halcyra
