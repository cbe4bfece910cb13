// The world view's marks over a busy zone drawn at 1280 x 720 and saved as world_markers_page.png:
// four locks with their brackets (the selected one cyan, one still being acquired amber), the
// selected target's integrity bar with much, some and little hull left, two pilots' name labels
// (a hostile one red, a squad mate cyan), mining beams, three notices over the own ship and the
// SHIELDS WAITING FOR CLEARANCE notice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "hud/flight_readouts.h"
#include "hud/integrity_bar.h"
#include "hud/lock_brackets.h"
#include "hud/mining_beams.h"
#include "hud/shield_clearance_notice.h"
#include "hud/ship_labels.h"
#include "hud/ship_notices.h"
#include "hud/target_locks.h"
#include "render/camera.h"
#include "render/frame_composer.h"
#include "render/panel_rects.h"
#include "render/ui_layout.h"
#include "render/world_markers.h"
#include "render/world_pass.h"
#include "render/world_scene.h"
#include "sim/mining.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/contact_records.h"
#include "tests/support/screen_page.h"
#include "tests/world_frame/busy_world.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint32_t kInstance = 4242;
constexpr uint32_t kOwnPilot = 100;
constexpr uint16_t kOwnSquad = 12;
constexpr int32_t kContestedLayer = 2;
constexpr uint32_t kOwnRock = 9001;
constexpr uint32_t kPilotRock = 9002;
// The locked ships: machine pilots 1-4 of the busy zone, mirrored from these server ids.
constexpr uint32_t kShipIds[] = {101, 102, 103, 104};
constexpr size_t kSelected = 1;   // cyan
constexpr size_t kAcquiring = 2;  // amber

ZonePilot pilotRecord(uint32_t id, WorldPoint at, std::string_view name, uint16_t squad,
                      int32_t zone) {
    ZonePilot record{};
    auto put = [&](size_t offset, const void* value) { std::memcpy(&record[offset], value, 4); };
    put(kZonePilotIdOffset, &id);
    put(kZonePilotXOffset, &at.x);
    put(kZonePilotYOffset, &at.y);
    put(kZonePilotZoneNumberOffset, &zone);
    record[kZonePilotFlagsOffset] = 1;
    record[kZonePilotHullClassOffset] = 3;
    std::memcpy(&record[kZonePilotNameOffset], name.data(), name.size());
    std::memcpy(&record[172], &squad, 2);
    return record;
}

WorldObstacle rockAt(uint32_t id, WorldPoint p) {
    WorldObstacle rock;
    rock.x = p.x;
    rock.y = p.y;
    rock.radius = 45;
    rock.active = 1;
    rock.placed = 1;
    rock.shapeKind = 5;
    rock.id = static_cast<int32_t>(id);
    return rock;
}

bool isAmber(const testing::Pixel& p) {
    return p[0] > 200 && p[1] > 130 && p[1] < 215 && p[2] < 110;
}
bool isCyan(const testing::Pixel& p) {
    return p[0] < 160 && p[1] > 200 && p[2] > 200;
}
// The selected bracket's cyan (0.45, 0.94, 1) by its channel ratios, which its thin, blended
// lines keep; the shield ring's blue (0.18, 0.72, 1) has far less red.
bool isBracketCyan(const testing::Pixel& p) {
    const float r = p[0], g = p[1], b = p[2];
    return b > 100 && r > 0.3f * b && r < 0.65f * b && g > 0.8f * b;
}
bool isWhite(const testing::Pixel& p) {
    return p[0] > 170 && p[1] > 170 && p[2] > 170;
}
bool isRed(const testing::Pixel& p) {
    return p[0] > 200 && p[1] < 130 && p[2] < 110;
}
bool isGreen(const testing::Pixel& p) {
    return p[1] > 130 && p[1] > p[0] + 40 && p[1] > p[2] + 20;
}

class WorldMarkersPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
        ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
        client_.obstacles.push_back(rockAt(kOwnRock, {330, -260}));
        client_.obstacles.push_back(rockAt(kPilotRock, {-700, -420}));
    }
    void TearDown() override {
        releaseFrozenFrame(&client_);
        ScreenPageTest::TearDown();
    }

    testing::NetworkClientAccess::State& net() {
        return testing::NetworkClientAccess::state(client_.network);
    }
    const ZoneEntity& lockedShip(size_t i) const { return client_.entities[i + 1]; }

    // Online over the busy zone: the four ships as the server's contacts (the selected one with
    // `hullPercent` left), two other pilots, the beams, the notices and the held shields.
    void goOnline(uint8_t hullPercent) {
        client_.networkStarted = 1;
        client_.zoneInstanceId = kInstance;
        client_.frequencyLayerIndex = kContestedLayer;
        net().zoneInstanceId = kInstance;
        net().ownPilotId = kOwnPilot;
        net().ownSquadNumber = kOwnSquad;
        std::vector<SensorContact> contacts;
        for (size_t i = 0; i < 4; ++i) {
            client_.entities[i + 1].replicatedId = kShipIds[i];
            SensorContact c;
            c.id = kShipIds[i];
            c.kind = kContactMachineShip;
            c.x = lockedShip(i).x;
            c.y = lockedShip(i).y;
            c.radius = 40;
            c.shieldPercent = 65;
            c.hullPercent = i == kSelected ? hullPercent : 90;
            contacts.push_back(c);
        }
        testing::holdServerContacts(client_, contacts, kInstance);
        pruneTargetLocks(&client_);  // takes the server list's instance
        client_.lockedTargets.clear();
        for (uint32_t id : kShipIds)
            client_.lockedTargets.push_back({id, kContactMachineShip});
        client_.sentTargetLocks = client_.lockedTargets;
        client_.selectedTarget = client_.lockedTargets[kSelected];
        // The server holds every lock but the acquiring one, which it still needs 1.2 s for.
        OwnShipStateImage& s = client_.ownShipState;
        std::memcpy(&s[12], &kInstance, 4);
        for (size_t i = 0; i < 4; ++i) {
            const size_t at = 64 + 9 * i;
            std::memcpy(&s[at], &kShipIds[i], 4);
            s[at + 4] = kContactMachineShip;
            const float left = i == kAcquiring ? 1.2f : 0.0f;
            std::memcpy(&s[at + 5], &left, 4);
        }

        const int32_t zone = currentZoneId(&client_);
        net().zonePilots = {pilotRecord(555, {-760, -160}, "VANTA REEVE", 7, zone),
                            pilotRecord(556, {-120, 430}, "KESTREL", kOwnSquad, zone)};
        fit(3, kind::MiningLasers);
        client_.miningLasers[3].asteroidId = kOwnRock;
        client_.miningBeams = {MiningBeam{kOwnPilot, kOwnRock, 0.4f},
                               MiningBeam{555, kPilotRock, 0.4f}};
        client_.miningTexts = {MiningText{"Alloy +25", 0.9f, 0},
                               MiningText{"CARGO HOLD FULL", 0.5f, 1},
                               MiningText{"Iridium +12", 0.1f, 0}};
        client_.shieldsArmed = 1;
        client_.shieldsAwaitingClearance = 1;
    }
    void fit(size_t row, uint8_t kind) {
        ModuleSlot& s = client_.moduleSlots[row];
        s = ModuleSlot{};
        s.kind = kind;
        s.quality = 70;
        s.present = 1;
    }

    // The busy world as the composer draws it offline, then the marks over it online.
    void drawMarkedFrame(uint8_t hullPercent) {
        client_.networkStarted = 0;
        client_.miningBeams.clear();
        client_.miningTexts.clear();
        client_.shieldsAwaitingClearance = 0;
        drawFrame(&client_, false);
        flushAllLayers(&client_);
        goOnline(hullPercent);
        drawMarks();
    }
    void drawMarks() {
        setWorldBlending(&client_, true);
        drawOtherPilotShips(&client_);
        setWorldBlending(&client_, false);
        drawPilotMarkers(&client_);
        flushAllLayers(&client_);
        drawShipNotices(&client_);
        for (const ZonePilot& pilot : client_.network.zonePilots())
            drawShipLabel(&client_, pilot);
        drawLockBrackets(&client_);
        drawIntegrityBar(&client_);
        drawShieldClearanceNotice(&client_);
        flushAllLayers(&client_);
    }
};

// The overlay settles its kept layouts over the first frames; after that a frame of marks takes
// nothing from the heap.
TEST_F(WorldMarkersPage, TheMarksAllocateNothingOnceWarm) {
    drawMarkedFrame(40);
    for (int frame = 0; frame < 12; ++frame) {
        client_.clientClock += 1.0f / 60.0f;
        drawMarks();
    }
    const int64_t before = testing::heapAllocations();
    for (int frame = 0; frame < 3; ++frame) {
        client_.clientClock += 1.0f / 60.0f;
        drawMarks();
    }
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

TEST_F(WorldMarkersPage, DrawsTheMarksOverABusyZoneAndSavesThem) {
    std::vector<uint8_t> page;
    const uint8_t hulls[] = {85, 40, 15};
    for (uint8_t hull : hulls) {
        drawMarkedFrame(hull);
        appendFrame(page);
    }
    ASSERT_TRUE(savePage(WORLD_MARKERS_PAGE, page));

    // Brackets: the top left corner of the selected lock cyan, of the acquiring one amber.
    auto corner = [&](size_t i) {
        UiRect R;
        EXPECT_TRUE(targetScreenBounds(&client_, {kShipIds[i], kContactMachineShip}, false, R));
        return UiRect{R.x - 2, R.y - 2, 0.24f * std::min(R.width, R.height) + 2, 5};
    };
    EXPECT_GT(countIn(page, 0, corner(kSelected), isBracketCyan), 4u) << "the selected lock";
    EXPECT_GT(countIn(page, 0, corner(kAcquiring), isAmber), 4u) << "the lock being acquired";
    EXPECT_GT(countIn(page, 0, corner(0), isWhite), 4u) << "a held lock";
    EXPECT_EQ(countIn(page, 0, corner(0), isAmber), 0u) << "a held lock";

    // The integrity bar's fill: green, amber, red by the hull left.
    UiRect R;
    ASSERT_TRUE(targetScreenBounds(&client_, client_.selectedTarget, true, R));
    const float u = makeHudLayout(&client_).unit;
    bool (*fills[])(const testing::Pixel&) = {isGreen, isAmber, isRed};
    for (int frame = 0; frame < 3; ++frame) {
        const auto g = integrityBarGeometry(R, u, 65, hulls[frame]);
        ASSERT_TRUE(g);
        EXPECT_GT(countIn(page, frame, g->fillRect, fills[frame]), 8u) << "frame " << frame;
    }

    // The labels' underlines: the stranger red, the squad mate cyan.
    const std::vector<ZonePilot>& pilots = client_.network.zonePilots();
    const UiRect hostile = worldLabelRect(&client_, pilots[0]);
    const UiRect mate = worldLabelRect(&client_, pilots[1]);
    auto underline = [](const UiRect& l) { return UiRect{l.x, l.y + l.height - 2, l.width, 4}; };
    EXPECT_GT(countIn(page, 0, underline(hostile), isRed), static_cast<size_t>(hostile.width / 2));
    EXPECT_GT(countIn(page, 0, underline(mate), isCyan), static_cast<size_t>(mate.width / 2));

    // The own beam's middle, between the ship and the rock.
    const auto beam = miningBeamSegment(&client_, client_.miningBeams[0]);
    ASSERT_TRUE(beam);
    const Vec2 mid{(beam->start.x + beam->end.x) / 2, (beam->start.y + beam->end.y) / 2};
    EXPECT_GT(countIn(page, 0, UiRect{mid.x - 4, mid.y - 4, 8, 8}, isGreen), 4u) << "the beam";

    // The clearance notice's amber title.
    const UiRect L = letterboxRect(&client_);
    const UiRect box{L.x + 0.27f * L.width, L.y + 0.145f * L.height, 0.46f * L.width,
                     0.085f * L.height};
    EXPECT_GT(countIn(page, 0, box, isAmber), 100u) << "SHIELDS WAITING FOR CLEARANCE";
}

}  // namespace
}  // namespace halcyra
