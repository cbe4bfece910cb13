#include "net/pilot_name.h"

#include <gtest/gtest.h>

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

TEST(PilotName, Texts) {
    EXPECT_EQ(pilotNameCodeText(PilotNameTooShort), "PILOT NAME MUST BE 2 TO 16 CHARACTERS");
    EXPECT_EQ(pilotNameCodeText(PilotNameReservedTerm), "THAT PILOT NAME CONTAINS A RESERVED TERM");
    EXPECT_EQ(pilotNameCodeText(99), "INVALID PILOT NAME");
}

}  // namespace
}  // namespace halcyra
