#pragma once
// The one pilot-name rule, shared by the login, the name fields of messages and the chat.
#include <string_view>

namespace halcyra {

enum PilotNameCode : int {
    PilotNameOk = 0,
    PilotNameTooShort = 1,
    PilotNameTooLong = 2,
    PilotNameBadCharacter = 3,
    PilotNameBadEnds = 4,
    PilotNameAdjacentSeparators = 5,
    PilotNameReservedTerm = 6,
};

// Checks a name of upper-case letters, digits, spaces, hyphens and underscores; returns the code
// of the first rule the name breaks, 0 when it passes.
int checkPilotName(std::string_view name);

// The login screen's text for a code.
std::string_view pilotNameCodeText(int code);

}  // namespace halcyra
