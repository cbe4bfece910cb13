#pragma once
// The text inks the ship pages share: labels, the figures beside them, and the quieter notes.
#include "render/kit/triangle_batch.h"

namespace halcyra {

inline constexpr Color kShipPageLabel{0.58f, 0.88f, 0.92f, 1.0f};
inline constexpr Color kShipPageValue{0.85f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kShipPageMuted{0.42f, 0.65f, 0.74f, 1.0f};

}  // namespace halcyra
