/*
 * Holds the settings and the state flags of one text field but not its text, so the same record
 * serves an ordinary string and a password buffer; a default field has length 0.
 */
#pragma once
// The record of one editable text field.
#include <cstdint>

namespace halcyra {

enum TextFieldKind : uint8_t {
    TextFieldPrintable = 0,
    TextFieldPilotName = 1,
    TextFieldDigits = 2,
};

struct TextFieldSpec {
    uint32_t maxLength = 0;
    uint8_t kind = TextFieldPrintable;
    uint8_t masked = 0;
    uint8_t focused = 0;
    uint8_t enabled = 1;
    uint8_t locked = 0;
    uint8_t invalid = 0;
};

constexpr TextFieldSpec makeTextField(uint32_t maxLength, uint8_t kind, uint8_t masked = 0) {
    TextFieldSpec field;
    field.maxLength = maxLength;
    field.kind = kind;
    field.masked = masked;
    return field;
}

}  // namespace halcyra
