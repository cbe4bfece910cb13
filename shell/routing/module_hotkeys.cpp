/*
 * Holds the rules for which key codes a module entry may carry, and turns the 23-entry table into
 * settings text and back. Parsing works in two stages: each field is read and checked against a
 * wide set of keys, then a text in the current layout is held to the stricter binding rules, with
 * Y and K entries moved to free keys. The reserved-key list feeds isBindableKey, which both stages
 * and the search for a free key rely on, so a change to that list changes which saved texts are
 * accepted.
 */
#include "shell/routing/module_hotkeys.h"

#include <cstddef>
#include <vector>

#include "platform/window/window.h"

namespace halcyra {
namespace {

// Y and K are reserved with or without Shift, so isBindableKey refuses these two codes. They are
// admitted by name so that a saved entry can get as far as the replacement step.
constexpr uint32_t kShiftY = kHotkeyShift | 'Y';
constexpr uint32_t kShiftK = kHotkeyShift | 'K';

bool isDigitKey(uint32_t key) {
    return key >= '0' && key <= '9';
}
bool isLetterKey(uint32_t key) {
    return key >= 'A' && key <= 'Z';
}
bool isF1toF10(uint32_t key) {
    return key >= 112 && key <= 121;
}
bool isF1toF12(uint32_t key) {
    return key >= 112 && key <= 123;
}

// Accepted by the first check of a parse; older lists could also hold these keys.
bool passesFirstCheck(int64_t value) {
    if (isBindableKey(value)) return true;
    if (value == kShiftY || value == kShiftK) return true;
    const uint32_t v = static_cast<uint32_t>(value);
    if (value >= 0 && value <= 0xFF) {
        if (v >= '1' && v <= '5') return true;
        if (isLetterKey(v)) return true;
        if (isF1toF12(v)) return true;
    }
    return false;
}

bool parseField(std::string_view field, int64_t* value) {
    if (field.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (field[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == field.size()) return false;
    int64_t v = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Checked after each digit, so v stays below about 21.5 billion and cannot overflow.
        // 2147483648 passes here because it is valid once negated; the range check after the loop
        // refuses it without a minus sign.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    *value = v;
    return true;
}

bool tableHolds(const std::array<uint32_t, kModuleHotkeyCount>& codes, uint32_t code) {
    for (uint32_t c : codes) {
        if (c == code) return true;
    }
    return false;
}

}  // namespace

void defaultModuleHotkeys(ModuleHotkeyTable* table) {
    table->codes = kDefaultModuleHotkeys;
}

bool isHotkeyCharReserved(uint32_t key) {
    switch (key) {
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case 'A':
        case 'D':
        case 'F':
        case 'G':
        case 'I':
        case 'K':
        case 'L':
        case 'M':
        case 'N':
        case 'O':
        case 'S':
        case 'U':
        case 'Y':
        case 122:  // F11
        case 123:  // F12
            return true;
        default:
            return false;
    }
}

bool isBindableKey(int64_t code) {
    if (code < 0) return false;
    // Bits other than the low byte and the Shift flag are refused before the code is narrowed.
    // 65626 is 0x10000 + 90, so it passes and is judged as the key Z.
    if ((code & ~static_cast<int64_t>(0xFF | kHotkeyShift)) != 0) return false;
    const uint32_t key = static_cast<uint32_t>(code) & 0xFF;
    if (isHotkeyCharReserved(key)) return false;
    return isDigitKey(key) || isLetterKey(key) || isF1toF10(key);
}

bool isPlainF1toF10(uint32_t code) {
    return code >= static_cast<uint32_t>(platform::VK_F1) &&
           code <= static_cast<uint32_t>(platform::VK_F10);
}

std::string formatModuleHotkeys(const ModuleHotkeyTable& table) {
    std::string text;
    text.reserve(kModuleHotkeyCount * 6);
    for (int i = 0; i < kModuleHotkeyCount; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(static_cast<int32_t>(table.codes[static_cast<size_t>(i)]));
    }
    return text;
}

bool parseModuleHotkeys(std::string_view text, ModuleHotkeyTable* out, bool legacy) {
    size_t commas = 0;
    for (char c : text)
        commas += c == ',' ? 1 : 0;
    // These counts mean 13, 17, 22 or 23 values. The check also keeps the copy into the 23-entry
    // array within its bounds.
    if (commas != 12 && commas != 16 && commas != 21 && commas != 22) return false;

    std::array<uint32_t, kModuleHotkeyCount> codes{};
    std::vector<int64_t> values;
    values.reserve(commas + 1);
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view field = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        int64_t value = 0;
        if (!parseField(field, &value) || !passesFirstCheck(value)) return false;
        // A key may stand for one entry only, so a repeated value refuses the whole text.
        for (int64_t earlier : values) {
            if (earlier == value) return false;
        }
        values.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // A shorter list fills the leading entries and leaves the rest at 0.
    for (size_t i = 0; i < values.size(); ++i)
        codes[i] = static_cast<uint32_t>(values[i]);

    // A legacy text stops after the first stage: it may be short and may still hold keys that can
    // no longer be bound.
    if (!legacy) {
        if (values.size() != kModuleHotkeyCount) return false;
        // The first ten entries are fixed to F1 through F10 in order: entry 0 must be 112 and
        // entry 9 must be 121.
        for (size_t i = 0; i < 10; ++i) {
            if (codes[i] != 112 + i) return false;
        }
        // Y and K became flight keys after these lists were written: such entries get a free key.
        for (size_t i = 10; i < kModuleHotkeyCount; ++i) {
            // Dropping the Shift flag catches both Y (89) and Shift+Y (65625).
            const uint32_t key = codes[i] & 0xFF;
            if (key != 'Y' && key != 'K') continue;
            uint32_t replacement = 0;
            // The entry's own default is tried first, then plain letters, then shifted ones. Entry
            // 10 holding Y becomes Q (81) unless another entry has Q. Looking in codes, which
            // already holds earlier replacements, keeps the table free of duplicates; 0 can mark
            // "none yet" because it is not bindable.
            const uint32_t fallback = kDefaultModuleHotkeys[i];
            if (isBindableKey(fallback) && !tableHolds(codes, fallback)) {
                replacement = fallback;
            }
            for (uint32_t letter = 'A'; replacement == 0 && letter <= 'Z'; ++letter) {
                if (isBindableKey(letter) && !tableHolds(codes, letter)) replacement = letter;
            }
            for (uint32_t letter = 'A'; replacement == 0 && letter <= 'Z'; ++letter) {
                const uint32_t shifted = kHotkeyShift | letter;
                if (isBindableKey(shifted) && !tableHolds(codes, shifted)) replacement = shifted;
            }
            if (replacement == 0) return false;
            codes[i] = replacement;
        }
        // The first stage let through reserved keys such as 1 or F11, which are refused here.
        // Plain F1 is refused too, while Shift+F1 (65648) passes.
        for (size_t i = 10; i < kModuleHotkeyCount; ++i) {
            if (!isBindableKey(codes[i]) || isF1toF10(codes[i])) return false;
        }
    }
    out->codes = codes;
    return true;
}

std::string hotkeyDisplayName(uint32_t code) {
    // Only the Shift flag is removed, so a code with any other high bit matches no key range and
    // is shown as "--".
    const uint32_t key = code & ~kHotkeyShift;
    std::string name;
    if (isF1toF12(key)) {
        name = "F" + std::to_string(key - 111);
    } else if (isDigitKey(key) || isLetterKey(key)) {
        name.assign(1, static_cast<char>(key));
    } else {
        return "--";
    }
    if ((code & kHotkeyShift) != 0) name.insert(0, "Shift+");
    return name;
}

}  // namespace halcyra
