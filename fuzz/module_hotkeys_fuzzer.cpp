// The module hotkey text of the settings file, in the current layout (first byte even) or an
// older one (odd). A table accepted in the current layout is written back and must read the same.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "shell/routing/module_hotkeys.h"

using namespace halcyra;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool legacy = (data[0] & 1) != 0;
    const std::string_view text = fuzzing::textOf(std::span(data + 1, size - 1));
    ModuleHotkeyTable table;
    table.codes.fill(0xDEAD);
    if (!parseModuleHotkeys(text, &table, legacy)) {
        // A refused text leaves the caller's table alone.
        for (uint32_t code : table.codes)
            require(code == 0xDEAD);
        return 0;
    }
    if (legacy) return 0;
    for (size_t i = 0; i < table.codes.size(); ++i) {
        require(i < 10 ? table.codes[i] == 112 + i : isBindableKey(table.codes[i]));
        for (size_t j = 0; j < i; ++j)
            require(table.codes[j] != table.codes[i]);
    }
    ModuleHotkeyTable again;
    require(parseModuleHotkeys(formatModuleHotkeys(table), &again, false) && again == table);
    return 0;
}
