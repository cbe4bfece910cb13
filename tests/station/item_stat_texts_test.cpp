/*
 * Checks the label and value rows built for an item record, the information card of a module, the
 * height of a drawn sheet and a ship's handling lines. Small builders make the records, and the
 * tests compare the resulting rows through labelsOf and valueOf. The client is an input too: its
 * hull and the pilot's learned entries can change a row, so every fixture test starts on a new
 * client with ship class 1. buildItemStatLines gives the fresh sheet that the kept texts of
 * itemCardTexts are measured against. The height tests need a created text overlay, which their
 * own fixture adds.
 */
#include "station/items/item_stat_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "render/ui/ui_layout.h"
#include "rules/item_rolls.h"
#include "rules/item_texts.h"
#include "rules/ship_performance.h"
#include "rules/ship_record.h"

namespace halcyra {
namespace {

// Gives a present item of size 1 with a reactor load of 20, so the tests can expect "20 LOAD"
// without naming it. Params left out are zero: {100, 100} sets the first two and leaves six at 0.
ItemRecord itemOf(uint8_t kind, uint8_t quality, std::array<uint8_t, 8> params = {}) {
    ItemRecord item;
    item.kind = kind;
    item.quality = quality;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = 20;
    item.params = params;
    return item;
}

// A stack keeps its count in the first two params, low byte first: 500 is 0x01F4, so params[0] is
// 244 and params[1] is 1. The load goes back to 0 after itemOf set it to 20.
ItemRecord stackOf(uint8_t kind, uint16_t count) {
    ItemRecord item = itemOf(kind, 35);
    item.reactorLoad = 0;
    item.params[0] = static_cast<uint8_t>(count & 0xFF);
    item.params[1] = static_cast<uint8_t>(count >> 8);
    return item;
}

// A knowledge item keeps its copies in params[0] and the number it teaches in params[1] to
// params[4], low byte first. 29625 is 0x73B9, stored as 185, 115, 0, 0.
ItemRecord knowledgeOf(uint8_t kind, uint32_t target, uint8_t copies) {
    ItemRecord item = itemOf(kind, 35);
    item.reactorLoad = 0;
    item.params[0] = copies;
    for (int i = 0; i < 4; ++i)
        item.params[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(target >> (8 * i));
    return item;
}

// Every roll at 100, for the kinds whose rows are worked out from params; the expected weapon
// figures below hold for these rolls and quality 60.
constexpr std::array<uint8_t, 8> kAll100 = {100, 100, 100, 100, 100, 100, 100, 100};

// Keeps the order of the rows, so comparing two label lists also catches rows that are swapped,
// doubled or left out.
std::vector<std::string> labelsOf(const std::vector<StatLine>& lines) {
    std::vector<std::string> labels;
    for (const StatLine& line : lines)
        labels.push_back(line.label);
    return labels;
}

// Returns the first row with the label. A missing row gives "(none)" instead of an empty string,
// so it can't pass for a row whose value is empty.
std::string valueOf(const std::vector<StatLine>& lines, std::string_view label) {
    for (const StatLine& line : lines)
        if (line.label == label) return line.value;
    return "(none)";
}

// googletest builds a new fixture for each test, so knowledge entries or a hull changed in one
// test never reach the next.
class ItemStatTexts : public ::testing::Test {
protected:
    // The hull is set before any sheet is built because system items are measured on it; the
    // expected values in these tests belong to class 1.
    void SetUp() override { client_->activeShipClass = 1; }
    std::unique_ptr<GameClient> client_ = std::make_unique<GameClient>();
};

// Compares the whole ordered label list for each sample kind, so a row added to or removed from a
// sheet has to be added or removed here too. Values are left to SheetValues.
TEST_F(ItemStatTexts, SheetLinesPerKind) {
    using Labels = std::vector<std::string>;
    struct Case {
        ItemRecord item;
        Labels labels;
    };
    const Labels weapon = {"DAMAGE",       "DAMAGE RATE",     "FIRE RATE",      "RANGE",
                           "VELOCITY",     "ACTIVATION COST", "CAPACITOR DRAW", "REACTOR LOAD",
                           "CU (STORAGE)", "ITEM MASS"};
    Labels missile = weapon;
    // Index 7 is REACTOR LOAD, so the three missile rows land between CAPACITOR DRAW and REACTOR
    // LOAD. That makes 13 rows, the count the height test relies on.
    missile.insert(missile.begin() + 7, {"GUIDANCE", "SEEKER RANGE", "BLAST RADIUS (INACTIVE)"});
    const std::vector<Case> cases = {
        {knowledgeOf(52, 0, 3),
         {"QUANTITY", "STACK CAPACITY", "CU (STORAGE)", "PILOT KNOWLEDGE", "USE"}},
        {knowledgeOf(53, 29625, 1),
         {"FREQUENCY", "QUANTITY", "STACK CAPACITY", "CU (STORAGE)", "PILOT KNOWLEDGE", "USE"}},
        {makeStockSystemItem(33, 1, 1),
         {"SIZE", "Plating durability", "Nanite repair", "Capacitor draw", "REACTOR LOAD",
          "CU (FITTED)", "ITEM MASS"}},
        {makeStockSystemItem(34, 1, 1),
         {"SIZE", "Reactor capacity", "CU (STORAGE)", "CU (FITTED)", "ITEM MASS"}},
        {makeStockSystemItem(39, 1, 1),
         {"SIZE", "Nanite repair", "Capacitor draw", "REACTOR LOAD", "CU (STORAGE)", "ITEM MASS"}},
        {stackOf(41, 500), {"QUANTITY", "STACK CAPACITY", "FEED", "CU (STORAGE)"}},
        {stackOf(47, 20), {"QUANTITY", "STACK CAPACITY", "FEED", "CU (STORAGE)"}},
        {itemOf(16, 60, kAll100), weapon},
        {itemOf(42, 60, kAll100), weapon},
        {itemOf(17, 60, kAll100), missile},
        {itemOf(29, 35),
         {"YIELD", "CYCLE", "RANGE", "CAPACITOR DRAW", "REACTOR LOAD", "CU (STORAGE)",
          "ITEM MASS"}},
        {itemOf(4, 60),
         {"SYSTEM TYPE", "COOLDOWN", "EFFECT", "REACTOR LOAD", "CU (STORAGE)", "ITEM MASS"}},
        {itemOf(51, 100), {"SYSTEM TYPE", "MISSILE VELOCITY", "FITTING", "ITEM MASS"}},
    };
    for (const Case& c : cases) {
        // The case is const, so a copy takes the cleared present flag; the labels must come out as
        // if the flag were still 1.
        ItemRecord stored = c.item;
        stored.present = 0;  // examined as present wherever it lies
        EXPECT_EQ(labelsOf(buildItemStatLines(client_.get(), stored)), c.labels)
            << "kind " << int(c.item.kind);
    }
}

// Fixes the formatting as well as the numbers: thousands get a comma, each value carries its unit,
// and a stack's capacity depends on its kind (1,000 for kind 41, 200 for kind 47).
TEST_F(ItemStatTexts, SheetValues) {
    const auto lines = [&](const ItemRecord& item) {
        return buildItemStatLines(client_.get(), item);
    };
    EXPECT_EQ(valueOf(lines(stackOf(41, 500)), "QUANTITY"), "500 ROUNDS");
    EXPECT_EQ(valueOf(lines(stackOf(41, 500)), "STACK CAPACITY"), "1,000 ROUNDS");
    EXPECT_EQ(valueOf(lines(stackOf(47, 20)), "STACK CAPACITY"), "200 MISSILES");
    EXPECT_EQ(valueOf(lines(stackOf(47, 20)), "CU (STORAGE)"), "1 CU");
    EXPECT_EQ(valueOf(lines(makeStockSystemItem(33, 1, 1)), "REACTOR LOAD"), "0 LOAD");
    EXPECT_EQ(valueOf(lines(makeStockSystemItem(39, 1, 1)), "SIZE"), "MICRO");
    EXPECT_EQ(valueOf(lines(makeStockSystemItem(32, 1, 1)), "CU (STORAGE)"), "3 CU");
    EXPECT_EQ(valueOf(lines(itemOf(16, 60, kAll100)), "RANGE"), "3,400 Rz");
    EXPECT_EQ(valueOf(lines(itemOf(16, 60, kAll100)), "ITEM MASS"), "8.0 t");
    EXPECT_EQ(valueOf(lines(itemOf(16, 60, kAll100)), "REACTOR LOAD"), "20 LOAD");
    EXPECT_EQ(valueOf(lines(itemOf(29, 35)), "YIELD"), "10 UNITS/CYCLE");
    EXPECT_EQ(valueOf(lines(itemOf(29, 35)), "RANGE"), "1,125 Rz");
    EXPECT_EQ(valueOf(lines(knowledgeOf(52, 0, 3)), "QUANTITY"), "3 COPIES");
    // The stored tuning is in ten-thousandths: 29625 reads as 2.9625 THz.
    EXPECT_EQ(valueOf(lines(knowledgeOf(53, 29625, 1)), "FREQUENCY"), "2.9625 THz");
    // The effect row must repeat describeModuleEffect word for word, so a change of wording there
    // needs no change here.
    EXPECT_EQ(valueOf(lines(itemOf(4, 60)), "EFFECT"),
              describeModuleEffect(client_.get(), itemOf(4, 60)));
}

// An entry holds a type, a number and a learned flag. Type 1 answers for the blueprint, kind 52,
// and type 2 for the tuning, kind 53; type, number and flag must all fit before a sheet says
// ALREADY LEARNED.
TEST_F(ItemStatTexts, KnowledgeSheetsSayWhetherThePilotLearnedIt) {
    const ItemRecord viper = knowledgeOf(52, 0, 3);
    const ItemRecord anchor = knowledgeOf(53, 11840, 1);
    const ItemRecord vigil = knowledgeOf(53, 29625, 1);
    const auto learned = [&](const ItemRecord& item) {
        return valueOf(buildItemStatLines(client_.get(), item), "PILOT KNOWLEDGE");
    };
    // A new pilot knows the home layer's tuning only.
    EXPECT_EQ(learned(anchor), "ALREADY LEARNED");
    EXPECT_EQ(learned(vigil), "NOT LEARNED");
    EXPECT_EQ(learned(viper), "NOT LEARNED");
    PilotKnowledge& k = client_->pilotKnowledge;
    k.entries[1] = {1, 0, 0};      // the blueprint, not learned yet
    k.entries[2] = {2, 29625, 1};  // the tuning, learned
    k.entries[3] = {1, 0, 1};      // beyond the count
    // A count of 3 makes entries 0 to 2 valid. Entry 3 already says the blueprint is learned but
    // must not be read yet.
    k.count = 3;
    EXPECT_EQ(learned(viper), "NOT LEARNED");
    EXPECT_EQ(learned(vigil), "ALREADY LEARNED");
    // Now entry 1 says not learned and entry 3 says learned for the same blueprint. The learned
    // one wins, so the search may not stop at the first entry that matches.
    k.count = 4;
    EXPECT_EQ(learned(viper), "ALREADY LEARNED");
    // A blueprint entry does not teach the tuning of the same number, nor the other way round.
    k.entries[3] = {2, 0, 1};
    // With entry 3 turned into a learned tuning numbered 0, only the unlearned blueprint entry
    // still fits number 0.
    EXPECT_EQ(learned(viper), "NOT LEARNED");
}

// The card texts are kept between draws: whatever changes what a fresh sheet would say (the
// record, the hull a system is measured on, what the pilot learned) must reach them, and a card
// pushed out by others is made again right.
TEST_F(ItemStatTexts, KeptCardTextsFollowWhatChangesTheSheet) {
    // Not const, unlike its two neighbours: a later step raises its quality in place, and the
    // lambda that does so holds it by reference.
    ItemRecord reactor = makeStockSystemItem(34, 1, 1);
    const ItemRecord viper = knowledgeOf(52, 0, 3);
    const ItemRecord launcher = itemOf(17, 60, kAll100);
    // Compares name, row order and each value with a sheet built at that moment. The kept texts
    // are only a reference, so they are read before itemCardTexts is called again for another
    // item.
    const auto sameAsFresh = [&](const ItemRecord& item) {
        const ItemCardTexts& kept = itemCardTexts(client_.get(), item);
        const std::vector<StatLine> fresh = buildItemStatLines(client_.get(), item);
        EXPECT_EQ(kept.name, itemDisplayName(item));
        EXPECT_EQ(labelsOf(kept.statLines), labelsOf(fresh));
        for (const StatLine& line : fresh)
            EXPECT_EQ(valueOf(kept.statLines, line.label), line.value) << line.label;
    };
    struct Step {
        const char* about;
        std::function<void()> change;
    };
    // The steps add up: each one starts from the client and record the earlier ones left. A text
    // kept from any earlier step would therefore differ from the fresh sheet wherever that step's
    // change shows.
    const std::vector<Step> steps = {
        {"as first drawn", [] {}},
        {"another hull", [&] { client_->activeShipClass = 19; }},
        {"the blueprint learned",
         [&] {
             client_->pilotKnowledge.entries[1] = {1, 0, 1};
             client_->pilotKnowledge.count = 2;
         }},
        {"a better reactor", [&] { reactor.quality = 90; }},
        {"ten other cards drawn in between",
         [&] {
             // Ten records that differ only in quality count as ten different cards, enough to
             // push the three watched ones out. Their next request has to build them again.
             for (uint8_t q = 1; q <= 10; ++q)
                 itemCardTexts(client_.get(), itemOf(4, q));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.about);
        step.change();
        // The braces copy the three records anew at each step, which is how the raised reactor
        // quality reaches the check.
        for (const ItemRecord& item : {reactor, viper, launcher})
            sameAsFresh(item);
    }
    // sameAsFresh only shows that the two sheets agree. This line names the text itself, so both
    // being wrong in the same way would still fail.
    EXPECT_EQ(valueOf(itemCardTexts(client_.get(), viper).statLines, "PILOT KNOWLEDGE"),
              "ALREADY LEARNED");
    // A knowledge item has no grade line, though its record carries quality 35; the launcher shows
    // its rarity name and its quality out of 100.
    EXPECT_EQ(itemCardTexts(client_.get(), viper).grade, "");
    EXPECT_EQ(itemCardTexts(client_.get(), launcher).grade,
              std::string(rarityName(60)) + " \xC2\xB7 60 / 100");
}

// Each case lists the complete card, labels and values in order. The rolls matter: kind 8 gets its
// +3 slots and 60% from two params of 100 at quality 70.
TEST_F(ItemStatTexts, InformationCardsOfActiveModules) {
    struct Case {
        ItemRecord item;
        std::vector<StatLine> lines;
    };
    const std::string dot = "\xC2\xB7";
    const std::vector<Case> cases = {
        {itemOf(12, 100),
         {{"SYSTEM TYPE", "ACTIVE " + dot + " TOGGLE"},
          {"CAPACITOR DRAW", "6.67 MJ/s"},
          {"COOLDOWN", "43.0 s"},
          {"EFFECT", "SUSTAINED CLOAK | 6.67 MJ/s | NORMAL CAPACITOR RECHARGE OFF"}}},
        {itemOf(13, 70, {100, 100}),
         {{"SYSTEM TYPE", "ACTIVE " + dot + " TOGGLE"},
          {"CAPACITOR DRAW", "1.75 MJ/s"},
          {"CYCLE", "4.0 s"},
          {"ROUNDS PER CYCLE", "1"},
          {"CAP RESERVE", "25% " + dot + " RESUME AT 50%"}}},
        {itemOf(3, 100),
         {{"SYSTEM TYPE", "MANUAL TRIGGER"},
          {"ACTIVATION COST", "20 MJ"},
          {"COOLDOWN", "NONE"},
          {"EFFECT", "BLINK 500 Rz | CAP COST 20.0"}}},
        {itemOf(46, 35),
         {{"SYSTEM TYPE", "MANUAL TRIGGER"},
          {"ACTIVATION COST", "25 MJ"},
          {"COOLDOWN", "8.0 s"},
          {"RANGE", "600 Rz"},
          {"EFFECT", "INTERCEPTS SHOTS AND MISSILES"}}},
        {itemOf(49, 70, {100, 100, 100}),
         {{"SYSTEM TYPE", "MANUAL TRIGGER"},
          {"ACTIVATION COST", "15% OF MAX CAPACITOR"},
          {"COOLDOWN", "60.0 s"},
          {"BREAK TARGET LOCK", "5"},
          {"PREVENT TARGETING", "5.0 s"}}},
        {itemOf(8, 70, {100, 100}),
         {{"SYSTEM TYPE", "PASSIVE"},
          {"COOLDOWN", "NONE"},
          {"EXTRA TARGET SLOTS", "+3"},
          {"LOCK TIME REDUCTION", "60%"}}},
    };
    for (const Case& c : cases) {
        // The size is asserted first because the loop indexes the expected rows by the card's own
        // length; a longer card would otherwise read past them.
        const std::vector<StatLine> lines = itemInfoCardLines(client_.get(), c.item);
        ASSERT_EQ(lines.size(), c.lines.size()) << "kind " << int(c.item.kind);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].label, c.lines[i].label) << "kind " << int(c.item.kind);
            EXPECT_EQ(lines[i].value, c.lines[i].value) << "kind " << int(c.item.kind);
        }
    }
    // The second line of the other triggered kinds.
    const std::vector<std::pair<uint8_t, std::string>> costs = {{0, "ALL REMAINING MJ"},
                                                                {2, "ALL REMAINING MJ"},
                                                                {1, "2 ALLOY"},
                                                                {27, "30% OF MAX CAPACITOR"},
                                                                {28, "25 MJ"},
                                                                {50, "30 MJ"},
                                                                {31, "35 MJ"},
                                                                {6, "NONE"},
                                                                {7, "NONE"}};
    // Only the cost row is checked for these kinds, and it must be the second one, straight after
    // the row that names the system type.
    for (const auto& [kind, cost] : costs) {
        const std::vector<StatLine> lines = itemInfoCardLines(client_.get(), itemOf(kind, 60));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1].label, "ACTIVATION COST") << int(kind);
        EXPECT_EQ(lines[1].value, cost) << int(kind);
    }
}

// Sheet height depends on how texts wrap, so this fixture creates the overlay that measures them.
// If that fails, the fatal assertion in SetUp keeps the test body from running.
class ItemStatSheetHeight : public ItemStatTexts {
protected:
    void SetUp() override {
        ItemStatTexts::SetUp();
        ASSERT_TRUE(client_->textOverlay.create(nullptr, 1280, 720));
    }
};

TEST_F(ItemStatSheetHeight, TheHeaderAndEveryRowAsAFractionOfTheRectangle) {
    const PanelLayout panel = computePanelLayout(client_.get());
    const float content = panel.contentBottom - panel.contentTop;
    const UiRect rect{100, 100, 400, 500};
    const ItemRecord slugs = stackOf(41, 500);
    const ItemRecord launcher = itemOf(17, 60, kAll100);
    const float slugSheet = itemStatSheetHeight(client_.get(), slugs, rect, 1.0f);
    // Four rows, each at least its least height and gap.
    EXPECT_GE(slugSheet * rect.height, (0.118f + 4 * 0.031f) * content - 0.01f);
    // With the lower bound this allows a sheet of four rows from 0.242 to 0.438 of the content
    // height: a header of 0.118 plus rows of 0.031 to 0.08 each.
    EXPECT_LE(slugSheet * rect.height, (0.118f + 4 * 0.08f) * content);
    // Thirteen rows make a longer sheet; the same sheet in a taller rectangle is a smaller share.
    const float launcherSheet = itemStatSheetHeight(client_.get(), launcher, rect, 1.0f);
    EXPECT_GT(launcherSheet, slugSheet * 2.0f);
    const UiRect taller{100, 100, 400, 1000};
    // The pixel height stays the same, so going from 500 to 1000 high halves the share.
    EXPECT_NEAR(itemStatSheetHeight(client_.get(), launcher, taller, 1.0f), launcherSheet / 2.0f,
                1e-5f);
    // A narrow sheet wraps the effect text into more lines.
    const ItemRecord overdrive = itemOf(28, 70, {100, 1});
    // The last argument scales the sheet's width: at 0.3 the long effect text needs more lines
    // than at 1.0.
    EXPECT_GT(itemStatSheetHeight(client_.get(), overdrive, rect, 0.3f),
              itemStatSheetHeight(client_.get(), overdrive, rect, 1.0f));
    // A rectangle without height counts as one pixel high.
    const UiRect flat{0, 0, 400, 0};
    // Dividing by one pixel instead of zero makes the share equal the pixel height, so it is
    // compared with the slug sheet's pixels. Both rectangles are 400 wide, which keeps the
    // wrapping alike.
    EXPECT_NEAR(itemStatSheetHeight(client_.get(), slugs, flat, 1.0f), slugSheet * rect.height,
                0.01f);
}

TEST(ShipHandlingLines, SevenValuesWithTheirUnits) {
    ShipRecord ship;
    const ShipPerformance performance = computeShipPerformance(ship, kScreenPerformanceFlags);
    const ShipHandlingLines lines = formatShipHandlingLines(ship, performance);
    // The order is the display order of the values. Matching the end of the text tells " Rz/s"
    // from its squared form, as the latter ends in the two UTF-8 bytes of the raised 2.
    const std::array<std::string, 7> units = {
        " Rz/s", " Rz/s\xC2\xB2", " s", "\xC2\xB0/s\xC2\xB2", "\xC2\xB0/s", " CU", " t"};
    for (size_t i = 0; i < units.size(); ++i)
        EXPECT_TRUE(lines.values[i].ends_with(units[i])) << i << ": " << lines.values[i];
    // The cargo line is compared in full with the record's own free capacity; the others are
    // checked for their unit alone.
    EXPECT_EQ(lines.values[5], std::to_string(ship.freeCargoCapacity()) + " CU");
}

}  // namespace
}  // namespace halcyra
