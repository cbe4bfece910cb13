#pragma once
// The table of module key codes: ten weapon hardpoints, eleven ability types, the shields toggle.
//
// A key code is a virtual-key code in the low byte with 0x10000 added for Shift.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra {

inline constexpr int kModuleHotkeyCount = 23;
inline constexpr uint32_t kHotkeyShift = 0x10000;

struct ModuleHotkeyTable {
    std::array<uint32_t, kModuleHotkeyCount> codes{};
    bool operator==(const ModuleHotkeyTable&) const = default;
};

// F1-F10, Q, W, E, R, T, Z, X, C, V, B, Shift+Z, Shift+B, H.
inline constexpr std::array<uint32_t, kModuleHotkeyCount> kDefaultModuleHotkeys = {
    112, 113, 114, 115, 116, 117, 118, 119, 120,   121,   81, 87,
    69,  82,  84,  90,  88,  67,  86,  66,  65626, 65602, 72};

void defaultModuleHotkeys(ModuleHotkeyTable* table);

// Keys that flight and interface controls own, with or without Shift.
bool isHotkeyCharReserved(uint32_t key);
// A code that may be bound to a module entry (digits, letters and F1-F10 that are not reserved).
bool isBindableKey(int64_t code);
// F1-F10 without Shift: the interface's own keys, never bound to a module entry.
bool isPlainF1toF10(uint32_t code);

// The settings text: 23 signed decimal numbers joined by single commas.
std::string formatModuleHotkeys(const ModuleHotkeyTable& table);

// Parses a settings text in the current layout, or in an older (legacy) layout; writes `out` only
// on success.
bool parseModuleHotkeys(std::string_view text, ModuleHotkeyTable* out, bool legacy);

// The name the module bar and the pilot guide show for a code: "Shift+" and "F1"-"F12", a digit
// or a letter; "--" for any other key.
std::string hotkeyDisplayName(uint32_t code);

}  // namespace halcyra
