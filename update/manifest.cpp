/*
 * Turns the text of a release manifest into a checked Manifest and reads small metadata files
 * under a size limit. The text is split into lines, the first must equal the header, and each
 * further line is a key and a value. The key picks a row of the rule table, and that row gives
 * both the field to store and the error text for a bad value. A manifest is accepted only when
 * each row of the table was met exactly once, in any order.
 */
#include "update/manifest.h"

#include <array>
#include <fstream>
#include <vector>

#include "update/update_addresses.h"
#include "update/update_constants.h"
#include "update/update_text.h"

namespace halcyra::update {
namespace {

// Names the target member for storeField's switch, so that the rule table can stay plain constant
// data.
enum class Field { Release, Version, Protocol, Mandatory, Size, Sha256, Url, Notes };

struct FieldRule {
    std::string_view key;
    Field field;
    std::string_view invalidText;
};

// A row's index is also its slot in parseManifest's array of fields found, so a row added here
// becomes a required field at once. It needs a case in storeField as well, which otherwise returns
// false for it.
constexpr std::array<FieldRule, 8> kFieldRules{{
    {"release", Field::Release, "Manifest release is invalid."},
    {"version", Field::Version, "Manifest version is invalid."},
    {"protocol", Field::Protocol, "Manifest protocol is invalid."},
    {"mandatory", Field::Mandatory, "Manifest mandatory flag is invalid."},
    {"size", Field::Size, "Manifest archive size is invalid."},
    {"sha256", Field::Sha256, "Manifest SHA-256 is invalid."},
    {"url", Field::Url, "Manifest archive URL is invalid."},
    {"notes", Field::Notes, "Manifest notes are invalid."},
}};
static_assert(kFieldRules.size() == 8);

bool isPrintableAscii(std::string_view text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b > 126) return false;
    }
    return true;
}

bool isPackageNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool isValidPackageUrl(std::string_view url, std::string_view downloadsAddress) {
    if (url.size() > kUrlLengthLimit) return false;
    std::string prefix(downloadsAddress);
    prefix += kPackagePrefix;
    if (url.substr(0, prefix.size()) != prefix) return false;
    const std::string_view name = url.substr(prefix.size());
    // Five characters are the least that leave one before ".zip".
    if (name.size() < 5) return false;
    if (name.size() < 4 || name.substr(name.size() - 4) != ".zip") return false;
    for (const char c : name) {
        if (!isPackageNameByte(c)) return false;
    }
    return true;
}

// Checks a value and writes it only if it passes, so a refused value leaves its member as it was.
// Numbers are parsed as 64 bits and compared with the member's range before the cast; a release of
// 4294967296 is therefore refused instead of becoming 0.
bool storeField(Field field, std::string_view value, Manifest& manifest,
                std::string_view downloadsAddress) {
    std::uint64_t number = 0;
    switch (field) {
        case Field::Release:
            if (!parseDecimal64(value, number) || number == 0 || number > UINT32_MAX) return false;
            manifest.release = static_cast<std::uint32_t>(number);
            return true;
        case Field::Version:
            if (value.empty() || value.size() > kVersionLengthLimit || !isPrintableAscii(value))
                return false;
            manifest.version.assign(value);
            return true;
        case Field::Protocol:
            if (!parseDecimal64(value, number) || number == 0 || number > UINT16_MAX) return false;
            manifest.protocol = static_cast<std::uint16_t>(number);
            return true;
        case Field::Mandatory:
            if (value != "0" && value != "1") return false;
            manifest.mandatory = value == "1";
            return true;
        case Field::Size:
            if (!parseDecimal64(value, number) || number == 0 || number > kPackageSizeLimit)
                return false;
            manifest.size = number;
            return true;
        case Field::Sha256:
            if (!isHexDigest(value)) return false;
            // One letter case is kept because the digest is later compared as text, for example in
            // the header of the file inventory.
            manifest.sha256 = toLowerAscii(value);
            return true;
        case Field::Url:
            if (!isValidPackageUrl(value, downloadsAddress)) return false;
            manifest.url.assign(value);
            return true;
        case Field::Notes:
            if (value.size() > kNotesLengthLimit || !isPrintableAscii(value)) return false;
            manifest.notes.assign(value);
            return true;
    }
    return false;
}

}  // namespace

// Starts from a fresh Manifest, so nothing of an earlier parse remains. After a failure the
// members read before the bad line are still filled in, and only a true result makes the manifest
// usable.
bool parseManifest(std::string_view text, Manifest& manifest, std::string& error,
                   std::string_view downloadsAddress) {
    manifest = Manifest{};
    error.clear();
    if (text.empty() || text.size() > kManifestLimit || text.find('\0') != std::string_view::npos) {
        error = "Manifest size is invalid.";
        return false;
    }
    std::vector<std::string_view> lines;
    for (std::string_view rest = text;;) {
        // Looked up before takeLine moves the text on, because afterwards an empty rest could mean
        // either a final line feed or no line feed. "a\nb\n" gives "a", "b" and an empty last
        // line.
        const bool last = rest.find('\n') == std::string_view::npos;
        lines.push_back(takeLine(rest));
        if (last) break;
    }
    if (lines.front() != kManifestHeader) {
        error = "Manifest header is invalid.";
        return false;
    }
    if (lines.size() < 2) {
        error = "Manifest is missing a required field.";
        return false;
    }
    std::vector<std::string_view> seenKeys;
    std::array<bool, kFieldRules.size()> present{};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Only the empty piece after a final line feed is let through; a blank line further up is
        // malformed.
        if (line.empty() && i + 1 == lines.size()) break;
        // The first "=" divides the line, so a value may contain more of them. One at position 0
        // would leave an empty key.
        const std::size_t equals = line.find('=');
        if (line.empty() || equals == std::string_view::npos || equals == 0) {
            error = "Manifest field is malformed.";
            return false;
        }
        const std::string_view key = line.substr(0, equals);
        // The duplicate test comes before the table lookup. An unknown key ends the parse at once,
        // so this vector never outgrows the table and a linear search is enough.
        for (const std::string_view seen : seenKeys) {
            if (seen == key) {
                error = "Manifest contains a duplicate field.";
                return false;
            }
        }
        seenKeys.push_back(key);
        std::size_t rule = 0;
        while (rule < kFieldRules.size() && kFieldRules[rule].key != key)
            ++rule;
        if (rule == kFieldRules.size()) {
            error = "Manifest contains an unknown field.";
            return false;
        }
        if (!storeField(kFieldRules[rule].field, line.substr(equals + 1), manifest,
                        downloadsAddress)) {
            error = kFieldRules[rule].invalidText;
            return false;
        }
        present[rule] = true;
    }
    for (const bool found : present) {
        if (!found) {
            error = "Manifest is missing a required field.";
            return false;
        }
    }
    return true;
}

bool parseManifest(std::string_view text, Manifest& manifest, std::string& error) {
    return parseManifest(text, manifest, error, builtInDownloadsAddress());
}

// Checks the size first to refuse an unfit file without reading it, then reads with room for one
// byte more than the limit. With a limit of 8192 the buffer holds 8193 bytes, and a read that
// fills it shows that the file is too long.
bool readMetadataFile(const std::filesystem::path& path, std::string& bytes, std::string& error,
                      std::uint64_t limit) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > limit) {
        error = "An update metadata file has an invalid size.";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Unable to read update metadata.";
        return false;
    }
    // A file that grew after its size was taken is still held to the limit.
    bytes.assign(static_cast<std::size_t>(limit) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A read that meets the end of the file sets the fail and end bits, which is the normal case
    // here, so only the bad bit counts as an error.
    if (in.bad() || bytes.size() > limit) {
        bytes.clear();
        error = "Unable to read update metadata.";
        return false;
    }
    return true;
}

}  // namespace halcyra::update
