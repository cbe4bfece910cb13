// The PILOT KNOWLEDGE panel drawn at 1280 x 720 and stacked into pilot_knowledge_page.png for
// people to look at: the in-flight overlay opened with K and drawn by the frame (FREQUENCIES, all
// filters, page 1); UMBRAL DIRECTIVE with SECURE (NO MATCHING FREQUENCIES); the last page with
// NULL REACH alone; BLUEPRINTS page 3 with one blueprint learned; the BURST WALLET with the
// jettison enabled in flight; and the same tab docked at the NEXUS as station page 7, where it is
// disabled. A panel that does not change allocates nothing once warm.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "shell/routing/key_commands.h"
#include "station/hangar/docked_command_bar.h"
#include "station/hangar/hangar_screen.h"
#include "station/knowledge/pilot_knowledge_panel.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/queued_texts.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class KnowledgePage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        client_.activeShipClass = 4;
        client_.nexusDockPoint = {client_.entities[0].x + 5000.0f, client_.entities[0].y};
        client_.tracePasses = 1;
        client_.passTrace.reserve(64);
        // A pilot who has learned a few layers and one blueprint beyond the starter designs.
        PilotKnowledge& k = client_.pilotKnowledge;
        k.count = 5;
        k.entries[1] = {2, 29625, 1};  // VIGIL learned, not visited
        k.entries[2] = {2, 38470, 2};  // EMBER visited but locked
        k.entries[3] = {2, 89065, 3};  // NULL REACH is closed whatever the record says
        k.entries[4] = {1, 14, 1};     // hull class 15
    }
    testing::NetworkClientAccess::State& net() {
        return testing::NetworkClientAccess::state(client_.network);
    }
    void capturePanel(std::vector<uint8_t>& page) {
        captureOverBackground([&] { drawPilotKnowledgeScreen(&client_); }, page);
    }
    bool traced(const char* pass) const {
        // By text: a literal need not be the same pointer in every translation unit.
        return std::any_of(client_.passTrace.begin(), client_.passTrace.end(),
                           [&](const char* p) { return std::string_view(p) == pass; });
    }
};

TEST_F(KnowledgePage, DrawsEveryTabInFlightAndAtTheNexus) {
    std::vector<uint8_t> page;
    page.reserve(6 * kFrameBytes);

    // 0: K opens the overlay and the frame draws it: FREQUENCIES, all filters, the first page.
    keyCommandsWith(&client_, 'K', {});
    ASSERT_EQ(client_.gameMenuFlag, 1);
    testing::pointMouseInto(&client_, knowledgePanelButtonRect(&client_, kKnowledgeBandFilter));
    client_.passTrace.clear();
    clear(0.0f, 0.0f, 0.0f);
    drawFrame(&client_, false);
    std::string passes;
    for (const char* pass : client_.passTrace)
        passes.append(pass).append(" ");
    EXPECT_TRUE(traced("pilotKnowledge"))
        << "the frame draws the overlay K opened; passes: " << passes;
    appendFrame(page);

    // 1: UMBRAL DIRECTIVE and SECURE list nothing.
    client_.knowledgeFactionFilter = 5;
    client_.knowledgeSectorFilter = 1;
    drawPilotKnowledgeScreen(&client_);
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, "NO MATCHING FREQUENCIES"));
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, "0 MATCHING LAYERS"));
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, "UMBRAL DIRECTIVE"));
    client_.textOverlay.clear();
    client_.geometryBatch.clear();
    capturePanel(page);

    // 2: all filters off on the second page: NULL REACH alone, ACCESS CLOSED.
    client_.knowledgeFactionFilter = -1;
    client_.knowledgeSectorFilter = 0;
    client_.knowledgePages[0] = 1;
    testing::pointMouseInto(&client_, knowledgePanelButtonRect(&client_, kKnowledgePreviousPage));
    capturePanel(page);

    // 3: BLUEPRINTS, the third page (classes 13-18), class 15 learned.
    client_.knowledgeTab = kKnowledgeTabBlueprints;
    client_.knowledgePages[1] = 2;
    client_.gameMenuPressed = kKnowledgeTabBlueprints;
    capturePanel(page);
    client_.gameMenuPressed = -1;

    // 4: the BURST WALLET in flight, online with the balance for the largest amount.
    client_.knowledgeTab = kKnowledgeTabBurstWallet;
    client_.networkStarted = 1;
    net().burstBalance = 1234567;
    client_.knowledgeQuantityText = "65535";
    testing::pointMouseInto(&client_, knowledgePanelButtonRect(&client_, kKnowledgeJettison));
    ASSERT_TRUE(isKnowledgeButtonEnabled(&client_, kKnowledgeJettison));
    capturePanel(page);

    // 5: docked at the NEXUS the panel is station page 7 and the jettison is disabled.
    keyCommandsWith(&client_, 'K', {});
    ASSERT_EQ(client_.gameMenuFlag, 0);
    client_.nexusDockPoint = {client_.entities[0].x, client_.entities[0].y};
    client_.docked = 1;
    client_.pilotStorageReceived = 1;
    client_.pilotStorage.activeShipId = 9;
    keyCommandsWith(&client_, 'K', {});
    ASSERT_EQ(client_.stationPage, kKnowledgeStationPage);
    ASSERT_FALSE(isKnowledgeButtonEnabled(&client_, kKnowledgeJettison));
    captureOverBackground(
        [&] {
            drawHangarScreen(&client_);
            drawDockedCommandBar(&client_);
        },
        page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(PILOT_KNOWLEDGE_PAGE, page));
}

// Once warm, an unchanged panel allocates nothing on any tab, the pointer on a control or not.
TEST_F(KnowledgePage, AnUnchangedPanelAllocatesNothing) {
    client_.gameMenuFlag = 1;
    client_.networkStarted = 1;
    net().burstBalance = 90000;
    const struct {
        const char* name;
        int32_t tab;
        int32_t band;
        int32_t pointer;  // a control, or -1 for none
    } cases[] = {
        {"FREQUENCIES", kKnowledgeTabFrequencies, 0, -1},
        {"a band filter over its button", kKnowledgeTabFrequencies, 8, kKnowledgeBandFilter},
        {"BLUEPRINTS over the pager", kKnowledgeTabBlueprints, 0, kKnowledgeNextPage},
        {"BURST WALLET over the jettison", kKnowledgeTabBurstWallet, 0, kKnowledgeJettison},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client_.knowledgeTab = c.tab;
        client_.knowledgeBandFilter = c.band;
        if (c.pointer >= 0)
            testing::pointMouseInto(&client_, knowledgePanelButtonRect(&client_, c.pointer));
        else
            testing::pointMouseAt(&client_, {2.0f, 2.0f});
        EXPECT_EQ(testing::allocationsOnceWarm(
                      [&] { drawOverBackground([&] { drawPilotKnowledgeScreen(&client_); }); }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
