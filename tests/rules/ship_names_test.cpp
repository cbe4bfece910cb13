// The two-word names: which words a number spells, and the proposed ship names drawn with them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "rules/item_rolls.h"
#include "rules/ship_names.h"

namespace halcyra {
namespace {

// Numbers below 768 split by 24 and the rest, less 768, by 113: the quotient picks the first word
// and the remainder the second. So 881 - 768 = 113 gives first word 1 and second word 0. For 65535
// the remainder is 18 but the quotient 573 is past the list, so the first word wraps.
TEST(TwoWordName, NumbersSpellTheirWords) {
    struct Case {
        const char* name;
        uint16_t number;
        const char* spelled;
    };
    const Case cases[] = {
        {"the first short number", 0, "Rusty Comet"},
        {"short numbers take 24 second words", 24, "Crimson Comet"},
        {"a short number's second word", 25, "Crimson Corsair"},
        {"the last short number", 767, "Quantum Outlaw"},
        {"the long numbers start again from the first words", 768, "Rusty Comet"},
        {"long numbers take all 113 second words", 768 + 112, "Rusty Zenith"},
        {"after 113 second words the first word moves on", 881, "Crimson Comet"},
        {"a hyphenated word", 768 + 48 * 113 + 3, "Crooked-Luck Cutlass"},
        {"the largest number the lists spell", kLargestNameNumber, "White Zenith"},
        {"beyond it the words wrap", 65535, "Flying Revenant"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(twoWordName(c.number), c.spelled) << c.name;
}

TEST(TwoWordName, EveryWordIsFilledIn) {
    // A list one word short would leave an empty word at its end, not a compile error.
    for (const std::string_view word : kNameFirstWords)
        EXPECT_FALSE(word.empty());
    for (const std::string_view word : kNameSecondWords)
        EXPECT_FALSE(word.empty());
    // Words are found by position, so a word added or moved inside a list would change the names
    // that existing numbers spell.
    EXPECT_EQ(kNameFirstWords.back(), "White");
    EXPECT_EQ(kNameSecondWords.back(), "Zenith");
}

TEST(TwoWordName, ProposedShipNamesFitTheFieldAndRepeatNoWord) {
    // Shows that the lists can produce a repeat, so the comparison in the loop has something to
    // catch.
    EXPECT_EQ(twoWordName(768 + 20 * 113 + 66), "Ghost Ghost") << "a name the roll must refuse";
    std::mt19937 generator(7);
    for (int i = 0; i < 2000; ++i) {
        const uint16_t index = rollShipNameIndex(generator, twoWordName);
        ASSERT_GE(index, kShortNameNumbers);
        ASSERT_LE(index, kLargestNameNumber);
        const std::string name = twoWordName(index);
        ASSERT_LE(name.size(), 23u) << name;
        // Compound words are joined by hyphens, so the first space is the break between the two
        // words.
        const size_t space = name.find(' ');
        EXPECT_NE(name.substr(0, space), name.substr(space + 1)) << name;
    }
}

}  // namespace
}  // namespace halcyra
