/*
 * Pins three things: the defaults of a newly constructed client, the arithmetic and repeatability
 * of the world seed, and what moving a text overlay does to both objects.
 */
#include "client/game_client.h"

#include <gtest/gtest.h>

#include <random>

namespace halcyra {
namespace {

// Every check is an EXPECT, so one changed default is reported without hiding the others.
TEST(GameClient, AFreshClientStartsOutOfTheWorld) {
    GameClient client;
    EXPECT_EQ(client.hwnd, nullptr);
    EXPECT_EQ(client.device, nullptr);
    EXPECT_EQ(client.outOfWorld, 1);
    EXPECT_EQ(client.clientWidth, 1280);
    EXPECT_EQ(client.clientHeight, 720);
    EXPECT_FLOAT_EQ(client.cameraZoom, 0.36f);
    EXPECT_FLOAT_EQ(client.escortCameraZoom, 0.36f);
    EXPECT_EQ(client.moduleHotkeys.codes, kDefaultModuleHotkeys);
    EXPECT_EQ(client.soundEnabled, 1);
    EXPECT_EQ(client.loginFormMode, 2);
    EXPECT_EQ(client.frontEndState, 0);
    EXPECT_EQ(client.pendingShipyardAction, 255);
    EXPECT_EQ(client.renameHangarIndex, -2);
    // 63 is 0b111111: the six lowest bits set.
    EXPECT_EQ(client.cargoFilterMask, 63);
    EXPECT_EQ(client.knowledgeQuantityText, "100");
    EXPECT_EQ(client.pilotNameField.maxLength, 16u);
    EXPECT_EQ(client.pilotNameField.kind, TextFieldPilotName);
    EXPECT_EQ(client.shipNameField.maxLength, 23u);
    EXPECT_EQ(client.companion.monitorRecountPending, 1);
    EXPECT_EQ(client.companion.monitorCount, 1);
    EXPECT_EQ(client.companion.companionWanted, 0);
    EXPECT_FALSE(client.network.isOnline());
    EXPECT_TRUE(client.devicePasskey.pilotName.empty());
}

// The first three checks set two of the inputs to zero, so each shows what a single source
// contributes.
TEST(GameClient, TheSeedIsFixedByItsThreeSources) {
    // 0x9E3779B9 * 1000 wraps to 0x08B37AA8 modulo 2^32.
    EXPECT_EQ(worldSeed(0, 1000, 0), 0x08B37AA8u);
    EXPECT_EQ(worldSeed(0xFFFFFFFFu, 0, 0), 0xFFFFFFFFu);
    // The halves are 1 and 2, which give 3; cutting the value to 32 bits would give 2.
    EXPECT_EQ(worldSeed(0, 0, 0x0000000100000002ull), 0x3u);  // high and low halves both fold in
    // Equal inputs must give equal seeds, and mt19937 engines with equal seeds produce the same
    // sequence.
    std::mt19937 a(worldSeed(7, 4242, 123456789012345ull));
    std::mt19937 b(worldSeed(7, 4242, 123456789012345ull));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a(), b());
}

TEST(TextOverlay, AMoveTakesTheQueuesAndLeavesTheSourceEmpty) {
    TextOverlay source;
    source.queuedTexts().push_back(
        QueuedText{"CARGO", 1, 2, 3, 4, TextStyle::Regular21, static_cast<TextAlign>(6)});
    source.queuedShapes().push_back(QueuedShape{1, 2, 3, 4, 5, 6});
    TextOverlay moved(std::move(source));
    // ASSERT ends the test here on a wrong size, before the next line indexes the vector.
    ASSERT_EQ(moved.queuedTexts().size(), 1u);
    EXPECT_EQ(moved.queuedTexts()[0].text, "CARGO");
    EXPECT_EQ(moved.queuedShapes().size(), 1u);
    // Reading the source after the move is intended: it must be empty, not just valid.
    EXPECT_TRUE(source.queuedTexts().empty());
    EXPECT_TRUE(source.queuedShapes().empty());
    EXPECT_FALSE(source.initialised());
    for (const auto* format : source.formats())
        EXPECT_EQ(format, nullptr);
}

}  // namespace
}  // namespace halcyra
