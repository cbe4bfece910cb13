#pragma once
// The one pilot-name rule, shared by the login, the name fields of messages and the chat.
#include <cstddef>
#include <cstdint>
#include <span>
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

// True only for a name that checkPilotName accepts, proven with tests over all sixteen characters
// at once for the common name: 2 to 16 letters, digits and single separators in which no reserved
// term's first three letters appear. False decides nothing; the exact rule must judge such a name.
// The name is the first `length` bytes of `block`; the bytes after it are not looked at. Received
// messages carry hundreds of names, and the exact rule's searches were most of a snapshot's
// decoding time.
bool isPlainPilotName(std::span<const uint8_t, 16> block, size_t length);

// The login screen's text for a code.
std::string_view pilotNameCodeText(int code);

}  // namespace halcyra
