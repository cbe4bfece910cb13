/*
 * Covers the window with a near-opaque veil and up to three centred text lines while the client is
 * online but its zone is not active. One predicate decides whether anything is drawn; the texts
 * then come from the network status snapshot. Lines are placed in pixels from the window's centre
 * and do not scale with its size.
 */
#include "hud/chart/acquiring_zone.h"

#include <algorithm>
#include <charconv>

#include "client/game_client.h"
#include "net/receive/replicated_records.h"
#include "render/pictures/geometry_batch.h"

namespace halcyra {
namespace {

// The block font advances six cells per character.
constexpr float kPixelAdvanceCells = 6.0f;

// One line's look. The cell size sets both glyph size and width: the title's 14 characters at 4
// pixels a cell take 14 * 6 * 4 = 336 pixels.
struct AcquiringLine {
    float cellSize;
    float topFromCentre;  // the line's top, in pixels below the client's vertical centre
    Color colour;
};

constexpr Color kVeilColour{0.002f, 0.008f, 0.018f, 0.96f};
constexpr AcquiringLine kTitleLine{4.0f, -52.0f, {0.35f, 1.0f, 0.78f, 1.0f}};
constexpr AcquiringLine kStatusLine{2.0f, 5.0f, {0.48f, 0.76f, 0.86f, 1.0f}};
constexpr AcquiringLine kRevisionLine{1.5f, 39.0f, {0.28f, 0.62f, 0.7f, 1.0f}};

constexpr std::string_view kTitleText = "ACQUIRING ZONE";
constexpr std::string_view kValidatingText = "VALIDATING IMMUTABLE ZONE LAYOUT";
constexpr std::string_view kAwaitingText = "LAYOUT VERIFIED  AWAITING ACTIVATION";
constexpr std::string_view kRevisionWord = "REV ";
constexpr std::string_view kRevisionGap = "   ";
constexpr std::string_view kBytesWord = " BYTES";
// Both numbers at their widest (ten digits) fit the buffer.
static_assert(kRevisionWord.size() + kRevisionGap.size() + kBytesWord.size() + 20 <=
              std::tuple_size_v<AcquiringRevisionBuffer>);

void drawCentredLine(GameClient* client, std::string_view text, const AcquiringLine& line) {
    const float width = static_cast<float>(client->clientWidth);
    const float top = 0.5f * static_cast<float>(client->clientHeight) + line.topFromCentre;
    drawPixelText(client, text, {centredPixelTextLeft(width, text.size(), line.cellSize), top},
                  line.cellSize, line.colour);
}

}  // namespace

// All conditions are read afresh on each call, so the veil goes away as soon as the zone turns
// active or the connection drops.
bool isAcquiringZoneShown(const GameClient* client) {
    return client->zoneTransitionState == 0 && client->networkStarted && !client->outOfWorld &&
           client->network.isOnline() && !client->inAlienWreckageField &&
           !client->network.isZoneActive();
}

std::string_view acquiringStatusText(const NetworkStatusSnapshot& status) {
    return status.layoutAcknowledged ? kAwaitingText : kValidatingText;
}

// The returned view points into the caller's buffer, which must outlive it, and no terminator is
// written. Id 7 with 1200 bytes gives "REV 7   1200 BYTES", 18 characters.
std::string_view acquiringRevisionText(const NetworkStatusSnapshot& status,
                                       AcquiringRevisionBuffer& buffer) {
    if (status.layoutBytes == 0) return {};
    char* const begin = buffer.data();
    char* const end = begin + buffer.size();
    char* at = std::copy(kRevisionWord.begin(), kRevisionWord.end(), begin);
    // The conversion's error code is not read: the words take 13 characters and two ten-digit
    // numbers 20, so 33 of the 48 are used at most. Longer words or wider numbers need the
    // assertion above adjusted.
    at = std::to_chars(at, end, status.layoutId).ptr;
    at = std::copy(kRevisionGap.begin(), kRevisionGap.end(), at);
    at = std::to_chars(at, end, status.layoutBytes).ptr;
    at = std::copy(kBytesWord.begin(), kBytesWord.end(), at);
    return {begin, static_cast<size_t>(at - begin)};
}

// On a client 1280 wide, 14 characters at cell size 4 start at 640 - 168 = 472. A line wider than
// the client gives a negative edge and overhangs equally on both sides.
float centredPixelTextLeft(float width, size_t length, float cellSize) {
    return 0.5f * width - 0.5f * kPixelAdvanceCells * static_cast<float>(length) * cellSize;
}

void drawAcquiringZone(GameClient* client) {
    if (!isAcquiringZoneShown(client)) return;
    // The veil is drawn before the lines so that they lie on top of it.
    drawFilledRect(client, {0.0f, 0.0f}, static_cast<float>(client->clientWidth),
                   static_cast<float>(client->clientHeight), kVeilColour);
    const NetworkStatusSnapshot& status = *client->network.networkStatus();
    drawCentredLine(client, kTitleText, kTitleLine);
    drawCentredLine(client, acquiringStatusText(status), kStatusLine);
    // Declared here so the characters stay alive until the revision line is drawn.
    AcquiringRevisionBuffer buffer;
    const std::string_view revision = acquiringRevisionText(status, buffer);
    if (!revision.empty()) drawCentredLine(client, revision, kRevisionLine);
}

}  // namespace halcyra
