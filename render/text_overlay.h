#pragma once
// The layer of queued text runs and shapes drawn over a window's back buffer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra::platform {
struct TextTarget;
struct TextFormat;
}  // namespace halcyra::platform

namespace halcyra {

inline constexpr int kTextFormatCount = 72;

struct QueuedText {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int32_t style = 0;
    uint32_t color = 0;
};

struct QueuedShape {
    int32_t kind = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint32_t color = 0;
};

class TextOverlay {
public:
    TextOverlay() = default;
    // Takes the target, the formats and both queues; the source is left empty. The main window's
    // and the companion's overlays are exchanged this way.
    TextOverlay(TextOverlay&& other) noexcept;
    TextOverlay& operator=(TextOverlay&&) = delete;
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;
    ~TextOverlay();

    // True when the family the name resolves to has a glyph for the code point.
    static bool fontHasGlyph(std::string_view family, uint32_t codePoint);

    bool initialised() const { return target_ != nullptr; }
    // Lets go of the target surface (before a resize and at shutdown).
    void releaseTarget();

    const platform::TextTarget* target() const { return target_; }
    const std::array<const platform::TextFormat*, kTextFormatCount>& formats() const {
        return formats_;
    }
    std::vector<QueuedText>& queuedTexts() { return queuedTexts_; }
    std::vector<QueuedShape>& queuedShapes() { return queuedShapes_; }

private:
    platform::TextTarget* target_ = nullptr;
    std::array<const platform::TextFormat*, kTextFormatCount> formats_{};
    std::vector<QueuedText> queuedTexts_;
    std::vector<QueuedShape> queuedShapes_;
};

}  // namespace halcyra
