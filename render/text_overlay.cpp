/*
 * Moves an overlay's target, formats and queues to another overlay and lets go of them; the target
 * and formats are dropped by nulling pointers.
 */
#include "render/text_overlay.h"

#include <utility>

#include "platform/text/fonts.h"

namespace halcyra {

// The source's target becomes null, so its initialised() turns false once the new overlay has
// taken over.
TextOverlay::TextOverlay(TextOverlay&& other) noexcept
    : target_(std::exchange(other.target_, nullptr)),
      formats_(std::exchange(other.formats_, {})),
      queuedTexts_(std::move(other.queuedTexts_)),
      queuedShapes_(std::move(other.queuedShapes_)) {
    other.queuedTexts_.clear();
    other.queuedShapes_.clear();
}

TextOverlay::~TextOverlay() {
    queuedTexts_.clear();
    queuedShapes_.clear();
    formats_.fill(nullptr);
    releaseTarget();
}

bool TextOverlay::fontHasGlyph(std::string_view family, uint32_t codePoint) {
    return platform::fontHasGlyph(family, codePoint);
}

void TextOverlay::releaseTarget() {
    target_ = nullptr;
}

}  // namespace halcyra
