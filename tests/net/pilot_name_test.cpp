#include "net/login/pilot_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "net/wire/wire_fields.h"

namespace halcyra {
namespace {

TEST(PilotName, Rules) {
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"A", PilotNameTooShort},
        {"", PilotNameTooShort},
        {"ABCDEFGHIJKLMNOPQ", PilotNameTooLong},
        {"ABCDEFGHIJKLMNOP", PilotNameOk},
        {"ace", PilotNameBadCharacter},
        {"ACE!", PilotNameBadCharacter},
        {"-ACE", PilotNameBadEnds},
        {"ACE_", PilotNameBadEnds},
        {"ACE--7", PilotNameAdjacentSeparators},
        {"ACE _7", PilotNameAdjacentSeparators},
        {"SERVERS", PilotNameReservedTerm},
        {"XNPCX", PilotNameReservedTerm},
        {"MY ADMIN", PilotNameReservedTerm},
        {"ACE-7_B 9", PilotNameOk},
        {"NP", PilotNameOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkPilotName(c.name), c.code) << c.name;
}

// The word-wide proof of a name (isPlainPilotName) may decline a valid name, leaving it to the
// exact rule, but must never accept an invalid one. Names here sit where words, masks and
// neighbour tests would go wrong first.

// The name at the start of a 16-byte block as a received field holds it, `after` in every byte
// behind it.
std::array<uint8_t, 16> blockOf(std::string_view name, uint8_t after = 0) {
    std::array<uint8_t, 16> block;
    block.fill(after);
    std::copy(name.begin(), name.end(), block.begin());
    return block;
}

bool provenPlain(std::string_view name, uint8_t after = 0) {
    return isPlainPilotName(blockOf(name, after), name.size());
}

TEST(PilotName, WordWideProofAgreesWithTheRules) {
    using namespace std::string_view_literals;
    struct Case {
        const char* what;
        std::string_view name;
        bool proven;
        int code;
    } cases[] = {
        {"shortest", "AB", true, PilotNameOk},
        {"a whole first word", "ABCDEFGH", true, PilotNameOk},
        {"one character into the second word", "ABCDEFGHI", true, PilotNameOk},
        {"longest", "ABCDEFGHIJKLMNOP", true, PilotNameOk},
        {"single separators", "A-B_C D9", true, PilotNameOk},
        {"separator ending the first word", "ABCDEFG-HIJ", true, PilotNameOk},
        {"separator starting the second word", "ABCDEFGH-IJ", true, PilotNameOk},
        {"term letters apart", "S E R-N_P C", true, PilotNameOk},
        {"one character", "A", false, PilotNameTooShort},
        {"empty", "", false, PilotNameTooShort},
        {"lower case", "ABc", false, PilotNameBadCharacter},
        {"byte above 127",
         "AB\xC1"
         "D",
         false, PilotNameBadCharacter},
        {"byte above 127 in the second word", "ABCDEFGHI\x80", false, PilotNameBadCharacter},
        {"NUL inside", "AB\0CD"sv, false, PilotNameBadCharacter},
        {"tab", "AB\tCD", false, PilotNameBadCharacter},
        {"leading separator", "-AB", false, PilotNameBadEnds},
        {"separator last in the first word", "ABCDEFG_", false, PilotNameBadEnds},
        {"separator last in the second word", "ABCDEFGH ", false, PilotNameBadEnds},
        {"separator last at the longest", "ABCDEFGHIJKLMNO-", false, PilotNameBadEnds},
        {"adjacent separators", "AB- CD", false, PilotNameAdjacentSeparators},
        {"adjacent separators across the words", "ABCDEFG--HIJ", false,
         PilotNameAdjacentSeparators},
        {"reserved term", "MY ADMIN", false, PilotNameReservedTerm},
        {"reserved term across the words", "ABCDEFSERVER", false, PilotNameReservedTerm},
        {"reserved term at the very end", "ABCDEFGHIJKLMNPC", false, PilotNameReservedTerm},
        {"reserved term at the start", "SYSTEMS", false, PilotNameReservedTerm},
        // A term's first three letters without the term: declined, and the exact rule passes it.
        {"term start without the term", "SERGEANT", false, PilotNameOk},
        {"another term start", "ADMIRAL 7", false, PilotNameOk},
        {"term start across the words", "ABCDEFGMODEL", false, PilotNameOk},
        {"term start at the end", "XYZ1 ADM", false, PilotNameOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(provenPlain(c.name), c.proven) << c.what;
        EXPECT_EQ(checkPilotName(c.name), c.code) << c.what;
    }
    EXPECT_FALSE(isPlainPilotName(blockOf("ABCDEFGHIJKLMNOP"), 17)) << "longer than 16";
}

TEST(PilotName, BytesAfterTheNameAreNotLookedAt) {
    for (uint8_t after : {uint8_t{0}, uint8_t{'-'}, uint8_t{'E'}, uint8_t{0xFF}, uint8_t{0x80}}) {
        // "XSERVER" would hold a term and "X-" end in a separator: only the first 2, 8 or 9
        // characters count.
        std::array<uint8_t, 16> block = blockOf("XS", after);
        EXPECT_TRUE(isPlainPilotName(block, 2)) << int{after};
        block = blockOf("ABCDEFGH", after);
        EXPECT_TRUE(isPlainPilotName(block, 8)) << int{after};
        block = blockOf("ABCDEFGHI", after);
        EXPECT_TRUE(isPlainPilotName(block, 9)) << int{after};
    }
    const std::array<uint8_t, 16> block = blockOf("XSERVER--");
    EXPECT_TRUE(isPlainPilotName(block, 2));
    EXPECT_FALSE(isPlainPilotName(block, 7)) << "the term is inside the name now";
    EXPECT_FALSE(isPlainPilotName(block, 8)) << "a separator ends the name now";
}

// Every byte value at the first, second, middle, word-edge and last positions of names of 2, 3,
// 8, 9 and 16 characters. The other characters alternate B and 2, so no term can start: the
// proof must then decide exactly as the rule does.
TEST(PilotName, WordWideProofAtEveryByteValueAndPosition) {
    const std::string pattern = "B2B2B2B2B2B2B2B2";
    for (size_t length : {2u, 3u, 8u, 9u, 16u}) {
        for (size_t at :
             {size_t{0}, size_t{1}, length / 2, size_t{7}, size_t{8}, length - 2, length - 1}) {
            if (at >= length) continue;
            for (unsigned b = 0; b < 256; ++b) {
                std::string name = pattern.substr(0, length);
                name[at] = static_cast<char>(b);
                ASSERT_EQ(provenPlain(name), checkPilotName(name) == PilotNameOk)
                    << "length " << length << ", byte " << at << " = " << b;
            }
        }
    }
}

// Random names from several alphabets, random bytes after them. The proof never accepts what the
// rule refuses; without the letters that start terms (S, A, M, N) it decides exactly as the rule
// does; and the received field accepts exactly what the rule does.
TEST(PilotName, WordWideProofAndFieldAgreeWithTheRuleOnRandomNames) {
    const std::string alphabets[] = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_",
        "SERVYTMADINOPC -_",
        "BCDEFGHIJKLOPQRTUVWXYZ0123456789 -_",
    };
    std::mt19937 random(20251218);
    const auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    size_t proven = 0;
    for (int i = 0; i < 60000; ++i) {
        const size_t kind = below(4);
        const size_t length = below(18);
        std::string name(length, ' ');
        for (char& c : name)
            c = kind == 3 ? static_cast<char>(below(256))
                          : alphabets[kind][below(alphabets[kind].size())];
        const bool valid = checkPilotName(name) == PilotNameOk;

        std::array<uint8_t, 16> block;
        for (uint8_t& b : block)
            b = static_cast<uint8_t>(below(256));
        std::copy_n(name.begin(), std::min<size_t>(length, 16), block.begin());
        const bool plain = isPlainPilotName(block, length);
        ASSERT_TRUE(!plain || valid) << "accepted an invalid name: " << name;
        if (kind == 2) {
            ASSERT_EQ(plain, valid) << name;
        }
        proven += plain;

        // The name as a 20-byte field: a NUL after it, or none when it fills the field.
        std::array<uint8_t, kPilotNameFieldBytes> field;
        for (uint8_t& b : field)
            b = static_cast<uint8_t>(below(256));
        std::copy_n(name.begin(), std::min(length, field.size()), field.begin());
        if (length < field.size()) field[length] = 0;
        const size_t nul =
            static_cast<size_t>(std::find(field.begin(), field.end(), 0) - field.begin());
        const bool fieldValid =
            nul > 0 && nul < field.size() &&
            checkPilotName({reinterpret_cast<const char*>(field.data()), nul}) == PilotNameOk;
        ASSERT_EQ(isValidPilotNameField(field), fieldValid) << name;
    }
    EXPECT_GT(proven, 5000u) << "the proof should decide most plain names";
}

TEST(PilotName, FieldNeedsANulWithinItsBytes) {
    struct Case {
        const char* what;
        size_t letters;  // letters before the first NUL; 20 for none
        bool valid;
    } cases[] = {
        {"NUL first", 0, false},      {"one letter", 1, false},  {"two letters", 2, true},
        {"16 letters", 16, true},     {"17 letters", 17, false}, {"19 letters", 19, false},
        {"no NUL at all", 20, false},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, kPilotNameFieldBytes> field;
        field.fill('K');
        if (c.letters < field.size()) field[c.letters] = 0;
        EXPECT_EQ(isValidPilotNameField(field), c.valid) << c.what;
    }
}

TEST(PilotName, Texts) {
    EXPECT_EQ(pilotNameCodeText(PilotNameTooShort), "PILOT NAME MUST BE 2 TO 16 CHARACTERS");
    EXPECT_EQ(pilotNameCodeText(PilotNameReservedTerm), "THAT PILOT NAME CONTAINS A RESERVED TERM");
    EXPECT_EQ(pilotNameCodeText(99), "INVALID PILOT NAME");
}

}  // namespace
}  // namespace halcyra
