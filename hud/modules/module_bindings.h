#pragma once
// The ability modules whose hotkeys the pilot can rebind: one entry per ability group that the
// ship carries (every fitted copy of a group answers to the group's key), after the shields
// toggle, which every ship has.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace halcyra {

struct GameClient;

// The shields toggle's entry; it is also its hotkey index.
inline constexpr int32_t kShieldsBindingEntry = 22;
// The shields and the eleven ability groups.
inline constexpr size_t kMaxBindableEntries = 12;

// The entries without a heap: the drawing asks for them every frame.
struct BindableModules {
    std::array<int32_t, kMaxBindableEntries> entries{};
    size_t count = 0;
};

// 22 first, then in slot order the first fitted slot of each ability group.
BindableModules bindableModules(const GameClient* client);
std::vector<int32_t> listBindableModules(const GameClient* client);

// "SHIELDS" for the shields entry, else the item kind name of the slot's module.
std::string_view bindingEntryName(const GameClient* client, int32_t entry);

}  // namespace halcyra
