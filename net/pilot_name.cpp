#include "net/pilot_name.h"

namespace halcyra {
namespace {

constexpr std::string_view kReservedTerms[] = {"SERVER", "SYSTEM", "ADMIN", "MODERATOR", "NPC"};

bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isSeparator(char c) {
    return c == ' ' || c == '-' || c == '_';
}

}  // namespace

int checkPilotName(std::string_view name) {
    if (name.size() < 2) return PilotNameTooShort;
    if (name.size() > 16) return PilotNameTooLong;
    for (char c : name) {
        if (!isLetterOrDigit(c) && !isSeparator(c)) return PilotNameBadCharacter;
    }
    if (!isLetterOrDigit(name.front()) || !isLetterOrDigit(name.back())) return PilotNameBadEnds;
    for (size_t i = 1; i < name.size(); ++i) {
        if (isSeparator(name[i - 1]) && isSeparator(name[i])) return PilotNameAdjacentSeparators;
    }
    for (std::string_view term : kReservedTerms) {
        if (term.size() <= name.size() && name.find(term) != std::string_view::npos) {
            return PilotNameReservedTerm;
        }
    }
    return PilotNameOk;
}

std::string_view pilotNameCodeText(int code) {
    switch (code) {
        case PilotNameTooShort:
        case PilotNameTooLong:
            return "PILOT NAME MUST BE 2 TO 16 CHARACTERS";
        case PilotNameBadCharacter:
            return "USE LETTERS, NUMBERS, SPACES, HYPHENS, OR UNDERSCORES";
        case PilotNameBadEnds:
            return "PILOT NAME MUST START AND END WITH A LETTER OR NUMBER";
        case PilotNameAdjacentSeparators:
            return "PILOT NAME CANNOT USE ADJACENT SEPARATORS";
        case PilotNameReservedTerm:
            return "THAT PILOT NAME CONTAINS A RESERVED TERM";
        default:
            return "INVALID PILOT NAME";
    }
}

}  // namespace halcyra
