#pragma once
// What the casino keeps of its own between frames, beside the table the server sends: the page,
// the pressed control, the pilot's chip, buy-in and keno picks, the open menus and the derby's
// smoothed runner positions. The table itself is never copied here.

#include <array>
#include <cstdint>

namespace halcyra {

// The page shown.
enum class CasinoTab : uint8_t { Lobby = 0, Holdem = 1, Keno = 2, Roulette = 3, Derby = 4 };

inline constexpr uint32_t kInitialCasinoChip = 25;
inline constexpr uint32_t kInitialHoldemBuyIn = 2000;
inline constexpr uint8_t kInitialKenoQuickPick = 6;

// The derby's shown progress: eight values smoothed toward the server's between updates, the race
// number and phase they belong to, and the animation clock of the last frame.
struct DerbyShownProgress {
    std::array<float, 8> shown{};
    uint32_t raceNumber = 0;
    uint8_t phase = 0;
    double clock = 0.0;
};

}  // namespace halcyra
