// What the status line, the result banner and the grounds panel's title say in each state.
#include <gtest/gtest.h>

#include <string>

#include "hud/training/training_displays.h"
#include "hud/training/training_grounds_panel.h"
#include "tests/hud_training/training_fixture.h"

namespace halcyra {
namespace {

using testing::TrainingClient;

// Feeds the training HUD's text functions and its drawing from tables of client state and compares
// the words, colours and queue sizes. The fixture's one client serves a whole test, so each pass
// first writes the fields its case varies and then calls the function. Messages carry the case's
// name, which tells a failing row apart from its neighbours. The title test needs no client, since
// the zone number alone decides the result. Colours are compared float for float, so even a slight
// change of a shade in the display code fails here.
bool sameColour(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr Color kAmber{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kCyan{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kRed{1.0f, 0.32f, 0.22f, 1.0f};

// The first text has an order of rank: orientation, then the exit hold, then the kind of match.
// The second text depends on the duelist flag alone.
TEST_F(TrainingClient, TheStatusLineCountsWholeSecondsAndOtherwiseNamesTheMatch) {
    struct Case {
        const char* name;
        float orientation;
        float exitHold;
        uint8_t duelist;
        const char* first;
        bool amber;
        const char* second;
    };
    // Seconds still to go are rounded up, so a running countdown never reads 0: 0.2 s shows 1 and
    // 3.5 s shows 4. The exit value is time already held, and its rows fit a hold of five seconds:
    // 5 - 4.1 = 0.9 shows 1, and 5 - 0.5 = 4.5 shows 5.
    const Case cases[] = {
        {"a fifth of a second to orient counts as one", 0.2f, 0.0f, 0,
         "ORIENTING \xC2\xB7 1 SEC \xC2\xB7 NO FIRE", true,
         "SQUAD ALLIES \xC2\xB7 RED BORDER IS LETHAL"},
        {"the full orientation", 10.0f, 0.0f, 1, "ORIENTING \xC2\xB7 10 SEC \xC2\xB7 NO FIRE", true,
         "MATCHED SHIPS \xC2\xB7 NO RING-OUTS"},
        {"orienting outranks the exit hold", 3.5f, 2.0f, 0,
         "ORIENTING \xC2\xB7 4 SEC \xC2\xB7 NO FIRE", true,
         "SQUAD ALLIES \xC2\xB7 RED BORDER IS LETHAL"},
        {"the exit held 4.1 s leaves one second", 0.0f, 4.1f, 0, "EXIT \xC2\xB7 1 SEC", false,
         "SQUAD ALLIES \xC2\xB7 RED BORDER IS LETHAL"},
        {"the exit just touched leaves five", 0.0f, 0.5f, 1, "EXIT \xC2\xB7 5 SEC", false,
         "MATCHED SHIPS \xC2\xB7 NO RING-OUTS"},
        {"sparring against a duelist", 0.0f, 0.0f, 1,
         "SPARRING \xC2\xB7 DUELIST \xC2\xB7 NO SHIP LOSS", false,
         "MATCHED SHIPS \xC2\xB7 NO RING-OUTS"},
        {"free for all", 0.0f, 0.0f, 0, "TRAINING \xC2\xB7 FFA \xC2\xB7 NO SHIP LOSS", false,
         "SQUAD ALLIES \xC2\xB7 RED BORDER IS LETHAL"},
        {"a negative countdown is over", -0.5f, -1.0f, 0,
         "TRAINING \xC2\xB7 FFA \xC2\xB7 NO SHIP LOSS", false,
         "SQUAD ALLIES \xC2\xB7 RED BORDER IS LETHAL"},
    };
    for (const Case& c : cases) {
        client.arenaOrientationSeconds = c.orientation;
        client.trainingExitSeconds = c.exitHold;
        client.trainingSparring = c.duelist;
        TrainingStatusText text;
        trainingStatusText(&client, &text);
        // Wrapping in std::string makes this compare characters. Two plain char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(text.first), c.first) << c.name;
        EXPECT_EQ(std::string(text.second), c.second) << c.name;
        EXPECT_TRUE(sameColour(text.firstColour, c.amber ? kAmber : kCyan)) << c.name;
    }
}

TEST_F(TrainingClient, TheStatusLineShowsOnlyInAMatchInFlight) {
    struct Case {
        const char* name;
        uint8_t inMatch, docked, outOfWorld;
        bool shown;
    };
    // The first row is the shown state and the others differ from it in one field, so a failure
    // points at the condition that was lost.
    const Case cases[] = {
        {"in a match", 1, 0, 0, true},
        {"no match", 0, 0, 0, false},
        {"docked", 1, 1, 0, false},
        {"on the out-of-world screens", 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        client.trainingArenaActive = c.inMatch;
        client.docked = c.docked;
        client.outOfWorld = c.outOfWorld;
        // Drawing adds to the overlay's queue, so texts left from the case before would spoil the
        // count. A shown line queues two texts, its first and its second.
        client.textOverlay.clear();
        drawTrainingStatusLine(&client);
        EXPECT_EQ(client.textOverlay.queuedTexts().size(), c.shown ? 2u : 0u) << c.name;
    }
    client.textOverlay.clear();
}

TEST_F(TrainingClient, LeavingTheArenaDecidesTheResultWhateverTheVictoryFlagSays) {
    struct Case {
        const char* name;
        uint8_t ringOut;
        uint8_t victory;
        const char* headline;
        bool cyan;
        const char* second;
    };
    // Both victory values appear with the ring-out flag set and expect the same words, which
    // proves that the flag is read first.
    const Case cases[] = {
        {"victory", 0, 1, "SPARRING VICTORY", true, "DUELIST DEFEATED"},
        {"defeat", 0, 0, "SPARRING DEFEAT", false, "DUELIST WINS \xC2\xB7 MATCH COMPLETE"},
        {"out of bounds after a win", 1, 1, "ELIMINATED \xC2\xB7 OUT OF BOUNDS", false,
         "TRAINING BOUNDARY ENFORCED"},
        {"out of bounds after a loss", 1, 0, "ELIMINATED \xC2\xB7 OUT OF BOUNDS", false,
         "TRAINING BOUNDARY ENFORCED"},
    };
    for (const Case& c : cases) {
        client.trainingRingOut = c.ringOut;
        client.trainingVictory = c.victory;
        const TrainingResultText text = trainingResultText(&client);
        EXPECT_EQ(std::string(text.headline), c.headline) << c.name;
        EXPECT_EQ(std::string(text.second), c.second) << c.name;
        EXPECT_TRUE(sameColour(text.headlineColour, c.cyan ? kCyan : kRed)) << c.name;
    }
}

// Zones 1 and 6 have names of their own. The other zones tried, a negative one included, fall back
// to ANCHOR instead of failing.
TEST(TrainingGroundsTitle, NamesTheGroundsOfTheZone) {
    struct Case {
        int32_t zone;
        const char* title;
    };
    const Case cases[] = {
        {1, "VIGIL TRAINING GROUNDS"},   {6, "QIRK'S TRAINING GROUNDS"},
        {0, "ANCHOR TRAINING GROUNDS"},  {2, "ANCHOR TRAINING GROUNDS"},
        {-1, "ANCHOR TRAINING GROUNDS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(trainingGroundsTitle(c.zone)), c.title) << c.zone;
}

}  // namespace
}  // namespace halcyra
