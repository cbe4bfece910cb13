/*
 * Adds the interface's family aliases to the process's fontconfig set-up and answers whether a
 * family has a glyph. One mutex guards both the set-up flag and the lookups.
 */
#include "platform/text/fonts.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <string>

namespace halcyra::platform {
namespace {

std::string aliasConfig() {
    const std::string ui(kInterfaceFontFamily);
    const std::string symbol(kSymbolFontFamily);
    // Assigning with strong binding replaces the requested name outright, so the old family does
    // not compete in the match.
    auto alias = [](const std::string& from, const std::string& to) {
        return "<match target=\"pattern\"><test name=\"family\" qual=\"any\"><string>" + from +
               "</string></test><edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>" +
               to + "</string></edit></match>";
    };
    return "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>" +
           alias("Bahnschrift", ui) + alias("Segoe UI", ui) + alias("Segoe UI Symbol", symbol) +
           "</fontconfig>";
}

std::mutex gFontMutex;
bool gConfigured = false;

}  // namespace

bool configureFonts() {
    std::lock_guard<std::mutex> lock(gFontMutex);
    if (gConfigured) return true;
    if (!FcInit()) return false;
    FcConfig* config = FcConfigGetCurrent();
    const std::string xml = aliasConfig();
    if (config == nullptr || !FcConfigParseAndLoadFromMemory(
                                 config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue)) {
        // The flag stays false, so a later call tries again.
        return false;
    }
    gConfigured = true;
    return true;
}

bool fontHasGlyph(std::string_view family, uint32_t codePoint) {
    // Must run before the lock below: configureFonts takes the same mutex, which is not recursive.
    if (!configureFonts()) return false;
    std::lock_guard<std::mutex> lock(gFontMutex);
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // This step applies the aliases; a null configuration means the current one, where they were
    // loaded.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Gives the nearest font even when the family is not installed, so the answer is about the
    // font that would really be used.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool has = false;
    if (match != nullptr) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
            charset != nullptr) {
            has = FcCharSetHasChar(charset, codePoint) != 0;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return has;
}

}  // namespace halcyra::platform
