#pragma once

namespace halcyra {

// A screen rectangle in back-buffer pixels.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

}  // namespace halcyra
