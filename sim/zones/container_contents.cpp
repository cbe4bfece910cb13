/*
 * Decodes a page of container contents from its raw byte image and decides which of two images is
 * the current one. The head and the rows are read at fixed offsets, with the filled-row count and
 * the row index both held to the page's capacity. The choice between the network's image and the
 * local one rests on serverKeepsContainers, and the window check goes through the same choice, so
 * both look at one source.
 */
#include "sim/zones/container_contents.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "client/game_client.h"
#include "rules/byte_codec.h"

namespace halcyra {

namespace {

// ContainerContents: sequence, zone instance, container, page, total rows, filled rows, valid
// flag, twelve 41-byte rows and the 80-byte status text.
constexpr size_t kSequenceAt = 8;
constexpr size_t kInstanceAt = 12;
constexpr size_t kContainerAt = 16;
constexpr size_t kPageAt = 20;
constexpr size_t kTotalRowsAt = 22;
constexpr size_t kFilledRowsAt = 24;
constexpr size_t kValidAt = 25;
constexpr size_t kRowsAt = 27;
constexpr size_t kRowBytes = 41;
constexpr size_t kTextAt = 519;
constexpr size_t kTextBytes = 80;
// Ties the offsets together: 27 + 12 * 41 = 519, where the text begins, and 519 + 80 has to be the
// whole image. A change to the row size or page length alone stops the build here.
static_assert(kRowsAt + kContainerRowsPerPage * kRowBytes == kTextAt);
static_assert(kTextAt + kTextBytes == sizeof(ContainerContentsImage));

// A row: id, pickup kind at 12, the item's 14 bytes at 14, the amount at 28.
constexpr size_t kRowKindAt = 12;
constexpr size_t kRowItemAt = 14;
constexpr size_t kRowAmountAt = 28;

using ContentsView = std::span<const uint8_t, sizeof(ContainerContentsImage)>;
using RowView = std::span<const uint8_t, kRowBytes>;

}  // namespace

ContainerPageHead readContainerPageHead(const ContainerContentsImage& contents) {
    const ContentsView view(contents);
    const auto* text = reinterpret_cast<const char*>(contents.data() + kTextAt);
    ContainerPageHead head;
    head.sequence = loadU32<kSequenceAt>(view);
    head.zoneInstance = loadU32<kInstanceAt>(view);
    head.container = loadU32<kContainerAt>(view);
    head.page = loadU16<kPageAt>(view);
    head.totalRows = loadU16<kTotalRowsAt>(view);
    // The count comes from the message, so 200 would be cut to 12 and a loop up to filledRows
    // stays inside the rows.
    head.filledRows = std::min<size_t>(loadU8<kFilledRowsAt>(view), kContainerRowsPerPage);
    head.valid = loadU8<kValidAt>(view) != 0;
    head.text = std::string_view(text, strnlen(text, kTextBytes));
    return head;
}

ContainerRow readContainerRow(const ContainerContentsImage& contents, size_t index) {
    ContainerRow row;
    if (index >= kContainerRowsPerPage) return row;
    const RowView r(contents.data() + kRowsAt + index * kRowBytes, kRowBytes);
    row.id = loadU32<0>(r);
    row.kind = loadU8<kRowKindAt>(r);
    const auto item = fieldBytes<kRowItemAt, 14>(r);
    row.item.kind = item[0];
    row.item.quality = item[1];
    row.item.size = item[2];
    row.item.present = 1;
    // Low byte first: 0x10 followed by 0x02 gives 0x0210, or 528.
    row.item.reactorLoad = static_cast<uint16_t>(item[3] | (item[4] << 8));
    std::copy_n(item.begin() + 5, row.item.params.size(), row.item.params.begin());
    row.item.flags = item[13];
    row.amount = loadU32<kRowAmountAt>(r);
    return row;
}

bool serverKeepsContainers(const GameClient* client) {
    return client->networkStarted && !client->inAlienWreckageField;
}

const ContainerContentsImage& shownContainerContents(const GameClient* client) {
    return serverKeepsContainers(client) ? client->network.containerContents()
                                         : client->localContainerContents;
}

// False while the image still holds the answer for another container, as when the window has just
// moved to a new one and the server has yet to reply.
bool containerContentsMatchWindow(const GameClient* client) {
    return readContainerPageHead(shownContainerContents(client)).container ==
           client->containerPanelId;
}

}  // namespace halcyra
