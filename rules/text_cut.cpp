#include "rules/text_cut.h"

namespace halcyra {

void cutToCodePoints(std::string& text, size_t maxCodePoints) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count == maxCodePoints) {
            text.resize(i);
            return;
        }
        ++count;
    }
}

}  // namespace halcyra
